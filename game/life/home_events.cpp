#include "game/net/dispatch.h"

// Home state and events arrive with the life simulation.
void on_home_message(GameState&, const dgc::Line&) {}
