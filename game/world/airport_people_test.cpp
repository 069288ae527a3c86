#include "game/world/airport_people.h"

#include "game/render/random.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kPi = 3.14159265358979f;

float distance(const Waypoint& a, const Waypoint& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(Passengers, APauseAtTheGateAtTheStartOfTheLoopIsSpentInside) {
    // Waypoint 0 to 3 and back, ten seconds inside the gate first, five in the hall.
    const PassengerRoute route{{0, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {10, 5}, -1};
    const float leg = distance(kHallWaypoints[0], kHallWaypoints[3]) / kPassengerSpeed;
    EXPECT_NEAR(route_period(route), 10 + leg + 5 + leg, 1e-4);
    for (double t : {0.0, 4.0, 9.9}) EXPECT_FALSE(passenger_place(route, 0, t).visible) << t;
    const PassengerPlace out = passenger_place(route, 0, 10.5);
    EXPECT_TRUE(out.visible);
    EXPECT_TRUE(out.walking);
    EXPECT_LT(out.z, kHallWaypoints[0].z);
    // Standing at waypoint 3, then walking back in; the next loop starts inside again.
    const PassengerPlace waiting = passenger_place(route, 0, 10 + leg + 2);
    EXPECT_TRUE(waiting.visible);
    EXPECT_FALSE(waiting.walking);
    EXPECT_FLOAT_EQ(waiting.z, kHallWaypoints[3].z);
    EXPECT_FALSE(passenger_place(route, 0, route_period(route) + 1).visible);
}

TEST(Passengers, AtTheEndOfTheLoopThePassengerWaitsVisibleInTheDoorway) {
    const PassengerRoute& route = kPassengerRoutes[0]; // the last stop is the doorway, for 18 s
    const float period = route_period(route);
    for (float before : {17.5f, 9.0f, 0.3f}) {
        const PassengerPlace p = passenger_place(route, 0, period - before);
        EXPECT_TRUE(p.visible) << before;
        EXPECT_FALSE(p.walking);
        EXPECT_FLOAT_EQ(p.x, kHallWaypoints[0].x);
        EXPECT_FLOAT_EQ(p.z, kHallWaypoints[0].z);
        // He faces the way he came: from waypoint 1 into the doorway, toward +z.
        EXPECT_NEAR(p.heading, 0, 1e-5);
    }
    // The loop wraps: straight back out of the doorway.
    const PassengerPlace next = passenger_place(route, 0, period + 0.5);
    EXPECT_TRUE(next.visible);
    EXPECT_TRUE(next.walking);
    EXPECT_EQ(next.leg, 0);
}

TEST(Passengers, WalkingAlongALeg) {
    // Passenger 0 starts his loop walking from the doorway (0, 19.4) to (0, 16.6).
    const float leg = distance(kHallWaypoints[0], kHallWaypoints[1]) / kPassengerSpeed;
    const PassengerPlace p = passenger_place(kPassengerRoutes[0], 0, leg / 2);
    EXPECT_TRUE(p.walking);
    EXPECT_NEAR(p.z, 18.0f, 1e-4);
    EXPECT_NEAR(std::fabs(p.heading), kPi, 1e-5);
    EXPECT_NEAR(p.walk_phase, leg / 2 * kPassengerSpeed * 2 * kPi / kStride, 1e-4);
    EXPECT_FLOAT_EQ(p.walk_blend, 1);
    // Coming to a stop at the carousel (waypoint 2, a 12 s pause) the walk fades out.
    const float to_carousel = leg + distance(kHallWaypoints[1], kHallWaypoints[2]) / kPassengerSpeed;
    const PassengerPlace stopping = passenger_place(kPassengerRoutes[0], 0, to_carousel - 0.15);
    EXPECT_TRUE(stopping.walking);
    EXPECT_NEAR(stopping.walk_blend, 0.5f, 1e-3);
    const PassengerPlace stopped = passenger_place(kPassengerRoutes[0], 0, to_carousel + 3);
    EXPECT_FALSE(stopped.walking);
    EXPECT_EQ(stopped.walk_blend, 0);
    const Waypoint from = kHallWaypoints[1], to = kHallWaypoints[2];
    EXPECT_NEAR(stopped.heading, std::atan2(to.x - from.x, to.z - from.z), 1e-5);
}

TEST(Passengers, SuitcasesFromTheLuggageLegUntilTheLastLeg) {
    struct Case {
        int passenger, first, last; // legs with a suitcase, -1: never
    };
    const Case cases[] = {{0, 3, 7}, {1, -1, -1}, {2, -1, -1}, {3, 4, 8}, {4, -1, -1}, {5, 5, 6}};
    for (const Case& c : cases) {
        const PassengerRoute& route = kPassengerRoutes[static_cast<size_t>(c.passenger)];
        bool carried = false, seen_last_leg = false;
        for (double t = 0; t < route_period(route); t += 0.1) {
            const PassengerPlace p = passenger_place(route, c.passenger, t - c.passenger * 37.0);
            const bool expected = c.first >= 0 && p.leg >= c.first && p.leg <= c.last;
            EXPECT_EQ(p.suitcase, expected) << c.passenger << " at " << t << " leg " << p.leg;
            carried = carried || p.suitcase;
            seen_last_leg = seen_last_leg || p.leg == route_stop_count(route) - 1;
        }
        EXPECT_EQ(carried, c.first >= 0) << c.passenger;
        EXPECT_TRUE(seen_last_leg);
    }
}

TEST(Officer, LooksUpForTheDialogueAndForGlances) {
    OfficerState officer;
    for (int i = 0; i < 100; ++i) officer_update(officer, 0.02f, true);
    EXPECT_GT(officer.look, 0.99f);
    const OfficerPose talking = officer_pose(officer, 1.0, true);
    EXPECT_EQ(talking.head_yaw, 0);
    EXPECT_NEAR(talking.head_pitch, 22 - 26 * officer.look + 2 * std::sin(2.2f), 1e-3);
    EXPECT_EQ(talking.arm_swing[0], -62); // no writing while looking up

    seed_random(7);
    OfficerState alone;
    alone.glance_countdown = 0.5f;
    float highest = 0;
    for (int i = 0; i < 100; ++i) { // two seconds: the glance comes and goes
        officer_update(alone, 0.02f, false);
        highest = std::fmax(highest, alone.look);
    }
    EXPECT_GT(highest, 0.9f);
    EXPECT_GE(alone.glance_countdown, 4 - 2.0f);
    for (int i = 0; i < 50; ++i) officer_update(alone, 0.02f, false);
    EXPECT_LT(alone.look, 0.2f);
    const OfficerPose writing = officer_pose(alone, 2.0, false);
    EXPECT_NEAR(writing.arm_swing[0], -62 + 8 * std::sin(28 + 1.7f), 1e-3);
    EXPECT_NEAR(writing.arm_swing[1], -62 + 8 * std::sin(28 - 1.7f), 1e-3);
    EXPECT_GT(writing.head_pitch, 17); // bowed over the desk
}

} // namespace
