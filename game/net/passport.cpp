#include "game/net/passport.h"

#include "game/app/keys.h"
#include "game/game_state.h"
#include "game/net/dispatch.h"
#include "game/net/link.h"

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

// Until the officer's dialogue exists, an accepted entry only brings the player back into the game.
void on_entry_accepted(GameState& game, const dgc::Line& line) {
    if (line[1] == "USER" || line[1] == "GUEST") after_entry(game);
}
void on_passport_error(GameState&, const dgc::Line&) {}
void passport_forget_request(GameState&) {}
void passport_refused(GameState&, std::string_view) {}
