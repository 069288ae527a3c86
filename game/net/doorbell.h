// Doorbells and visits (still to come: the stubs below do nothing).
#pragma once

struct GameState;

void draw_doorbell_notice(GameState& game);
