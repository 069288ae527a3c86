// The people of the arrival hall: six passengers walking their routes in a loop, and the passport
// officer behind the booth window.
#pragma once

#include "common/appearance.h"
#include "game/world/airport_layout.h"

#include <array>

struct GameState;

inline constexpr float kPassengerSpeed = 1.15f; // m/s
inline constexpr float kStride = 1.35f;         // metres per walk cycle

struct PassengerPlace {
    bool visible = false;
    float x = 0, z = 0;
    float heading = 0; // radians, turning +z toward +x (the figure's facing)
    float walk_phase = 0, walk_blend = 0;
    int leg = -1; // the leg the passenger is on, or whose start stop he stands at
    bool walking = false;
    bool suitcase = false;
};

// Seconds of one loop of the route: every leg's length / speed plus the pause at its start stop.
float route_period(const PassengerRoute& route);
// Where passenger `index` of this route is at `time` seconds of the running game time.
PassengerPlace passenger_place(const PassengerRoute& route, int index, double time);

extern const std::array<Appearance, kPassengerCount> kPassengerLooks;

// The officer lifts his head while the player is at the window, and now and then for a glance.
struct OfficerState {
    float look = 0;             // 0 head bowed over the desk .. 1 looking up
    float glance_countdown = 6; // seconds to the next glance
    float glance_left = 0;      // seconds left of the current glance
};
void officer_update(OfficerState& officer, float dt, bool attends);

struct OfficerPose {
    float head_pitch, head_yaw; // degrees; positive pitch bows the head
    std::array<float, 2> arm_swing;
};
OfficerPose officer_pose(const OfficerState& officer, double time, bool attends);

// Faces of the passengers into the place's face textures.
void paint_passenger_faces(GameState& game);
void draw_passengers(GameState& game, double time);
void draw_passenger_shadows(GameState& game, double time);
void draw_officer(GameState& game, double time, bool attends);
