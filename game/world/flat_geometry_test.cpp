#include "game/world/flat_geometry.h"

#include "game/world/flat_layout.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kWalker = 0.25f;

TEST(FlatObstacles, ACircleAgainstRectangles) {
    FlatGeometry g;
    add_obstacle(g, {0, 0, 1, 1});
    struct Case {
        float x, z, radius;
        bool hit;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.1f, true},    // inside
        {1.2f, 0.5f, 0.25f, true},   // over the edge
        {1.25f, 0.5f, 0.25f, false}, // touching the edge
        {0.5f, -0.3f, 0.25f, false}, // clear of the edge
        {1.15f, 1.15f, 0.25f, true}, // over the corner
        {1.2f, 1.2f, 0.25f, false},  // inside the square around the corner but clear of the corner itself
    };
    for (const Case& c : cases) EXPECT_EQ(obstacle_hit(g, c.x, c.z, c.radius), c.hit) << c.x << ", " << c.z;
}

TEST(FlatObstacles, AppendsBeyond256AreIgnored) {
    FlatGeometry g;
    for (int i = 0; i < 256; ++i) add_obstacle(g, {-20, -20, -19, -19});
    add_obstacle(g, {5, 5, 6, 6});
    EXPECT_EQ(g.obstacle_count, 256);
    EXPECT_FALSE(obstacle_hit(g, 5.5f, 5.5f, 0.1f));
    EXPECT_TRUE(obstacle_hit(g, -19.5f, -19.5f, 0.1f));
}

TEST(FlatSeasons, ByMonth) {
    const int expected[12] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 0, 0};
    for (int month = 1; month <= 12; ++month) EXPECT_EQ(season_of_month(month), expected[month - 1]) << month;
}

struct FlatLayout : ::testing::Test {
    FlatGeometry g;
    void SetUp() override { fill_flat_obstacles(g); }
    // Walks from (x, z) `length` metres along (dx, dz) in 5 cm steps; false at the first blocked step.
    bool clear_path(float x, float z, float dx, float dz, float length) const {
        for (float s = 0; s <= length + 1e-4f; s += 0.05f)
            if (obstacle_hit(g, x + dx * s, z + dz * s, kWalker)) return false;
        return true;
    }
};

TEST_F(FlatLayout, EveryObstacleFits) {
    EXPECT_LT(g.obstacle_count, 256);
}

TEST_F(FlatLayout, EachRoomIsEnteredStraightThroughItsDoor) {
    for (const FlatDoorPlan& d : kDoorPlans) {
        const FlatRect& room = kRoomRects[static_cast<size_t>(d.room)];
        const float into = room.z0 + room.z1 > 2 * d.wall_z ? 1.0f : -1.0f;
        EXPECT_TRUE(clear_path(d.centre_x(), d.wall_z - into * 0.5f, 0, into, 1.7f))
            << "door to room " << d.room;
    }
    EXPECT_TRUE(clear_path((kArchX0 + kArchX1) / 2, kArchZ + 0.5f, 0, -1, 1.7f)) << "living room";
    const SpotPoint& front = kSpotPoints[SpotFrontDoor];
    EXPECT_TRUE(clear_path(front.x - 0.3f, front.z, -1, 0, 8.5f)) << "corridor";
}

TEST_F(FlatLayout, WallsStandBetweenTheRooms) {
    // Each path crosses a wall and nothing else.
    EXPECT_FALSE(clear_path(0, 1.5f, 0, 1, 1.5f)) << "my room to the corridor beside the door";
    EXPECT_FALSE(clear_path(1.5f, 1.7f, 1, 0, 1.0f)) << "my room to the living room";
    EXPECT_FALSE(clear_path(3.65f, 5.6f, -1, 0, 1.0f)) << "toilet to the bathroom";
    EXPECT_FALSE(clear_path(4.6f, 4.3f, -1, 0, 0.8f)) << "kitchen to the toilet";
}

TEST_F(FlatLayout, ThePlayerArrivesAndStandsUpOnFreeFloor) {
    EXPECT_FALSE(obstacle_hit(g, 0.2f, 1.3f, kWalker));
    // The desk chair faces the desk, so its front is the desk; one gets up behind it, where the
    // computer leaves the player.
    EXPECT_FALSE(obstacle_hit(g, 0.6f, -0.8f, kWalker));
    EXPECT_TRUE(obstacle_hit(g, kSpotPoints[SpotChair].x, kSpotPoints[SpotChair].z, 0.05f));
    for (int spot = SpotSofaLeft; spot <= SpotStoolEnd; ++spot) {
        const SpotPoint& seat = kSpotPoints[static_cast<size_t>(spot)];
        const float yaw = kSeats[static_cast<size_t>(spot - SpotChair)].yaw;
        const float x = seat.x + 0.65f * std::sin(yaw), z = seat.z - 0.65f * std::cos(yaw);
        EXPECT_FALSE(obstacle_hit(g, x, z, kWalker)) << "seat " << spot;
        EXPECT_TRUE(obstacle_hit(g, seat.x, seat.z, 0.05f)) << "seat " << spot << " is furniture";
    }
}

} // namespace
