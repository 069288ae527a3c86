#include "game/net/passport.h"

void draw_passport_scene(GameState&) {}
void draw_connecting_screen(GameState&) {}
float stamp_phase(const GameState&) {
    return 0;
}
