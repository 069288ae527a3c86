#include "game/net/dispatch.h"

// Answers at the school board arrive with the lessons.
void on_school_board(GameState&, const dgc::Line&) {}
