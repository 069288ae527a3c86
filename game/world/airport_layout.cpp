#include "game/world/airport_layout.h"

#include <cmath>

const std::array<Waypoint, kHallWaypointCount> kHallWaypoints{{
    {0, 19.4f},      // in the gate doorway
    {0, 16.6f},      // just inside the gate
    {-1.95f, 13.6f}, // beside the baggage carousel
    {0, 8.4f},       // middle of the hall
    {0, -3.4f},      // head of the queue at passport control
    {0.5f, -2.5f},   // in the queue
    {-0.5f, -1.6f},  // in the queue
    {4, 12.9f},      // by the benches
    {7.7f, 12.5f},   // near the payphones
    {8.85f, 14.1f},  // at a payphone
    {5.6f, 17.9f},   // at the buffet counter
    {-1.95f, 11},    // beside the carousel, nearer the hall
    {3.4f, 17.2f},   // by the buffet tables
    {3.4f, 8.6f},    // by the bench rows
}};

const std::array<PassengerRoute, kPassengerCount> kPassengerRoutes{{
    {{0, 1, 2, 11, 3, 4, 3, 1, 0, -1, -1, -1}, {0, 0, 12, 4, 0, 14, 0, 0, 18}, 3},
    {{0, 1, 10, 1, 0, -1, -1, -1, -1, -1, -1, -1}, {0, 0, 20, 0, 25}, -1},
    {{0, 1, 12, 7, 8, 9, 8, 7, 12, 1, 0, -1}, {0, 0, 0, 0, 0, 22, 0, 0, 0, 0, 12}, -1},
    {{0, 1, 11, 2, 1, 3, 5, 3, 1, 0, -1, -1}, {0, 0, 0, 16, 0, 0, 12, 0, 0, 30}, 4},
    {{0, 1, 3, 6, 3, 13, 7, 12, 1, 0, -1, -1}, {0, 0, 0, 18, 0, 0, 6, 0, 0, 20}, -1},
    {{0, 1, 10, 1, 2, 11, 1, 0, -1, -1, -1, -1}, {0, 0, 14, 0, 10, 8, 0, 15}, 5},
}};

const std::array<ParkedCart, 3> kParkedCarts{
    {{-3.3f, 6.7f, 0.35f}, {3.6f, 6.9f, -0.25f}, {7.4f, 2.4f, 1.3f}}};

const std::array<BenchRow, 6> kHallBenchRows{{
    {1.6f, 10, 9, -1},
    {2.4f, 10, 9, 1},
    {9.2f, 9, 5, -1},
    {8.9f, -10.5f, 6, -1},
    {8.9f, -2, 6, -1},
    {-8.3f, -3.6f, 6, 1},
}};

const std::array<PlantSpot, 9> kHallPlants{{
    {2, 9.4f},
    {2, 15.6f},
    {-9.1f, 19.1f},
    {5.4f, 19.3f},
    {9, 6.9f},
    {-9.1f, 6.9f},
    {9, -11.2f},
    {-9.1f, -11.2f},
    {-5, 2},
}};

namespace {
constexpr float kPotHalf = 0.32f, kPostHalf = 0.08f;
constexpr float kWalkMinX = -9.7f, kWalkMaxX = 9.7f, kWalkMinZ = -11.7f, kWalkMaxZ = 19.7f;
} // namespace

void add_obstacle(HallObstacles& obstacles, float x0, float z0, float x1, float z1) {
    if (obstacles.count >= kMaxHallObstacles) return;
    obstacles.rects[static_cast<size_t>(obstacles.count++)] = {x0, z0, x1, z1};
}

void fill_hall_obstacles(HallObstacles& o) {
    o.count = 0;
    add_obstacle(o, -6.65f, 10.35f, -2.35f, 17.05f); // baggage carousel
    for (const BenchRow& row : kHallBenchRows)
        add_obstacle(o, row.x - 0.3f, row.z0, row.x + 0.3f,
                     row.z0 + kSeatPitch * static_cast<float>(row.seats));
    add_obstacle(o, 9.4f, 13.2f, 10, 15); // payphones
    add_obstacle(o, 6.2f, 16.5f, 10, 20); // buffet counter
    for (const Waypoint& t : kStandingTables) add_obstacle(o, t.x - 0.4f, t.z - 0.4f, t.x + 0.4f, t.z + 0.4f);
    for (const Waypoint& c : kHallColumns)
        add_obstacle(o, c.x - 0.35f, c.z - 0.35f, c.x + 0.35f, c.z + 0.35f);
    for (const PlantSpot& p : kHallPlants)
        add_obstacle(o, p.x - kPotHalf, p.z - kPotHalf, p.x + kPotHalf, p.z + kPotHalf);
    for (float x : kQueueLaneLines)
        add_obstacle(o, x - kPostHalf, kLaneStartZ - kPostHalf, x + kPostHalf, kLaneEndZ + kPostHalf);
    // Cross belts close the side lanes at the hall end; the middle lane stays open.
    add_obstacle(o, kQueueLaneLines[2], kLaneEndZ - kPostHalf, kQueueLaneLines[3], kLaneEndZ + kPostHalf);
    add_obstacle(o, kQueueLaneLines[0], kLaneEndZ - kPostHalf, kQueueLaneLines[1], kLaneEndZ + kPostHalf);
    add_obstacle(o, -1.85f, -6.8f, 1.85f, -4.3f); // passport booth
    add_obstacle(o, 1.7f, -5.6f, 10, -5.4f);      // glass partition, both sides of the booth
    add_obstacle(o, -10, -5.6f, -1.7f, -5.4f);
    for (const ParkedCart& cart : kParkedCarts)
        add_obstacle(o, cart.x - 0.5f, cart.z - 0.5f, cart.x + 0.5f, cart.z + 0.5f);
    for (float x : kFreeLightboxX) add_obstacle(o, x - 0.6f, -4.85f, x + 0.6f, -4.35f);
}

int obstacle_at(const HallObstacles& obstacles, float x, float z, float margin) {
    for (int i = 0; i < obstacles.count; ++i) {
        const FloorRect& r = obstacles.rects[static_cast<size_t>(i)];
        if (x > r.x0 - margin && x < r.x1 + margin && z > r.z0 - margin && z < r.z1 + margin) return i;
    }
    return -1;
}

bool hall_blocked(const HallObstacles& obstacles, float x, float z) {
    if (x < kWalkMinX || x > kWalkMaxX || z < kWalkMinZ || z > kWalkMaxZ) return true;
    return obstacle_at(obstacles, x, z, kPlayerRadius) >= 0;
}

int route_stop_count(const PassengerRoute& route) {
    int n = 0;
    while (n < static_cast<int>(route.stops.size()) && route.stops[static_cast<size_t>(n)] >= 0) ++n;
    return n;
}

Vec3 cart_point(const ParkedCart& cart, float lx, float y, float lz) {
    const float c = std::cos(cart.heading), s = std::sin(cart.heading);
    return {cart.x + lx * c + lz * s, y, cart.z - lx * s + lz * c};
}

std::vector<BillboardSurface> hall_billboard_surfaces() {
    std::vector<BillboardSurface> out;
    // Facing +z: the viewer looks toward -z, so "left" is -x.
    const auto facing_gate = [&](const char* name, int key, float x0, float x1, float y0, float y1, float z) {
        out.push_back({name, key, {x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
    };
    facing_gate("air_screen", 1, -5.5f, -4.5f, 2.23f, 2.98f, 5.96f);
    facing_gate("air_screen", 2, 4.5f, 5.5f, 2.23f, 2.98f, 5.96f);
    facing_gate("air_screen", 3, -8.05f, -6.75f, 2.55f, 3.42f, 1.005f);
    // On the board wall, facing -x: "left" is -z.
    out.push_back({"air_lightbox",
                   1,
                   {9.81f, 1, 3.25f},
                   {9.81f, 1, 4.15f},
                   {9.81f, 2.35f, 4.15f},
                   {9.81f, 2.35f, 3.25f}});
    out.push_back({"air_lightbox",
                   2,
                   {9.81f, 1, 5.35f},
                   {9.81f, 1, 6.25f},
                   {9.81f, 2.35f, 6.25f},
                   {9.81f, 2.35f, 5.35f}});
    for (int i = 0; i < 2; ++i) {
        const float x = kFreeLightboxX[static_cast<size_t>(i)];
        facing_gate("air_lightbox", 3 + i, x - 0.45f, x + 0.45f, 0.5f, 1.85f, -4.49f);
    }
    facing_gate("air_banner", 1, -2.4f, 2.4f, 3.45f, 4.05f, 1.005f);
    // The panel under a cart's handle faces backward, toward whoever pushes it.
    for (int i = 0; i < 3; ++i) {
        const ParkedCart& cart = kParkedCarts[static_cast<size_t>(i)];
        out.push_back({"air_cart", i + 1, cart_point(cart, 0.25f, 0.62f, -0.52f),
                       cart_point(cart, -0.25f, 0.62f, -0.52f), cart_point(cart, -0.25f, 0.92f, -0.52f),
                       cart_point(cart, 0.25f, 0.92f, -0.52f)});
    }
    return out;
}
