#include "game/net/passport.h"

#include "game/app/keys.h"
#include "game/game_state.h"

// Until passport control exists nobody holds a passport.
std::string passport_line(const GameState&) {
    return "Вы прилетели гостем: паспорт выдают на паспортном контроле";
}

void passport_update(GameState& game, float) {
    if (key_pressed(game.input, vk::Escape)) {
        game.world.scene = SceneAirport;
        game.world.scene_time = 0;
    }
}
void draw_passport_scene(GameState&) {}
void draw_connecting_screen(GameState&) {}
float stamp_phase(const GameState&) {
    return 0;
}
