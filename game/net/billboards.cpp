#include "game/net/dispatch.h"

// Billboard pictures arrive with the billboards.
void on_billboard(GameState&, const dgc::Line&) {}
