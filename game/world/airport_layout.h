// The arrival hall's fixed layout: the floor rectangles that block walking, the passengers'
// waypoints and routes, the parked luggage carts and the billboard surfaces. Metres, y up; the hall
// spans x -10..10, z -12..20.
#pragma once

#include "game/render/geometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr float kHallMinX = -10, kHallMaxX = 10, kHallMinZ = -12, kHallMaxZ = 20;
inline constexpr float kHallCeiling = 4.5f;

struct FloorRect {
    float x0, z0, x1, z1;
};

inline constexpr int kMaxHallObstacles = 160;
struct HallObstacles {
    std::array<FloorRect, kMaxHallObstacles> rects{};
    int count = 0;
};
// Appends beyond the 160th are ignored.
void add_obstacle(HallObstacles& obstacles, float x0, float z0, float x1, float z1);
// Every obstacle of the hall, in the order the hall is built.
void fill_hall_obstacles(HallObstacles& obstacles);

inline constexpr float kPlayerRadius = 0.28f;
// A standing player at (x, z) would collide: outside the walkable floor, or the circle of the
// player's radius overlaps an obstacle (tested as the rectangle grown by the radius).
bool hall_blocked(const HallObstacles& obstacles, float x, float z);
// The index of the first obstacle that, grown by `margin`, contains the point; -1 when none.
int obstacle_at(const HallObstacles& obstacles, float x, float z, float margin);

struct Waypoint {
    float x, z;
};
inline constexpr int kHallWaypointCount = 14;
extern const std::array<Waypoint, kHallWaypointCount> kHallWaypoints;

// Up to 12 stops (the list ends at the first negative number), the pause in whole seconds at the
// stop with the same index, and the leg from which the passenger carries luggage (negative: never).
struct PassengerRoute {
    std::array<int8_t, 12> stops;
    std::array<uint8_t, 12> pauses;
    int8_t luggage_leg;
};
inline constexpr int kPassengerCount = 6;
extern const std::array<PassengerRoute, kPassengerCount> kPassengerRoutes;
int route_stop_count(const PassengerRoute& route);

// Luggage carts parked in the hall: position and heading (radians, turning +z toward +x).
struct ParkedCart {
    float x, z, heading;
};
extern const std::array<ParkedCart, 3> kParkedCarts;
// A point of a cart's own frame (x across, z along its heading) in the hall.
Vec3 cart_point(const ParkedCart& cart, float lx, float y, float lz);

// Queue lanes in front of the booth: posts on four lines along z.
inline constexpr std::array<float, 4> kQueueLaneLines{-3.3f, -1.1f, 1.1f, 3.3f};
inline constexpr float kLaneStartZ = -3.6f, kLaneEndZ = 4.4f, kLanePostStep = 2;

struct BenchRow {
    float x, z0;
    int seats;
    int facing; // +1: the seats face +x, -1: -x
};
inline constexpr float kSeatPitch = 0.55f;
extern const std::array<BenchRow, 6> kHallBenchRows;

struct PlantSpot {
    float x, z;
};
extern const std::array<PlantSpot, 9> kHallPlants;
inline constexpr std::array<Waypoint, 4> kHallColumns{{{-5, -1}, {5, -1}, {-5, 5}, {5, 5}}};
inline constexpr std::array<Waypoint, 2> kStandingTables{{{4.6f, 15.6f}, {6.2f, 14.1f}}};
inline constexpr std::array<float, 2> kFreeLightboxX{-6.2f, 6.2f};

// An advertising surface of the hall: corners A, B, C, D = lower left, lower right, upper right,
// upper left as seen from the front. The billboards register these when they arrive.
struct BillboardSurface {
    std::string name;
    int key;
    Vec3 a, b, c, d;
};
std::vector<BillboardSurface> hall_billboard_surfaces();
