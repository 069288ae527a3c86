// The player's flat (still to come: the stubs below do nothing).
#pragma once

struct GameState;

void flat_prepare_pictures(GameState& game);
bool player_at_computer(const GameState& game);
float seconds_at_computer(const GameState& game);
bool flat_activity_uses_mouse(const GameState& game);
bool at_kiosk_window(const GameState& game);
void draw_flat(GameState& game);
