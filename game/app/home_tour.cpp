// The home tour ("/demohome"): registers a fresh citizen so the server keeps a home for it, rides the
// connecting screen into the flat and photographs every room, the piggy bank, the fridge, the
// television (its test card, the programme, snow and the lesson, each channel's painting timed), the
// bath and the bed at night.
#include "game/app/diagnostics.h"
#include "game/game_state.h"
#include "game/net/link.h"
#include "game/net/passport.h"
#include "game/world/flat_spots.h"
#include "game/world/television.h"

#include <cstdio>

namespace {

constexpr float kPi = 3.14159265f;

enum NextPicture { Room, TelevisionOn, TvChannel, Lesson, PiggyBank, FridgeOpen, BedAtNight };

struct HomeShot {
    float wait;
    const char* name;
    float x, z, yaw, pitch; // where the next picture is taken from
    NextPicture next = Room;
    int channel = 0; // TvChannel: the channel to switch to
};

constexpr float kTvX = 6.6f, kTvPitch = -0.6f; // close enough to read the set's picture

// Each step photographs what the previous one set up, then places the camera for the next.
constexpr HomeShot kShots[] = {
    {0, nullptr, 0.9f, 1.9f, -0.75f, -0.2f},                // my room: desk, bed, piggy bank
    {2.5f, "shot41_myroom.bmp", 3.0f, 2.2f, 1.03f, -0.15f}, // the living room toward the television
    {2.5f, "shot42_living.bmp", 5.0f, 0.3f, 1.5708f, -0.12f, TelevisionOn},
    {2.5f, "shot43_tv.bmp", kTvX, 0, 1.5708f, kTvPitch, TvChannel, 1},
    {1.5f, "shot43a_tv_test_card.bmp", kTvX, 0, 1.5708f, kTvPitch, TvChannel, 4},
    {1.5f, "shot43b_tv_programme.bmp", kTvX, 0, 1.5708f, kTvPitch, TvChannel, 5},
    {1.5f, "shot43c_tv_snow.bmp", 0, 0, 0, 0, Lesson},
    {2.5f, "shot43d_lesson.bmp", 1.0f, 3.3f, 1.5708f, -0.05f}, // the corridor toward the front door
    {2.5f, "shot44_corridor.bmp", 6.2f, 4.6f, kPi, -0.15f},    // the kitchen
    {2.5f, "shot45_kitchen.bmp", 2.6f, 4.4f, kPi, -0.35f},     // the bathroom
    {2.5f, "shot46_bath.bmp", 3.65f, 4.3f, kPi, -0.45f},       // the toilet
    {2.5f, "shot47_toilet.bmp", 0.0f, 4.6f, 2.6f, -0.12f},     // the mother's room
    {2.5f, "shot48_mother.bmp", 1.36f, -1.0f, 0, -0.55f, PiggyBank},
    {2.5f, "shot49_piggy.bmp", 5.95f, 4.92f, -kPi / 2, -0.36f, FridgeOpen},
    {2.5f, "shot50_fridge.bmp", -0.9f, -0.6f, -kPi / 2, -0.4f, BedAtNight},
    {3.5f, "shot51_bed.bmp", 0, 0, 0, 0},
};
constexpr int kShotCount = sizeof kShots / sizeof kShots[0];

void stand(GameState& game, const HomeShot& s) {
    FlatState& flat = game.flat;
    flat_set_view(flat, ViewWalking);
    flat.player = {s.x, s.z, s.yaw, s.pitch};
    flat.camera = {s.x, 1.6f, s.z, s.yaw, s.pitch};
}

// After a shot: the camera and whatever else the next picture needs.
void set_up(GameState& game, const HomeShot& shot) {
    stand(game, shot);
    switch (shot.next) {
        case TelevisionOn:
            if (!game.flat.tv.on) flat_act(game, SpotTelevision);
            break;
        case TvChannel: { // with Q, as the player does; the number shows on the screen
            FlatState& flat = game.flat;
            for (int i = 0; i < 5 && flat.tv.channel != shot.channel; ++i) flat_q_key(game);
            char line[96];
            std::snprintf(line, sizeof line, "television picture, channel %d: %.2f ms\r\n", flat.tv.channel,
                          tv_measure_paint(game, {flat.tv.channel, game.world.running_time, -1, 0}, 40));
            diag_log_append(game.app, line);
            break;
        }
        case Lesson: // staged a little into the programme, the camera already at the screen
            flat_start_lesson(game);
            game.flat.tv.lesson_clock = 24;
            game.flat.camera = {5.9f, 0.86f, 0, 1.5708f, -0.02f};
            break;
        case PiggyBank: // a coin for the piggy bank, with every need listed
            game.life.show_all_needs = true;
            flat_act(game, SpotPiggyBank);
            break;
        case FridgeOpen:
            flat_act(game, SpotFridge);
            break;
        case BedAtNight:
            // Staged like the camera: the hour is pinned for the picture, and the character lies down
            // without asking the server, whose clock may say it is day.
            game.clock.hour_override = 23;
            game.life.asleep = true;
            break;
        case Room:
            break;
    }
}

} // namespace

void tour_register_citizen(GameState& game) {
    TourState& tour = game.tour;
    if (tour.signed_in || game.passport.citizen.registered || link_state(game) != LinkConnected) return;
    tour.signed_in = true;
    const ArrivalCard card = tour_card(game);
    send_message(game,
                 {"REG", card.nick, card.password, "1", card.year, card.city, appearance_code(card.look)});
}

void home_tour_step(GameState& game, float dt) {
    TourState& tour = game.tour;
    tour_register_citizen(game);
    if (game.world.scene != SceneHome || tour.step < 0 || !game.flat.home_applied) return;
    if (tour.step == 0) story_stage(game, false); // the flat's rooms, not the story
    tour.step_time += dt;
    if (tour.step_time < kShots[tour.step].wait) return;
    tour.step_time = 0;
    if (kShots[tour.step].name) tour_shot(game, kShots[tour.step].name);
    if (tour.step + 1 == kShotCount) {
        diag_log_append(game.app, "home of " + game.passport.citizen.nick + "\r\n");
        demo_log_step(game, "end");
        game.clock.hour_override = -1;
        game.app.running = false;
        tour.step = -1;
        return;
    }
    set_up(game, kShots[tour.step]);
    ++tour.step;
}
