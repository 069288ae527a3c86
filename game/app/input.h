// The per-frame keyboard and mouse record, filled from the window's messages.
#pragma once

#include <array>
#include <cstdint>

struct InputState {
    std::array<uint8_t, 256> key_down{}; // 1 while held, by virtual-key code
    std::array<int, 32> key_events{};    // keys pressed this frame
    int key_event_count = 0;
    std::array<uint8_t, 128> chars{}; // CP1251 characters typed this frame
    int char_count = 0;
    int mouse_x = 0, mouse_y = 0;
    bool left_held = false, right_held = false, middle_held = false;
    bool left_clicked = false, right_clicked = false, middle_clicked = false;
    int wheel = 0; // multiples of 120, positive away from the user
    bool screenshot_requested = false;
};

bool key_pressed(const InputState& input, int vk);
void push_key_event(InputState& input, int vk);
void push_char(InputState& input, int ch);
// Auto-repeat enters the event queue only for keys that act again while held (editing and scrolling).
bool key_repeats(int vk);
// A key-down message: queues the key per the repeat rule and marks it held.
void input_key_down(InputState& input, int vk, bool repeat);
void input_key_up(InputState& input, int vk);
// Movement and action keys go by their place on the keyboard, whatever the layout.
int translate_key(int vk, int scan, bool extended);
// End of frame: this frame's keys, characters, clicks and wheel are forgotten.
void input_end_frame(InputState& input);
void input_release_all_keys(InputState& input);
