#include "game/world/airport_apron.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kPi = 3.14159265358979f;

float angle_between(float a, float b) {
    return std::fabs(std::remainder(a - b, 2 * kPi));
}

// How far a point lies from the loop's line: the rectangle shrunk by the radius, then rounded.
float off_loop(const VehicleLoop& l, float x, float z) {
    const float cx = std::fmin(std::fmax(x, l.x0 + l.radius), l.x1 - l.radius);
    const float cz = std::fmin(std::fmax(z, l.z0 + l.radius), l.z1 - l.radius);
    return std::fabs(std::hypot(x - cx, z - cz) - l.radius);
}

TEST(VehicleLoops, PerimeterIsFourStraightsAndFourQuarterArcs) {
    EXPECT_NEAR(loop_perimeter(kBusLoop), 2 * 4 + 2 * 34 + 2 * kPi * 5, 1e-4);
    EXPECT_NEAR(loop_perimeter(kTugLoop), 2 * 1 + 2 * 23 + 2 * kPi * 3.5f, 1e-4);
}

TEST(VehicleLoops, PointsAtTheJoints) {
    const VehicleLoop& l = kBusLoop; // (-27, -78)-(-13, -34), radius 5
    const float arc = kPi / 2 * 5;
    struct Case {
        float travelled, x, z, heading;
    };
    const float r45 = 5 * std::sqrt(0.5f);
    const Case cases[] = {
        {0, -22, -78, kPi / 2},                       // start of the first straight, along +x
        {4, -18, -78, kPi / 2},                       // its end
        {4 + arc / 2, -18 + r45, -73 - r45, kPi / 4}, // half-way round the corner
        {4 + arc, -13, -73, 0},                       // up the +x side, along +z
        {4 + arc + 34 + arc, -18, -34, -kPi / 2},     // along the far side, toward -x
        {42 + 3 * arc + 10, -27, -49, kPi},           // down the -x side
    };
    for (const Case& c : cases) {
        const LoopPoint p = loop_point(l, c.travelled);
        EXPECT_NEAR(p.x, c.x, 1e-3) << c.travelled;
        EXPECT_NEAR(p.z, c.z, 1e-3) << c.travelled;
        EXPECT_LT(angle_between(p.heading, c.heading), 1e-3) << c.travelled;
    }
    const LoopPoint wrapped = loop_point(l, loop_perimeter(l) + 4);
    EXPECT_NEAR(wrapped.x, -18, 1e-3);
}

TEST(VehicleLoops, TheWholeLoopIsSmoothAndOnTheRoundedRectangle) {
    for (const VehicleLoop* l : {&kBusLoop, &kTugLoop}) {
        LoopPoint last = loop_point(*l, 0);
        const float step = 0.05f;
        for (float d = step; d < loop_perimeter(*l) + 1; d += step) {
            const LoopPoint p = loop_point(*l, d);
            EXPECT_LT(off_loop(*l, p.x, p.z), 1e-3) << l->name << " " << d;
            EXPECT_NEAR(std::hypot(p.x - last.x, p.z - last.z), step, 2e-3) << l->name << " " << d;
            EXPECT_LT(angle_between(p.heading, last.heading), step / l->radius + 1e-3) << l->name << " " << d;
            // The heading points where the vehicle goes next.
            const float along =
                (p.x - last.x) * std::sin(last.heading) + (p.z - last.z) * std::cos(last.heading);
            EXPECT_GT(along, 0.9f * step) << l->name << " " << d;
            last = p;
        }
    }
}

TEST(VehicleLoops, TheReversedLoopRunsTheOtherWay) {
    VehicleLoop forward = kTugLoop;
    forward.reversed = false;
    for (float d : {0.0f, 3.0f, 17.5f, 40.0f}) {
        const LoopPoint back = loop_point(kTugLoop, d), ahead = loop_point(forward, -d);
        EXPECT_NEAR(back.x, ahead.x, 1e-3) << d;
        EXPECT_NEAR(back.z, ahead.z, 1e-3) << d;
        EXPECT_NEAR(angle_between(back.heading, ahead.heading), kPi, 1e-3) << d;
    }
}

TEST(VehicleLoops, CartsFollowBehindTheTug) {
    // On the long -x side of the tug's loop the carts trail at their gaps, in a line.
    const float travelled = loop_perimeter(kTugLoop) - 50;
    const LoopPoint tug = loop_point(kTugLoop, travelled);
    ASSERT_LT(angle_between(tug.heading, 0), 1e-3); // the reversed loop goes +z there
    for (int k = 0; k < kTugCarts; ++k) {
        const LoopPoint cart = loop_point(kTugLoop, travelled - cart_gap(k));
        EXPECT_NEAR(tug.z - cart.z, 3.25f + 2.75f * static_cast<float>(k), 1e-3) << k;
        EXPECT_NEAR(cart.x, tug.x, 1e-4);
    }
}

TEST(Footprint, SeparatingAxes) {
    const OutsideObstacle box{0, 0, 4, 2, 0};
    struct Case {
        LoopPoint at;
        float half_length, half_width;
        bool overlaps;
    };
    const Case cases[] = {
        {{-1, 1, kPi / 2}, 1.2f, 0.5f, true},     // nose into the left side
        {{-1.3f, 1, kPi / 2}, 1.2f, 0.5f, false}, // stops short of it
        {{2, 3, kPi / 2}, 3, 0.9f, false},        // parked alongside, above
        {{2, 2.8f, kPi / 2}, 3, 0.9f, true},
        // Turned 45 degrees off the corner (4, 2): the boxes around both overlap, the shapes do not.
        {{4.9f, 2.9f, kPi / 4}, 1.0f, 0.3f, false},
        {{4.4f, 2.4f, kPi / 4}, 1.0f, 0.3f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(footprint_overlaps(c.at, c.half_length, c.half_width, box), c.overlaps)
            << c.at.x << ", " << c.at.z;
}

} // namespace
