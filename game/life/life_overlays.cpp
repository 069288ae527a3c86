/*
 * Defines the life overlay calls as doing nothing, with backpack_panel_blocking always returning
 * false.
 */
#include "game/life/life_overlays.h"

void draw_clock_and_diary(GameState&) {}
void draw_newspaper(GameState&) {}
void draw_backpack_hint(GameState&, bool) {}
bool backpack_panel_blocking(const GameState&) {
    return false;
}
void draw_errand_guide(GameState&) {}
