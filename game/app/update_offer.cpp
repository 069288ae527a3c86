/*
 * Reports that no update offer is pending and draws nothing, whatever the game state.
 */
#include "game/app/update_offer.h"

bool update_offer_pending(const GameState&) {
    return false;
}
void draw_update_offer(GameState&) {}
