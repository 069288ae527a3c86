#include "game/render/gl_state.h"

#include "game/render/random.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(Colour, AlphaZeroMeansOpaque) {
    struct Case {
        uint32_t colour;
        Rgba rgba;
    };
    const Case cases[] = {
        {0x000000, {0, 0, 0, 255}},          {0x01000000, {0, 0, 0, 1}},
        {0x60000000, {0, 0, 0, 96}},         {0xFF123456, {0x12, 0x34, 0x56, 255}},
        {0xC0C0C0, {0xC0, 0xC0, 0xC0, 255}},
    };
    for (const auto& c : cases) {
        const Rgba got = decode_colour(c.colour);
        EXPECT_EQ(got.r, c.rgba.r);
        EXPECT_EQ(got.g, c.rgba.g);
        EXPECT_EQ(got.b, c.rgba.b);
        EXPECT_EQ(got.a, c.rgba.a) << std::hex << c.colour;
    }
}

TEST(PanelRegistry, StacksPastEveryOverlappingPanel) {
    RenderState render;
    claim_panel(render, 0, 100, 200, 20);
    claim_panel(render, 0, 76, 200, 20);
    claim_panel(render, 500, 0, 50, 50);
    // Upward: past both stacked panels, not only the first one met.
    EXPECT_EQ(place_panel(render, 10, 105, 100, 20, 0), 52);
    // Downward from the top one.
    EXPECT_EQ(place_panel(render, 10, 80, 100, 10, 1), 124);
    // Touching edges do not overlap.
    EXPECT_EQ(place_panel(render, 0, 150, 10, 10, 0), 150);
}

TEST(PanelRegistry, LimitsAndEmptyRectangles) {
    RenderState render;
    claim_panel(render, 0, 0, 0, 10); // empty: not claimed
    EXPECT_EQ(render.panel_count, 0);
    for (int i = 0; i < 30; ++i) claim_panel(render, i * 10, 0, 5, 5);
    EXPECT_EQ(render.panel_count, 24);
    EXPECT_EQ(place_panel(render, 1000, 0, 5, 5, 0), 0); // placed, but no longer registered
    EXPECT_EQ(render.panel_count, 24);
    clear_panels(render);
    EXPECT_EQ(render.panel_count, 0);
}

TEST(PanelRegistry, ClimbsAStackListedTopFirst) {
    // Listed from the top down, each pass gets past one more panel of the stack.
    RenderState render;
    for (int i = 19; i >= 0; --i) claim_panel(render, 0, 1000 - i * 24, 100, 20);
    EXPECT_EQ(place_panel(render, 0, 1000, 100, 20, 0), 1000 - 19 * 24 - 24);
}

TEST(Matrices, PerspectiveMatchesTheFrustumFormula) {
    const Mat4 m = perspective_matrix(60, 4.0f / 3.0f, 0.1f, 100);
    const float top = 0.1f * std::tan(static_cast<float>(M_PI) / 6), right = top * 4 / 3;
    EXPECT_NEAR(at(m, 0, 0), 0.1f / right, 1e-4);
    EXPECT_NEAR(at(m, 1, 1), 0.1f / top, 1e-4);
    EXPECT_NEAR(at(m, 2, 2), -100.1f / 99.9f, 1e-5);
    EXPECT_FLOAT_EQ(at(m, 3, 2), -1);
    EXPECT_NEAR(at(m, 2, 3), -2 * 100 * 0.1f / 99.9f, 1e-5);
    EXPECT_FLOAT_EQ(m[11], -1); // column-major: (3, 2) is element 11
    EXPECT_FLOAT_EQ(at(m, 3, 3), 0);
}

TEST(Matrices, ViewLooksDownMinusZAndTurnsRightWithYaw) {
    const auto eye_space = [](const Mat4& v, float x, float y, float z) {
        return std::array<float, 3>{at(v, 0, 0) * x + at(v, 0, 1) * y + at(v, 0, 2) * z + at(v, 0, 3),
                                    at(v, 1, 0) * x + at(v, 1, 1) * y + at(v, 1, 2) * z + at(v, 1, 3),
                                    at(v, 2, 0) * x + at(v, 2, 1) * y + at(v, 2, 2) * z + at(v, 2, 3)};
    };
    // Yaw 0 from (1, 2, 3): a point 5 m toward -z is straight ahead.
    auto p = eye_space(view_matrix(1, 2, 3, 0, 0), 1, 2, -2);
    EXPECT_NEAR(p[0], 0, 1e-5);
    EXPECT_NEAR(p[2], -5, 1e-5);
    // Yaw +90 degrees looks toward +x.
    p = eye_space(view_matrix(0, 0, 0, static_cast<float>(M_PI) / 2, 0), 4, 0, 0);
    EXPECT_NEAR(p[0], 0, 1e-5);
    EXPECT_NEAR(p[2], -4, 1e-5);
    // Positive pitch looks up: a point above and ahead is centred.
    p = eye_space(view_matrix(0, 0, 0, 0, static_cast<float>(M_PI) / 4), 0, 1, -1);
    EXPECT_NEAR(p[1], 0, 1e-5);
    EXPECT_LT(p[2], 0);
}

TEST(MathHelpers, EdgeCases) {
    EXPECT_EQ(safe_sqrt(-4), 0);
    EXPECT_FLOAT_EQ(safe_sqrt(9), 3);
    EXPECT_EQ(clampf(5, 0, 1), 1);
    EXPECT_EQ(clampf(0.5f, 2, 1), 2); // low wins
    EXPECT_EQ(floor_int(-0.5f), -1);
    EXPECT_FLOAT_EQ(lerpf(2, 4, 0.25f), 2.5f);
}

TEST(Random, XorshiftSequenceAndZeroSeed) {
    seed_random(1);
    EXPECT_EQ(next_random(), 270369u);
    EXPECT_EQ(next_random(), 67634689u);
    seed_random(0);
    EXPECT_EQ(next_random(), 270369u); // 0 behaves as 1
    seed_random(1977);
    for (int i = 0; i < 1000; ++i) {
        const float u = random_unit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

} // namespace
