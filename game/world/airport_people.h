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
    // The facing at the stop he stands at, is leaving or reaching: people waiting at one spot stand
    // a little aside across it.
    float stop_heading = 0;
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

// Passengers make way for the viewer (the player's eye): each steps across his way just enough to
// pass kKeepClear from the viewer, going round him rather than through, and no figure is ever drawn
// nearer the viewer than kNeverCloser (the camera's near plane would cut through it).
inline constexpr float kKeepClear = 1.0f, kNeverCloser = 0.7f;

struct PassengerViewer {
    bool present = false; // false: the camera is above the passengers' heads (the title screen)
    float x = 0, z = 0;
};

// How far a passenger stands off his route, in world metres (so that it keeps when he turns round):
// the little aside of people waiting at one spot, and the sidestep that makes way for the viewer.
struct Sidestep {
    float x = 0, z = 0, speed_x = 0, speed_z = 0;
    float route_x = 0, route_z = 0; // the route point of the last update
    bool placed = false;            // false until the first update since he came into view
};

// Where across his way (metres toward (cos heading, -sin heading)) a passenger whose route point is
// (x, z), facing `heading`, aims to stand: at `preferred` when that passes clear of the viewer, else
// at the nearest place that keeps kKeepClear, on the side of the viewer he stands on now
// (`across_now`).
float sidestep_goal(float x, float z, float heading, float preferred, float across_now,
                    const PassengerViewer& viewer);
// One frame of easing the offset toward the goal at most at a sideways walking pace, for a passenger
// whose route point is now (x, z). Within kKeepClear of the viewer neither his walk nor his step takes
// him nearer: he goes round the viewer.
void sidestep_update(Sidestep& step, float x, float z, float goal_x, float goal_z,
                     const PassengerViewer& viewer, float dt);
// Moves (x, z) out to kNeverCloser from the viewer when it lies nearer.
void keep_off_viewer(float& x, float& z, const PassengerViewer& viewer);

// Where a passenger is drawn: his place on the route and his offset from it, turned a little into a
// sidestep while walking, and kept off the viewer.
struct PassengerSpot {
    PassengerPlace place;
    float x = 0, z = 0, heading = 0;
};
PassengerSpot passenger_spot(int passenger, double time, const Sidestep& step, const PassengerViewer& viewer);
// One frame of every passenger's offset.
void passengers_make_way(std::array<Sidestep, kPassengerCount>& steps, double time,
                         const PassengerViewer& viewer, float dt);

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

// The viewer of the current airport scene.
PassengerViewer passenger_viewer(const GameState& game);
// The game's passengers make way for this frame (run every frame in the airport, menus or not: the
// passengers walk on by the running time).
void passengers_make_way(GameState& game, float dt);
// Faces of the passengers into the place's face textures.
void paint_passenger_faces(GameState& game);
void draw_passengers(GameState& game, double time);
void draw_passenger_shadows(GameState& game, double time);
void draw_officer(GameState& game, double time, bool attends);
