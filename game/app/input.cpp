/*
 * Keeps the per-frame keyboard record: key-down messages are queued as events under a repeat rule
 * and marked as held. Key codes can be mapped to their place on the keyboard, and the frame's
 * events, characters, clicks and wheel are cleared at the end of each frame. Held keys survive
 * input_end_frame and are cleared only by key-up or input_release_all_keys.
 */
#include "game/app/input.h"

#include "common/keys.h"

#include <algorithm>

bool key_pressed(const InputState& input, int code) {
    // Only the first key_event_count entries count, so stale entries from earlier frames are never
    // matched.
    const auto end = input.key_events.begin() + input.key_event_count;
    return std::find(input.key_events.begin(), end, code) != end;
}

void push_key_event(InputState& input, int code) {
    // When the 32 slots are full, further presses in the same frame are dropped.
    if (input.key_event_count < static_cast<int>(input.key_events.size()))
        input.key_events[static_cast<size_t>(input.key_event_count++)] = code;
}

void push_char(InputState& input, int ch) {
    if (input.char_count < static_cast<int>(input.chars.size()))
        input.chars[static_cast<size_t>(input.char_count++)] = static_cast<uint8_t>(ch);
}

bool key_repeats(int code) {
    switch (code) {
        case vk::Back:
        case vk::Prior:
        case vk::Next:
        case vk::Left:
        case vk::Up:
        case vk::Right:
        case vk::Down:
        case vk::Delete:
            return true;
        default:
            return false;
    }
}

void input_key_down(InputState& input, int code, bool repeat) {
    // Codes outside 0–255 would index past key_down, so they are ignored entirely.
    if (code < 0 || code > 255) return;
    // The key is marked held on every message, even a repeat that is not queued.
    if (!repeat || key_repeats(code)) push_key_event(input, code);
    input.key_down[static_cast<size_t>(code)] = 1;
}

void input_key_up(InputState& input, int code) {
    if (code < 0 || code > 255) return;
    input.key_down[static_cast<size_t>(code)] = 0;
}

int translate_key(int code, int scan, bool extended) {
    // Extended keys (the cursor block) and the numeric keypad range keep their own codes.
    if (extended || (code >= vk::Numpad0 && code <= vk::Divide)) return code;
    // Scan codes 0x02–0x0A give '1'–'9', and 0x0B gives '0'.
    if (scan >= 0x02 && scan <= 0x0B) return scan == 0x0B ? '0' : '1' + (scan - 0x02);
    static constexpr char kTop[] = "QWERTYUIOP", kMiddle[] = "ASDFGHJKL", kBottom[] = "ZXCVBNM";
    // For example, scan 0x11 gives kTop[1] = 'W', whatever the layout reports.
    if (scan >= 0x10 && scan <= 0x19) return kTop[scan - 0x10];
    if (scan >= 0x1E && scan <= 0x26) return kMiddle[scan - 0x1E];
    if (scan >= 0x2C && scan <= 0x32) return kBottom[scan - 0x2C];
    return code;
}

void input_end_frame(InputState& input) {
    input.key_event_count = 0;
    input.char_count = 0;
    // Held buttons and the mouse position are kept; only single-frame events are cleared.
    input.left_clicked = input.right_clicked = input.middle_clicked = false;
    input.wheel = 0;
}

void input_release_all_keys(InputState& input) {
    // Clears only the held state; keys already queued this frame stay in the queue.
    input.key_down.fill(0);
}
