// The airport arrival hall: the first place of the game and the backdrop of the title screen.
// Static geometry is compiled once into display lists; per frame only the passengers, the officer,
// the vehicles, the board's letters and the weather are emitted.
#pragma once

#include "game/world/airport_board.h"
#include "game/world/airport_layout.h"
#include "game/world/airport_people.h"
#include "game/world/walk.h"

#include <array>
#include <cstdint>
#include <string>

struct GameState;
struct Weather;

// Lighting by the hour and the weather: how dark it is outside, the fog's colour and reach.
struct HallLighting {
    float night = 0; // 0 by day .. 1 at night
    uint32_t fog_colour = 0x7E8A9A;
    float fog_distance = 78;                  // metres
    float tint_r = 1, tint_g = 1, tint_b = 1; // multiplies everything seen through the glass
};
HallLighting hall_lighting(float hour, const Weather& weather);
float hall_night_factor(float hour);

// The camera of the airport scenes: eye position and view.
struct HallView {
    float x = 0, eye_y = 1.62f, z = 18.4f, yaw = 0, pitch = -0.05f;
};

enum HallList : int {
    ListOutside,
    ListShell,
    ListCutouts, // alpha-tested foliage and lettering
    ListGlass,
    ListApronLights,
    ListSkyline,
    ListBus,
    ListTug,
    ListCart,
    kHallListCount,
};

struct AirportState {
    PlayerPose player{0, 18.4f, 0, -0.05f};
    WalkState walk;
    PlaceMessage message;
    bool player_moved = false; // the player has walked since entering the hall
    // A correction of the position from the server, reached over the time left.
    float correction_x = 0, correction_z = 0, correction_time = 0;

    HallObstacles obstacles;
    ArrivalsBoard board;
    OfficerState officer;
    std::array<Sidestep, kPassengerCount> sidesteps{}; // the passengers making way for the player
    float announcement_countdown = 35;                 // seconds to the next ambient announcement
    int players_online = 0; // as the server reported it; 0 hides the count on the board

    HallView dialogue_view; // eased toward the window while the officer's dialogue runs
    HallLighting lighting;

    bool built = false;
    unsigned lists = 0; // the first of kHallListCount consecutive display lists
};

// Location hooks: build once (a second call does nothing while built), release the lists.
void hall_build(GameState& game);
void hall_release(GameState& game);

// The walking in the hall and the booth; in the window scene, Esc goes back to walking.
void airport_update(GameState& game, float dt);
// The per-frame work while the player is in the airport area: board, announcements, the officer,
// the dialogue camera.
void airport_tick(GameState& game, float dt);
void hall_walk(GameState& game, float dt);
// A position correction for the walking player, reached in `blend_time` seconds.
void hall_correct_position(GameState& game, float x, float z, float blend_time);
// In front of the booth window and facing it.
bool at_booth(const PlayerPose& pose);

void hall_set_lighting(GameState& game, float hour, const Weather& weather);
// The camera pose of the current airport scene.
HallView airport_view(const GameState& game);
void draw_airport(GameState& game, bool officer_attends);
void hall_draw(GameState& game, bool officer_attends);
void draw_airport_overlay(GameState& game);

// The audit's self-check of the vehicle loops and the passenger routes; returns the report's lines
// and the number of overlaps found.
std::string check_hall_paths(const HallObstacles& obstacles, int& overlaps);
void hall_check_paths(GameState& game);
