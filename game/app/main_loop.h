#pragma once

struct GameState;

// Runs frames until the game is asked to end.
void run_main_loop(GameState& game);
