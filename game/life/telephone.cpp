#include "game/net/dispatch.h"

// The home telephone arrives with its own part of the game.
void on_telephone(GameState&, const dgc::Line&) {}
