// The airport tour ("/demo"): a director that waits each step's time, photographs the scene, logs
// the step and sets up the next picture.
#include "common/keys.h"
#include "game/app/diagnostics.h"
#include "game/game_state.h"
#include "game/net/passport.h"
#include "game/net/players.h"
#include "game/world/scene.h"

#include <cmath>

namespace {

// Seconds to wait before each step, indexed by step number. Steps of 15 or more use the last
// entry, and step 14, which runs between 9 and 10, uses kWaits[14].
constexpr float kWaits[] = {3, 6, 6, 4, 2.5f, 2, 3, 3, 4, 3, 4, 3, 2, 3, 3};

// Logs the end marker and clears app.running.
void finish_tour(GameState& game) {
    demo_log_step(game, "end");
    game.app.running = false;
}

// Performs step `step` of the tour; returns the next step (-1: the tour has ended).
int perform(GameState& game, int step) {
    TourState& tour = game.tour;
    switch (step) {
        case 0:
            tour_shot(game, "shot01_title.bmp");
            enter_airport(game);
            return 1;
        case 1:
            place_player(game, 0.3f, 6.4f, 0.12f, -0.12f);
            return 2;
        case 2:
            tour_shot(game, "shot02_lobby.bmp");
            place_player(game, -2.2f, 5.6f, 0.55f, -0.08f);
            return 3;
        case 3:
            tour_shot(game, "shot03_bubbles.bmp");
            chat_open(game); // open at once, so the typed characters arriving next frame land in it
            tour_type("Всем привет! Я тут впервые, где паспортный контроль?");
            return 4;
        case 4:
            tour_shot(game, "shot04_chatbox.bmp");
            tour_key(vk::Return);
            return 5;
        case 5:
            // Step 5 runs twice. The first pass takes the sent shot, moves the player and returns
            // 5 again. The second pass, one more kWaits[5] later, takes the wing shot;
            // tour.repeated tells the two passes apart.
            if (!tour.repeated) {
                tour_shot(game, "shot05_sent.bmp");
                place_player(game, 0.5f, 1.5f, static_cast<float>(M_PI), 0.02f);
                tour.repeated = true;
                return 5;
            }
            tour_shot(game, "shot05b_wing.bmp");
            place_player(game, -8.5f, 4, -1.3f, 0.03f);
            return 6;
        case 6:
            tour_shot(game, "shot06_outside.bmp");
            place_player(game, -8.6f, -3.5f, -2.3f, 0.05f);
            // Snow is set up one step early so it is on screen when step 7 takes its shot.
            game.weather.kind = WeatherSnow;
            game.weather.values[0] = 0;
            game.weather.values[1] = 800;
            game.weather.values[3] = 450;
            game.weather.values[4] = -20;
            return 7;
        case 7:
            tour_shot(game, "shot07_snow.bmp");
            place_player(game, -8.7f, -2, -0.75f, 0.06f);
            return 8;
        case 8:
            tour_shot(game, "shot08_apron.bmp");
            place_player(game, -3, 7.6f, -0.88f, 0.3f);
            return 9;
        case 9:
            tour_shot(game, "shot09_ads.bmp");
            place_player(game, 0, 5, 0, 0.3f);
            // Steps go 9, 14, 10, so the banner shot falls between the ads shot and the dialog
            // shot.
            return 14;
        case 14:
            tour_shot(game, "shot09b_banner.bmp");
            place_player(game, 0, -3, 0, 0);
            open_window_talk(game);
            return 10;
        case 10:
            tour_shot(game, "shot10_dialog.bmp");
            fill_arrival_card(game, tour_card(game));
            tour.enter_in = 0.6f; // the filled card stays in view for a moment
            return 11;
        case 11:
            tour_shot(game, "shot11_form.bmp");
            return 12;
        case 12:
            tour_shot(game, "shot12_stamp.bmp");
            start_connecting(game);
            // Step 13's loading shot follows kWaits[13], three seconds, after this.
            game.world.scene_time = 3.4f;
            return 13;
        case 13:
            tour_shot(game, "shot13_loading.bmp");
            diag_log_append(game.app, "registered as " + game.passport.citizen.nick + "\r\n");
            finish_tour(game);
            return -1;
        default:
            finish_tour(game);
            return -1;
    }
}

} // namespace

void airport_tour_step(GameState& game, float dt) {
    TourState& tour = game.tour;
    if (tour.step < 0) return;
    // enter_in counts down apart from the step wait and sends one Return when it crosses zero; it
    // then stays negative and sends no more. Step 10 sets it to 0.6, so Return comes 0.6 s into
    // step 11's 3 s wait.
    if (tour.enter_in >= 0 && (tour.enter_in -= dt) < 0) tour_key(vk::Return);
    tour.step_time += dt;
    // Time builds up in step_time until the current step's wait is reached. Then the step runs and
    // its return value becomes the next step. Resetting step_time to 0 drops whatever dt went past
    // the wait instead of carrying it over.
    const float wait = kWaits[tour.step < 15 ? tour.step : 14];
    if (tour.step_time < wait) return;
    tour.step_time = 0;
    tour.step = perform(game, tour.step);
}

ArrivalCard tour_card(const GameState& game) {
    ArrivalCard card;
    // The nick ends in up to five digits of the millisecond tick count. Both password fields take
    // the same demo_password, so they match.
    card.nick = "Тест" + std::to_string(plat::ticks_ms() % 100000);
    card.password = card.password_again = demo_password(game);
    card.sex = 1;
    card.year = "1989";
    card.city = "Ереван";
    card.look = {.sex = 1, .face = 2, .hairstyle = 1, .hair_colour = 3, .clothes = 4, .trousers = 0};
    return card;
}
