/*
 * Tests the pure pose and colour functions by their numbers, and the head's emitted geometry
 * through vertex capture. body_point repeats draw_figure_posed's whole-body transform, so tests
 * can tell where a point of the figure's frame ends up.
 */
#include "game/world/people.h"

#include "game/game_state.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a point of the figure's own frame lands after the whole-body offset and turn.
struct Point {
    float y, z;
};
Point body_point(const FigureJoints& j, float y, float z) {
    y -= j.body_drop;
    const float a = j.body_pitch * kPi / 180;
    const float ry = y * std::cos(a) - z * std::sin(a), rz = y * std::sin(a) + z * std::cos(a);
    return {ry + j.body_y, rz + j.body_z};
}

// With blend 0, the bob and the leg swing are zero, and the arms keep only their idle sway, which
// does not depend on the phase.
TEST(FigureJoints, WithoutBlendTheStandingFigureIgnoresThePhase) {
    const FigureJoints still = figure_joints(PoseStanding, 0, 0, 2.5f, 0, 1);
    for (float phase : {0.7f, kPi / 2, 3.0f, 5.5f}) {
        const FigureJoints j = figure_joints(PoseStanding, 0, phase, 2.5f, 0, 1);
        EXPECT_EQ(j.body_y, 0) << phase;
        EXPECT_EQ(j.leg_swing, still.leg_swing) << phase;
        EXPECT_EQ(j.arm_swing, still.arm_swing) << phase;
        EXPECT_EQ(j.leg_swing[0], 0);
    }
}

TEST(FigureJoints, WalkingSwingsLegsInOppositionAndBobs) {
    // At phase π/2, sin is 1, giving ±32° legs, and cos is 0, giving no bob. At phase 0 the bob
    // peaks at 0.035.
    const FigureJoints stride = figure_joints(PoseStanding, 1, kPi / 2, 0, 0, 1);
    EXPECT_FLOAT_EQ(stride.leg_swing[0], 32);
    EXPECT_FLOAT_EQ(stride.leg_swing[1], -32);
    EXPECT_NEAR(stride.body_y, 0, 1e-6);
    const FigureJoints passing = figure_joints(PoseStanding, 1, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(passing.body_y, 0.035f);
    EXPECT_NEAR(passing.leg_swing[0], 0, 1e-6);
    // Half blend halves both: 16 sin(π/4) degrees and 0.0175 cos(π/4) metres.
    const FigureJoints half = figure_joints(PoseStanding, 0.5f, kPi / 4, 0, 0, 1);
    EXPECT_NEAR(half.leg_swing[0], 16 * std::sin(kPi / 4), 1e-4);
    EXPECT_NEAR(half.body_y, 0.0175f * std::cos(kPi / 4), 1e-6);
    // Each arm swings against the leg of its side, beyond its idle sway.
    const FigureJoints idle = figure_joints(PoseStanding, 0, 0, 0, 0, 1);
    // A negative product means the arm's walking part and the leg of the same side have opposite
    // signs.
    for (size_t side : {0u, 1u})
        EXPECT_LT((stride.arm_swing[side] - idle.arm_swing[side]) * stride.leg_swing[side], 0) << side;
}

TEST(FigureJoints, WomanHasANarrowerTorsoAndASkirt) {
    const FigureJoints woman = figure_joints(PoseStanding, 0, 0, 0, 0, 2);
    const FigureJoints man = figure_joints(PoseStanding, 0, 0, 0, 0, 1);
    EXPECT_TRUE(woman.woman);
    EXPECT_FALSE(man.woman);
    EXPECT_FLOAT_EQ(woman.half_width, 0.17f);
    EXPECT_FLOAT_EQ(man.half_width, 0.19f);
    // Trousers index 1 gives the man's legs that palette entry, while the woman's legs take the
    // tights colour.
    Appearance a{.sex = 2, .trousers = 1};
    EXPECT_EQ(figure_colours(a).legs, 0x4A3E3Au); // tights
    a.sex = 1;
    EXPECT_EQ(figure_colours(a).legs, 0x26262Cu);
}

TEST(FigureJoints, LyingOnTheBackAtTheSeatHeight) {
    for (float seat : {0.0f, 0.45f, 0.6f}) {
        const FigureJoints j = figure_joints(PoseLying, 0, 0, 0, seat, 1);
        EXPECT_FALSE(j.sitting);
        EXPECT_FLOAT_EQ(j.body_y, seat + 0.11f);
        // The torso's back (z = -0.1) rests just above the seat, its front faces up, the head lies
        // beyond the hips along -z.
        const Point back = body_point(j, 1.1f, -0.1f), front = body_point(j, 1.1f, 0.1f);
        EXPECT_NEAR(back.y, seat + 0.01f, 1e-5) << seat;
        EXPECT_GT(front.y, back.y);
        EXPECT_LT(body_point(j, 1.5f, 0).z, body_point(j, 0.84f, 0).z);
    }
}

TEST(FigureJoints, SittingPutsTheHipsOnTheSeat) {
    struct Case {
        int pose;
        float shin_length, shin_bend, arm_swing, head_pitch;
    };
    const float seat = 0.45f;
    // With a 0.45 m seat, the knee is at 0.52 and the shin 0.46 long, except when swinging, where
    // the fixed knee gives 0.36.
    const Case cases[] = {
        {PoseSitting, seat + 0.01f, 90, -28, 0},
        {PoseSittingForward, seat + 0.01f, 90, -62, 12},
        {PoseSwinging, 0.36f, 100, -158, 0},
    };
    for (const Case& c : cases) {
        const FigureJoints j = figure_joints(c.pose, 1, 1, 0, seat, 1);
        EXPECT_TRUE(j.sitting) << c.pose;
        EXPECT_NEAR(j.body_y + 0.84f, seat + 0.07f, 1e-6) << c.pose;
        EXPECT_FLOAT_EQ(j.body_z, -0.12f);
        EXPECT_NEAR(j.shin_length, c.shin_length, 1e-6) << c.pose;
        EXPECT_EQ(j.shin_bend, c.shin_bend);
        EXPECT_FLOAT_EQ(j.arm_swing[0], c.arm_swing) << c.pose;
        EXPECT_EQ(j.head_pitch, c.head_pitch);
    }
}

TEST(FigureJoints, RaisedArmsSpreadOutward) {
    const FigureJoints up = figure_joints(PoseArmsRaised, 0, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(up.arm_swing[0], -178);
    EXPECT_FLOAT_EQ(up.arm_spread[0], -8);
    EXPECT_FLOAT_EQ(up.arm_spread[1], 8);
    // With idle 1 and seat 0.9, the legs swing by opposite angles of magnitude 12 |sin 2.47|.
    const FigureJoints swinging = figure_joints(PoseSwinging, 0, 0, 1, 0.9f, 1);
    EXPECT_FLOAT_EQ(swinging.arm_spread[0], -6);
    EXPECT_NEAR(swinging.leg_swing[0], -swinging.leg_swing[1], 1e-6);
    EXPECT_NEAR(std::fabs(swinging.leg_swing[0]), 12 * std::fabs(std::sin(2.47f)), 1e-4);
    // Hanging arms spread outward from the shoulders.
    EXPECT_FLOAT_EQ(figure_joints(PoseStanding, 0, 0, 0, 0, 1).arm_spread[0], 4);
}

// The base angle is −68 with ±3 of jitter, so each arm stays within [−71, −65]. Over 2 s the left
// arm covers more than 4°.
TEST(FigureJoints, TypingMovesTheHandsWhileTheHeadStaysBowed) {
    std::vector<float> left;
    for (float idle = 0; idle < 2; idle += 0.05f) {
        const FigureJoints j = figure_joints(PoseTyping, 0, 0, idle, 0.45f, 1);
        EXPECT_EQ(j.head_pitch, 12);
        for (float a : j.arm_swing) {
            EXPECT_GE(a, -71.0f);
            EXPECT_LE(a, -65.0f);
        }
        left.push_back(j.arm_swing[0]);
    }
    const auto [low, high] = std::minmax_element(left.begin(), left.end());
    EXPECT_GT(*high - *low, 4);
}

TEST(FigureColours, ValuesOutsideTheRangesAreReduced) {
    // Face 5 mod 4 = 1, hair colour 7 mod 5 = 2, clothes 7 mod 6 = 1 and trousers 6 mod 4 = 2;
    // hairstyle 9 affects no colour.
    const FigureColours c =
        figure_colours({.sex = 1, .face = 5, .hairstyle = 9, .hair_colour = 7, .clothes = 7, .trousers = 6});
    EXPECT_EQ(c.skin, 0xE0B080u);     // face 1
    EXPECT_EQ(c.hair, 0xD8B060u);     // hair colour 2
    EXPECT_EQ(c.shirt, 0xB03030u);    // clothes 1
    EXPECT_EQ(c.trousers, 0x6A5A48u); // trousers 2
}

// The head alone is emitted without turning any joint, so it can be captured.
struct HeadCapture : ::testing::Test {
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    void SetUp() override { begin_capture(*game); }
    // The extent of the captured vertices of one texture.
    Box extent(int texture) const {
        Box b{1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
        const GeometryState& g = game->geometry;
        for (size_t q = 0; q < g.captured_textures.size(); ++q) {
            if (g.captured_textures[q] != texture) continue;
            for (size_t k = 0; k < 4; ++k) {
                const CapturedVertex& v = g.captured[q * 4 + k];
                b.min_x = std::min(b.min_x, v.x), b.max_x = std::max(b.max_x, v.x);
                b.min_y = std::min(b.min_y, v.y), b.max_y = std::max(b.max_y, v.y);
            }
        }
        return b;
    }
};

// Style 2's back panel reaches −0.12, and its side locks end at the ears' ±0.125. The outdoor
// mode, off before the call, is off again afterwards.
TEST_F(HeadCapture, LongHairHasSideLocksAndReachesDown) {
    draw_figure_head(*game, {.sex = 2, .hairstyle = 2}, false, 100);
    const Box hair = extent(21);
    EXPECT_FLOAT_EQ(hair.min_y, -0.12f);
    // The locks' faces lie on the ears' and are nudged off them by up to 3 mm.
    EXPECT_NEAR(hair.max_x, 0.125f, 0.0035f);
    EXPECT_NEAR(hair.min_x, -0.125f, 0.0035f);
    EXPECT_FALSE(game->geometry.light.outdoor); // the previous mode is back
}

// Short hair starts at 0.06, and the face picture covers the head's full height from 0 to 0.26.
// The outdoor mode, on before the call, stays on.
TEST_F(HeadCapture, ShortHairStaysAboveTheNeckAndTheFaceTextureIsOnTheFront) {
    game->geometry.light.outdoor = true;
    draw_figure_head(*game, {.sex = 1, .hairstyle = 0}, false, 101);
    EXPECT_FLOAT_EQ(extent(21).min_y, 0.06f);
    const Box face = extent(101);
    EXPECT_FLOAT_EQ(face.min_y, 0);
    EXPECT_FLOAT_EQ(face.max_y, 0.26f);
    EXPECT_TRUE(game->geometry.light.outdoor);
}

// The officer's cap replaces the hairstyle: hair texture appears only in the back piece up to
// 0.24, and the cloth crown reaches 0.33.
TEST_F(HeadCapture, TheOfficerWearsHisCapInsteadOfHair) {
    draw_figure_head(*game, {}, true, 23);
    EXPECT_FLOAT_EQ(extent(21).max_y, 0.24f); // only the short back hair
    EXPECT_FLOAT_EQ(extent(22).max_y, 0.33f); // the crown
}

} // namespace
