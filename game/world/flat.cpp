#include "game/world/flat.h"

void flat_prepare_pictures(GameState&) {}
bool player_at_computer(const GameState&) {
    return false;
}
float seconds_at_computer(const GameState&) {
    return 0;
}
bool flat_activity_uses_mouse(const GameState&) {
    return false;
}
bool at_kiosk_window(const GameState&) {
    return false;
}
void draw_flat(GameState&) {}
