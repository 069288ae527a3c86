/*
 * Checks the hall layout against the walking rules. The tests cover the obstacle list's cap,
 * points just either side of grown rectangles, that no rectangle can be skipped in one step, and
 * that running into the passport partition stops in front of it. A flood fill from the arrival
 * spot must reach the booth window but never pass the partition, and every billboard's corners
 * must face the way its wall or cart faces.
 */
#include "game/world/airport_layout.h"

#include "game/world/walk.h"

#include <cmath>
#include <gtest/gtest.h>
#include <queue>
#include <vector>

namespace {

HallObstacles hall() {
    HallObstacles o;
    fill_hall_obstacles(o);
    return o;
}

TEST(HallObstacles, AppendsBeyondCapacityAreIgnored) {
    HallObstacles o = hall();
    // The full hall already fills more than 30 slots, so 200 more run past the 160 and count must
    // stop at the cap.
    EXPECT_GT(o.count, 30);
    for (int i = 0; i < 200; ++i) add_obstacle(o, 0, 0, 1, 1);
    EXPECT_EQ(o.count, kMaxHallObstacles);
}

TEST(HallBlocked, PointsAroundTheHall) {
    const HallObstacles o = hall();
    struct Case {
        float x, z;
        bool blocked;
    };
    // The column at (5, −1) reaches x 5.35; grown by the 0.28 m radius it blocks x below 5.63, so
    // 5.64 is free and 5.62 is not. (5.6, −0.4) is about 0.35 m from the corner (5.35, −0.65),
    // beyond the radius, yet still inside the grown edges at 5.63 and −0.37.
    const Case cases[] = {
        {0, 18.4f, false},  // where the player arrives
        {0, 19.75f, true},  // into the gate
        {-9.75f, 0, true},  // into the glass wall
        {9.69f, 0, false},  // just inside the board wall
        {0, -5, true},      // the booth
        {5, -5.5f, true},   // the partition
        {5, -5.95f, false}, // beyond it, where no walk leads
        {0, -3.4f, false},  // in front of the window
        {5.64f, -1, false}, // 0.29 m from the column's face
        {5.62f, -1, true},  // 0.27 m from it
        // Corners are square: the rectangle is grown, not rounded.
        {5.6f, -0.4f, true},
        {5.64f, -0.36f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(hall_blocked(o, c.x, c.z), c.blocked) << c.x << ", " << c.z;
}

TEST(HallBlocked, NoObstacleIsThinEnoughToStepThrough) {
    // The longest step of one frame: running at the capped frame time.
    const float step = kRunSpeed * 0.1f;
    const HallObstacles o = hall();
    for (int i = 0; i < o.count; ++i) {
        const FloorRect& r = o.rects[static_cast<size_t>(i)];
        // The narrower side, grown by the radius on both sides, must exceed one step, or the
        // positions before and after a step could both test free on either side of it. The 0.2 m
        // partition gives 0.2 + 2 × 0.28 = 0.76 m.
        EXPECT_GT(std::fmin(r.x1 - r.x0, r.z1 - r.z0) + 2 * kPlayerRadius, step) << i;
    }
}

TEST(HallBlocked, WalkingIntoThePartitionStops) {
    const HallObstacles o = hall();
    const AllowedFn allowed = [&](float x, float z) { return !hall_blocked(o, x, z); };
    // These x values fall between the lane posts, the booth and the free lightboxes, so the
    // partition is what each run meets. 300 frames of 0.02 s make 6 s of running.
    for (float x : {-9.0f, -4.6f, -2.3f, 2.4f, 4.6f, 9.0f}) {
        PlayerPose pose{x, -3.2f, 0, 0}; // looking toward -z, at the exit side
        WalkState state;
        WalkKeys keys;
        keys.forward = 1;
        keys.run = true;
        for (int frame = 0; frame < 300; ++frame) walk(pose, state, keys, 0.02f, allowed, 0);
        EXPECT_GT(pose.z, -5.4f) << x;
        // The grown partition edge is at −5.4 + 0.28 = −5.12.
        EXPECT_NEAR(pose.z, -5.4f + kPlayerRadius, 0.1f) << x;
    }
}

TEST(HallBlocked, TheExitSideIsNeverReachedOnFoot) {
    // Every point reachable from the arrival spot in small steps.
    const HallObstacles o = hall();
    constexpr float kCell = 0.1f;
    const int nx = static_cast<int>((kHallMaxX - kHallMinX) / kCell) + 1;
    const int nz = static_cast<int>((kHallMaxZ - kHallMinZ) / kCell) + 1;
    const auto at = [&](int ix, int iz) {
        return std::pair<float, float>{kHallMinX + kCell * static_cast<float>(ix),
                                       kHallMinZ + kCell * static_cast<float>(iz)};
    };
    std::vector<char> seen(static_cast<size_t>(nx * nz), 0);
    std::queue<std::pair<int, int>> open;
    // The start is the arrival spot (0, 18.4), rounded onto the 0.1 m grid.
    const int start_x = static_cast<int>(std::lround((0 - kHallMinX) / kCell));
    const int start_z = static_cast<int>(std::lround((18.4f - kHallMinZ) / kCell));
    open.push({start_x, start_z});
    seen[static_cast<size_t>(start_z * nx + start_x)] = 1;
    float lowest_z = 1e9f;
    bool reached_window = false;
    while (!open.empty()) {
        const auto [ix, iz] = open.front();
        open.pop();
        const auto [x, z] = at(ix, iz);
        lowest_z = std::fmin(lowest_z, z);
        reached_window = reached_window || (std::fabs(x) < 1.2f && z < -2.4f);
        // Eight neighbours, diagonals included, so a gap that is passable only diagonally is also
        // found.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                const int jx = ix + dx, jz = iz + dz;
                if (jx < 0 || jz < 0 || jx >= nx || jz >= nz) continue;
                char& s = seen[static_cast<size_t>(jz * nx + jx)];
                if (s) continue;
                const auto [px, pz] = at(jx, jz);
                if (hall_blocked(o, px, pz)) continue;
                s = 1;
                open.push({jx, jz});
            }
    }
    // The window region is |x| < 1.2 and z < −2.4, in front of the booth.
    EXPECT_TRUE(reached_window);
    EXPECT_GT(lowest_z, -5.4f);
}

TEST(HallLayout, BillboardCornersRunCounterClockwiseFromTheFront) {
    const std::vector<BillboardSurface> surfaces = hall_billboard_surfaces();
    ASSERT_EQ(surfaces.size(), 11u);
    // The order is that of hall_billboard_surfaces: three screens (+z), two board-wall lightboxes
    // (−x), two free lightboxes and the banner (+z); each cart panel faces opposite its heading.
    std::vector<Vec3> facing = {{0, 0, 1},  {0, 0, 1}, {0, 0, 1}, {-1, 0, 0},
                                {-1, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    for (const ParkedCart& cart : kParkedCarts)
        facing.push_back({-std::sin(cart.heading), 0, -std::cos(cart.heading)});
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const BillboardSurface& s = surfaces[i];
        const Vec3 n = cross(s.b - s.a, s.d - s.a);
        // cross(B − A, D − A) points out of the front only when the corners run counter-clockwise
        // seen from there; 0.99 allows about 8° off.
        EXPECT_GT(dot(n, facing[i]), 0.99f * length(n)) << s.name << " " << s.key;
        EXPECT_GT(s.d.y, s.a.y) << s.name << " " << s.key; // D is the upper left
    }
    EXPECT_EQ(surfaces[7].name, "air_banner");
    EXPECT_FLOAT_EQ(surfaces[7].a.x, -2.4f);
    EXPECT_FLOAT_EQ(surfaces[7].c.y, 4.05f);
}

} // namespace
