#include "game/net/passport.h"

// Until passport control exists nobody holds a passport.
std::string passport_line(const GameState&) {
    return "Вы прилетели гостем: паспорт выдают на паспортном контроле";
}

void draw_passport_scene(GameState&) {}
void draw_connecting_screen(GameState&) {}
float stamp_phase(const GameState&) {
    return 0;
}
