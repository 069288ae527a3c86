// The offer of a newer build (still to come: the stubs below do nothing).
#pragma once

struct GameState;

bool update_offer_pending(const GameState& game);
void draw_update_offer(GameState& game);
