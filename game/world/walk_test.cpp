/*
 * Tests for walking and its neighbours, driven by synthetic InputState and simple AllowedFn
 * lambdas. They check step direction and speed against yaw, wall sliding, turning, the pitch
 * clamp, F8 and delayed stuck recovery, and the shortening of place messages. They also check the
 * expected behaviour of zoom and the prompt layout.
 */
#include "game/world/walk.h"

#include "game/app/input.h"
#include "common/keys.h"
#include "game/render/text.h"
#include "game/world/camera.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Allows every point, so steps are never blocked.
const AllowedFn kOpen = [](float, float) { return true; };

// Marks each listed key as held and reads it the way a frame would.
WalkKeys keys_for(std::initializer_list<int> held) {
    InputState input;
    for (int k : held) input.key_down[static_cast<size_t>(k)] = 1;
    return read_walk_keys(input);
}

TEST(Walking, StepsFollowYawAndKeys) {
    struct Case {
        float yaw;
        std::initializer_list<int> keys;
        float dx, dz;
    };
    const float half_pi = static_cast<float>(M_PI) / 2;
    // With dt = 1 each expected position is one second of travel at walking or running speed;
    // footstep volume is 0.
    const Case cases[] = {
        {0, {'W'}, 0, -2.4f},
        {0, {'S'}, 0, 2.4f},
        {0, {'D'}, 2.4f, 0},
        {half_pi, {'W'}, 2.4f, 0},
        {0, {'W', 'D'}, 1.697f, -1.697f}, // 2.4 x 0.7071 on each axis
        {0, {vk::Up, vk::Shift}, 0, -4.2f},
    };
    for (const auto& c : cases) {
        PlayerPose pose{0, 0, c.yaw, 0};
        WalkState state;
        walk(pose, state, keys_for(c.keys), 1, kOpen, 0);
        EXPECT_NEAR(pose.x, c.dx, 1e-3) << c.yaw;
        EXPECT_NEAR(pose.z, c.dz, 1e-3) << c.yaw;
    }
}

TEST(Walking, SlidesAlongAWall) {
    // A wall at z = -1: walking diagonally into it keeps the x part of the step.
    const AllowedFn wall = [](float, float z) { return z > -1; };
    PlayerPose pose{0, -0.9f, 0, 0};
    WalkState state;
    walk(pose, state, keys_for({'W', 'D'}), 0.5f, wall, 0);
    EXPECT_GT(pose.x, 0.8f);
    EXPECT_FLOAT_EQ(pose.z, -0.9f);
    // Turning and looking.
    walk(pose, state, keys_for({vk::Right, vk::Prior}), 0.5f, wall, 0);
    // 2.2 rad/s × 0.5 s turns 1.1; 1.5 rad/s × 0.5 s looks up 0.75.
    EXPECT_NEAR(pose.yaw, 1.1f, 1e-5);
    EXPECT_NEAR(pose.pitch, 0.75f, 1e-5);
    clamp_pitch(pose, 0.5f);
    EXPECT_FLOAT_EQ(pose.pitch, 0.5f);
}

TEST(Walking, F8OnlyMovesAStuckPlayer) {
    // The square |x| ≤ 1, |z| ≤ 1 is blocked.
    const AllowedFn outside_box = [](float x, float z) { return std::fabs(x) > 1 || std::fabs(z) > 1; };
    PlaceMessage message;
    PlayerPose free_pose{3, 0, 0, 0};
    f8_rescue(free_pose, outside_box, message);
    EXPECT_FLOAT_EQ(free_pose.x, 3);
    EXPECT_NE(message.text.find("Вы не застряли"), std::string::npos);
    PlayerPose stuck{0.2f, 0, 0, 0};
    f8_rescue(stuck, outside_box, message);
    EXPECT_TRUE(outside_box(stuck.x, stuck.z));
    EXPECT_NE(message.text.find("Застряли?"), std::string::npos);
    // Trying to walk out of a blocked point recovers after the delay.
    PlayerPose trapped{0, 0, 0, 0};
    WalkState state;
    // 0.3 s of 0.6 is not yet enough; the second call reaches 0.61 s and moves the player.
    EXPECT_FALSE(recover_when_stuck(trapped, state, keys_for({'W'}), 0.3f, outside_box, 0.6f));
    EXPECT_TRUE(recover_when_stuck(trapped, state, keys_for({'W'}), 0.31f, outside_box, 0.6f));
    EXPECT_TRUE(outside_box(trapped.x, trapped.z));
}

TEST(PlaceMessage, FadesSoonAfterThePlayerWalksAway) {
    PlaceMessage message;
    PlayerPose pose{0, 0, 0, 0};
    show_place_message(message, "У двери", pose);
    update_place_message(message, pose, 1);
    // The default lifetime of 6 s less 1 s.
    EXPECT_FLOAT_EQ(message.time_left, 5);
    pose.x = 8.5f;
    update_place_message(message, pose, 0.1f);
    // 8.5 m away is beyond 8 m, so the remaining time is cut to 0.6 s.
    EXPECT_FLOAT_EQ(message.time_left, 0.6f);
    update_place_message(message, pose, 0.6f);
    EXPECT_LE(message.time_left, 0);
}

TEST(Zoom, WheelKeysAndTheRightButton) {
    InputState input;
    float zoom = 1, target = 1;
    input.wheel = 240;
    update_zoom(zoom, target, input, 0.05f, true, true);
    // Expects a wheel value of 240 to raise the target to 1.5625.
    EXPECT_FLOAT_EQ(target, 1.5625f);
    input.wheel = -360;
    update_zoom(zoom, target, input, 0.05f, true, true);
    // 1.5625 / 1.953125 = 0.8, which the test expects to come out as 1.
    EXPECT_FLOAT_EQ(target, 1); // divided by 1.953125 and snapped
    input.wheel = 0;
    input.right_held = true;
    for (int i = 0; i < 100; ++i) update_zoom(zoom, target, input, 0.05f, true, true);
    // After 5 s with the right button held, the zoom is expected near 2.5 while the target stays
    // 1.
    EXPECT_NEAR(zoom, 2.5f, 1e-3);
    EXPECT_FLOAT_EQ(target, 1);
    input.right_held = false;
    for (int i = 0; i < 100; ++i) update_zoom(zoom, target, input, 0.05f, true, true);
    EXPECT_FLOAT_EQ(zoom, 1);
    // Zooming not possible: the factor returns to 1; the target is kept or reset as the scene says.
    target = 3, zoom = 3;
    // The fifth argument false means zoom is not possible; the sixth decides whether the target
    // survives.
    update_zoom(zoom, target, input, 0.05f, false, true);
    EXPECT_FLOAT_EQ(target, 3);
    EXPECT_LT(zoom, 3);
    update_zoom(zoom, target, input, 0.05f, false, false);
    EXPECT_FLOAT_EQ(target, 1);
    EXPECT_NEAR(zoom_fov_degrees(1), 60, 1e-3);
}

} // namespace

namespace {

TEST(Prompt, OneLineWhenItFitsElseWrapped) {
    Font font;
    // Every glyph from 32 to 255 advances 10 px.
    for (int c = 32; c < 256; ++c) font.advance[static_cast<size_t>(c)] = 10;
    PromptLayout p = prompt_layout(font, "[E] Подойти к окошку", 800, 600);
    EXPECT_EQ(p.lines, 1);
    // Expects twenty advances plus 24 px, centred horizontally and 74 px above the bottom plus 16
    // px per line.
    EXPECT_EQ(p.width, 20 * 10 + 24);
    EXPECT_EQ(p.x, (800 - p.width) / 2);
    EXPECT_EQ(p.y, 600 - 16 - 74);
    EXPECT_EQ(p.height, 24);
    // 78 characters of 10 px do not fit in 800 - 19: wrapped to 756 px, two lines.
    p = prompt_layout(font, std::string(38, 'a') + " " + std::string(39, 'b'), 800, 600);
    EXPECT_EQ(p.lines, 2);
    // Two lines add another 16 px to the lift from the bottom.
    EXPECT_EQ(p.width, 780);
    EXPECT_EQ(p.y, 600 - 32 - 74);
    // A tall chat box at the bottom left: beside it when there is room, else above it.
    p = prompt_layout(font, "[E] Подойти к окошку", 800, 600, 300, 120);
    // A 300 px box leaves room beside it, so the prompt is centred in the remaining width.
    EXPECT_EQ(p.x, 300 + (800 - 300 - 18 - 224) / 2 + 8);
    EXPECT_EQ(p.y, 600 - 16 - 74);
    p = prompt_layout(font, "[E] Подойти к окошку", 800, 600, 600, 120);
    // A 600 px box leaves no room, so the prompt is centred on the screen and raised above the
    // box.
    EXPECT_EQ(p.x, (800 - 224) / 2);
    EXPECT_EQ(p.y, 600 - 120 - 16 - 14);
    p = prompt_layout(font, "[E] Подойти к окошку", 800, 600, 600, 60); // short box: no change
    EXPECT_EQ(p.y, 600 - 16 - 74);
}

} // namespace
