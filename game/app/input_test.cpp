/*
 * Tests the input record and the window's message handler. They check that keys map by their place
 * on the keyboard, the repeat rule, the fixed queue sizes and the end-of-frame clearing. They also
 * check how window_proc fills the record from key, character, wheel, button, activate and size
 * messages, and the delayed handling of losing the foreground.
 */
#include "game/app/input.h"

#include "common/keys.h"
#include "game/app/window_proc.h"
#include "game/game_state.h"

#include <gtest/gtest.h>

namespace {

TEST(Input, KeysGoByTheirPlaceOnTheKeyboard) {
    struct Case {
        int vk, scan;
        bool extended;
        int expected;
    };
    // The last four cases fall through the place mapping: a digit scan, a keypad code, an extended
    // arrow, and keys outside the letter and digit rows.
    const Case cases[] = {
        {0xDB, 0x11, false, 'W'}, // a layout that puts another key at W's place
        {'Z', 0x1E, false, 'A'},  // AZERTY's Q/A swap: the place decides
        {'1', 0x02, false, '1'},
        {0xBD, 0x0B, false, '0'},
        {'M', 0x32, false, 'M'},
        {vk::Numpad0 + 8, 0x48, false, vk::Numpad0 + 8},
        {vk::Up, 0x48, true, vk::Up}, // the cursor block is extended: its own code
        {vk::Space, 0x39, false, vk::Space},
        {vk::Escape, 0x01, false, vk::Escape},
    };
    for (const auto& c : cases) EXPECT_EQ(translate_key(c.vk, c.scan, c.extended), c.expected) << c.vk;
}

// Only the first 'W' and the repeats of Back and Left are queued, so three events. The repeated
// Return is dropped, though it is still marked as held.
TEST(Input, AutoRepeatQueuesOnlyEditingAndScrollingKeys) {
    InputState input;
    input_key_down(input, 'W', false);
    input_key_down(input, 'W', true);
    input_key_down(input, vk::Back, true);
    input_key_down(input, vk::Left, true);
    input_key_down(input, vk::Return, true);
    EXPECT_EQ(input.key_event_count, 3);
    EXPECT_TRUE(key_pressed(input, 'W'));
    EXPECT_TRUE(key_pressed(input, vk::Back));
    EXPECT_FALSE(key_pressed(input, vk::Return));
    EXPECT_EQ(input.key_down['W'], 1);
    input_key_up(input, 'W');
    EXPECT_EQ(input.key_down['W'], 0);
}

// Forty presses stop at 32 and two hundred characters at 128. After input_end_frame, left_held
// stays set because only single-frame state is cleared.
TEST(Input, QueuesDropWhatDoesNotFitAndEmptyEachFrame) {
    InputState input;
    for (int i = 0; i < 40; ++i) push_key_event(input, 'A' + i % 26);
    for (int i = 0; i < 200; ++i) push_char(input, 'a');
    EXPECT_EQ(input.key_event_count, 32);
    EXPECT_EQ(input.char_count, 128);
    input.left_clicked = input.right_clicked = input.middle_clicked = true;
    input.left_held = true;
    input.wheel = 240;
    input_end_frame(input);
    EXPECT_EQ(input.key_event_count, 0);
    EXPECT_EQ(input.char_count, 0);
    EXPECT_FALSE(input.left_clicked || input.right_clicked || input.middle_clicked);
    EXPECT_EQ(input.wheel, 0);
    EXPECT_TRUE(input.left_held);
}

// Builds a key event for window_proc; system marks the event as a system key, which the Alt+F4
// case sets.
plat::Event key(plat::EventType type, int vk, int scan, bool system = false) {
    plat::Event e;
    e.type = type;
    e.vk = vk;
    e.scan = scan;
    e.system = system;
    return e;
}

TEST(WindowProc, MessagesFillTheInputRecord) {
    auto game = std::make_unique<GameState>();
    window_proc(*game, key(plat::EventType::KeyDown, 'W', 0x11));
    plat::Event ch;
    ch.type = plat::EventType::Char;
    ch.ch = 0xE0; // "а"
    window_proc(*game, ch);
    plat::Event wheel;
    wheel.type = plat::EventType::Wheel;
    wheel.wheel = -120;
    // Two wheel notches of -120 add up to -240 within one frame, not replacing each other.
    window_proc(*game, wheel);
    window_proc(*game, wheel);
    plat::Event click;
    click.type = plat::EventType::ButtonDown;
    click.x = 10, click.y = 20;
    window_proc(*game, click);
    EXPECT_EQ(game->input.key_down['W'], 1);
    EXPECT_EQ(game->input.chars[0], 0xE0);
    EXPECT_EQ(game->input.wheel, -240);
    EXPECT_TRUE(game->input.left_clicked && game->input.left_held);
    EXPECT_EQ(game->input.mouse_y, 20);

    // Losing the foreground releases held keys, so the player does not keep walking.
    plat::Event deactivate;
    deactivate.type = plat::EventType::Activate;
    deactivate.active = false;
    window_proc(*game, deactivate);
    EXPECT_EQ(game->input.key_down['W'], 0);
    EXPECT_TRUE(game->app.deactivated);

    // The screenshot request comes from the key-up of the capture key, and that key does not stop
    // the game.
    window_proc(*game, key(plat::EventType::KeyUp, vk::Snapshot, 0x37));
    EXPECT_TRUE(game->input.screenshot_requested);
    EXPECT_TRUE(game->app.running);
    window_proc(*game, key(plat::EventType::KeyDown, vk::F4, 0x3E, true)); // Alt+F4
    EXPECT_FALSE(game->app.running);
}

TEST(WindowProc, ResizeIgnoresEmptySizes) {
    auto game = std::make_unique<GameState>();
    plat::Event size;
    size.type = plat::EventType::Size;
    size.width = 0, size.height = 300;
    // A size with zero width is ignored and the default width of 800 stays; a valid size replaces
    // both dimensions.
    window_proc(*game, size);
    EXPECT_EQ(game->app.width, 800);
    size.width = 1024, size.height = 700;
    window_proc(*game, size);
    EXPECT_EQ(game->app.width, 1024);
    EXPECT_EQ(game->app.height, 700);
}

// With the fake clock, exactly 1000 ms after deactivation is not yet enough, and 1001 ms is.
// capture_tool_in_front recognises a capture tool by either its window class or its executable
// path, and rejects an ordinary editor.
TEST(WindowProc, DeactivationIsHandledAfterASecondUnlessACaptureToolIsInFront) {
    uint32_t now = 5000;
    plat::set_fake_clock(&now);
    auto game = std::make_unique<GameState>();
    plat::Event deactivate;
    deactivate.type = plat::EventType::Activate;
    window_proc(*game, deactivate);
    now += 1000;
    handle_deactivation(*game);
    EXPECT_FALSE(game->app.deactivation_handled);
    now += 1;
    handle_deactivation(*game);
    EXPECT_TRUE(game->app.deactivation_handled);
    plat::set_fake_clock(nullptr);

    EXPECT_TRUE(capture_tool_in_front("Microsoft-Windows-SnipperToolbar", ""));
    EXPECT_TRUE(capture_tool_in_front("", "C:\\Program Files\\ShareX\\ShareX.exe"));
    EXPECT_FALSE(capture_tool_in_front("Notepad", "C:\\Windows\\notepad.exe"));
}

} // namespace
