// Heads-up panels of the life simulation (still to come: the stubs below do nothing).
#pragma once

struct GameState;

void draw_clock_and_diary(GameState& game);
void draw_newspaper(GameState& game);
void draw_backpack_hint(GameState& game, bool may_take_mouse);
bool backpack_panel_blocking(const GameState& game);
void draw_errand_guide(GameState& game);
