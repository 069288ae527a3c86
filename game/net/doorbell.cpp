#include "game/net/doorbell.h"

#include "game/net/dispatch.h"

void draw_doorbell_notice(GameState&) {}

// Addresses, doorbells and visits arrive with their part of the game.
bool on_doorbell_message(GameState&, const dgc::Line&) {
    return false;
}
void request_address(GameState&) {}
void end_visit_locally(GameState&) {}
