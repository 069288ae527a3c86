#include "game/world/airport_people.h"

#include "game/render/random.h"

#include <array>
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

// [Making way]

TEST(MakingWay, TheGoalIsTheLeastSidestepThatClearsTheViewer) {
    // A passenger at the origin walking toward +z (heading 0): across his way is +x.
    struct Case {
        float viewer_x, viewer_z, preferred, across_now, goal;
        const char* what;
    };
    const Case cases[] = {
        {0, 10, 0, 0, 0, "far ahead"},
        {2, 0.5f, 0, 0, 0, "well to the side"},
        {0, 0.5f, 0, 0, kKeepClear, "straight ahead"},
        {0.3f, 0.5f, 0, 0, 0.3f - kKeepClear, "a little to +x: he passes on the other side"},
        {0.3f, 0.5f, 0, 0.8f, 0.3f + kKeepClear, "already stepping to +x: he keeps to that side"},
        {0, 2, 0, 0, 0.648f * kKeepClear, "2 m ahead: 1 m into the approach, partly aside"},
        {0, -0.5f, 0, 0, kKeepClear, "just behind: still clear of the viewer"},
        {0, -3.6f, 0, 0, 0, "left behind"},
        {-1.5f, 0.5f, 0.85f, 0.85f, 0.85f, "waiting aside, clear of the viewer: kept"},
        {0.5f, 0.5f, 0.85f, 0.85f, 0.5f + kKeepClear, "waiting aside toward the viewer: further"},
        {0.5f, 0.5f, 0.3f, 0, 0.5f - kKeepClear, "waiting aside, not yet taken: the far side"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(sidestep_goal(0, 0, 0, c.preferred, c.across_now, {true, c.viewer_x, c.viewer_z}), c.goal,
                    1e-4)
            << c.what;
    EXPECT_EQ(sidestep_goal(0, 0, 0, 0.2f, 0, {false, 0, 0.5f}), 0.2f) << "no viewer at head height";
    // Facing +x (heading pi/2), across is -z: a viewer ahead and a little to +z is passed on the -z side.
    EXPECT_NEAR(sidestep_goal(0, 0, kPi / 2, 0, 0, {true, 0.5f, 0.3f}), kKeepClear - 0.3f, 1e-4);
}

TEST(MakingWay, TheOffsetEasesAtAWalkersPaceAndGoesRoundTheViewer) {
    Sidestep step;
    sidestep_update(step, 0, 0, 1, 0, {}, 0.1f);
    EXPECT_NEAR(step.x, 0.12f, 1e-5); // capped at 1.2 m/s
    EXPECT_NEAR(step.speed_x, 1.2f, 1e-5);
    for (int i = 0; i < 200; ++i) sidestep_update(step, 0, 0, 1, 0, {}, 1.0f / 60);
    EXPECT_NEAR(step.x, 1, 1e-4); // then settles on the goal
    EXPECT_NEAR(step.speed_x, 0, 1e-2);
    EXPECT_EQ(step.z, 0);
    // From east of a viewer standing on the route point to north of him: round, not across.
    const PassengerViewer viewer{true, 0, 0};
    Sidestep round{kKeepClear, 0, 0, 0, 0, 0, true};
    float nearest = kKeepClear;
    for (int i = 0; i < 240; ++i) {
        sidestep_update(round, 0, 0, 0, -kKeepClear, viewer, 1.0f / 60);
        nearest = std::fmin(nearest, std::hypot(round.x, round.z));
    }
    EXPECT_NEAR(nearest, kKeepClear, 1e-4);
    EXPECT_NEAR(round.z, -kKeepClear, 1e-3);
}

TEST(MakingWay, FiguresInsideTheNearCircleAreMovedOutToIt) {
    const PassengerViewer viewer{true, 1, 1};
    float x = 1.3f, z = 1.4f; // 0.5 m away
    keep_off_viewer(x, z, viewer);
    EXPECT_NEAR(std::hypot(x - 1, z - 1), kNeverCloser, 1e-5);
    EXPECT_NEAR((x - 1) / (z - 1), 0.75f, 1e-4); // straight out, away from the viewer
    x = 2, z = 1;
    keep_off_viewer(x, z, viewer);
    EXPECT_EQ(x, 2); // outside: untouched
}

// Every passenger over four minutes (two loops of the longest route) at 60 frames a second, with a viewer
// standing or walking; returns the nearest the stepped spot (after the first 5 s, in which they may start
// near the viewer) and the drawn spot came, and the largest move of a drawn figure in one frame.
struct WayRun {
    float nearest_stepped = 1e9f, nearest_drawn = 1e9f, largest_move = 0;
};
template <typename Viewer>
WayRun run_passengers(Viewer viewer_at) {
    constexpr float dt = 1.0f / 60;
    std::array<Sidestep, kPassengerCount> steps{};
    std::array<PassengerSpot, kPassengerCount> last{};
    WayRun run;
    for (int frame = 0; frame < 4 * 60 * 60; ++frame) {
        const double time = frame * static_cast<double>(dt);
        const PassengerViewer viewer = viewer_at(time);
        passengers_make_way(steps, time, viewer, dt);
        for (int i = 0; i < kPassengerCount; ++i) {
            const PassengerSpot stepped = passenger_spot(i, time, steps[static_cast<size_t>(i)], {});
            const PassengerSpot drawn = passenger_spot(i, time, steps[static_cast<size_t>(i)], viewer);
            PassengerSpot& before = last[static_cast<size_t>(i)];
            if (drawn.place.visible) {
                if (time > 5)
                    run.nearest_stepped = std::fmin(run.nearest_stepped,
                                                    std::hypot(stepped.x - viewer.x, stepped.z - viewer.z));
                run.nearest_drawn =
                    std::fmin(run.nearest_drawn, std::hypot(drawn.x - viewer.x, drawn.z - viewer.z));
                if (before.place.visible)
                    run.largest_move =
                        std::fmax(run.largest_move, std::hypot(drawn.x - before.x, drawn.z - before.z));
            }
            before = drawn;
        }
    }
    return run;
}

TEST(MakingWay, PassengersStepAroundAViewerStandingOnTheirWay) {
    // Where the player starts (in the way of everyone leaving the gate), on the main aisle, at the
    // middle of the hall where routes turn, between the carousel's stops, at a bench stop, and in the
    // queue at passport control.
    const Waypoint spots[] = {{0, 18.4f}, {0, 12}, {0, 8.4f}, {-1.95f, 12.3f}, {4, 12.9f}, {0.5f, -2.5f}};
    for (const Waypoint& at : spots) {
        const WayRun run = run_passengers([&](double) { return PassengerViewer{true, at.x, at.z}; });
        EXPECT_GT(run.nearest_stepped, kKeepClear - 1e-3f) << at.x << " " << at.z;
        EXPECT_GE(run.nearest_drawn, kNeverCloser - 1e-4f) << at.x << " " << at.z;
    }
}

TEST(MakingWay, NoFigureComesNearOrJumpsWhenTheViewerRunsIntoThem) {
    // Running up and down the aisle at 4 m/s, against and with the passengers.
    const auto runner = [](double time) {
        const double lap = std::fmod(time * 4, 44.0);
        return PassengerViewer{true, 0, static_cast<float>(19 - (lap < 22 ? lap : 44 - lap))};
    };
    const WayRun run = run_passengers(runner);
    EXPECT_GE(run.nearest_drawn, kNeverCloser - 1e-4f);
    // At most his walk, his sidestep and the runner's pace (when pushed) in one frame.
    EXPECT_LT(run.largest_move, (kPassengerSpeed + 1.2f + 4) / 60 + 1e-3f);
}

TEST(MakingWay, FarFromTheViewerThePathsAreAsWithout) {
    std::array<Sidestep, kPassengerCount> with{}, without{};
    const PassengerViewer far{true, 9, -9}; // the far corner by the booths
    bool aside = false;
    for (double time = 0; time < 300; time += 1.0 / 30) {
        passengers_make_way(with, time, far, 1.0f / 30);
        passengers_make_way(without, time, {}, 1.0f / 30);
        for (int i = 0; i < kPassengerCount; ++i) {
            const PassengerSpot drawn = passenger_spot(i, time, with[static_cast<size_t>(i)], far);
            const PassengerSpot alone = passenger_spot(i, time, without[static_cast<size_t>(i)], {});
            ASSERT_EQ(drawn.x, alone.x) << i << " at " << time;
            ASSERT_EQ(drawn.z, alone.z) << i << " at " << time;
            aside = aside || std::hypot(drawn.x - drawn.place.x, drawn.z - drawn.place.z) > 0.5f;
        }
    }
    EXPECT_TRUE(aside) << "people waiting at one spot stand a little aside";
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
