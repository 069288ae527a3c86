#include "game/net/dispatch.h"

// Newspapers arrive with the reader.
void on_press(GameState&, const dgc::Line&) {}
