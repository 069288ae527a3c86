// Controls help and one-time tips (still to come: the stubs below do nothing).
#pragma once

struct GameState;

bool help_open(const GameState& game);
void open_controls_help(GameState& game);
void draw_help_and_tips(GameState& game);
