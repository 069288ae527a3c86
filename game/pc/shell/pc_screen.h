// The in-game computer's screen (still to come: the stub below does nothing).
#pragma once

struct GameState;

void pc_render_screen(GameState& game);
