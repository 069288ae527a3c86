// The computer's input at the desk: the window's pointer taken through the monitor glass, the
// clicks, wheel notches, keys and typed characters of the frame.
#include "game/pc/pc.h"

#include "common/keys.h"
#include "game/game_state.h"

namespace {

// Raw wheel units per notch; any part of a notch not yet used carries over in pc.wheel_rest.
constexpr int kWheelNotch = 120;

void read_input(GameState& game, bool interactive) {
    PcState& pc = game.pc;
    const InputState& in = game.input;
    PcInput& out = pc.ui.in;
    // Each frame starts from an empty PcInput, so presses, typed characters and clicks from the
    // last frame are not kept.
    out = PcInput{};
    out.time = game.world.running_time;
    pc_glass_to_screen(pc_monitor_rect(game.app.width, game.app.height), static_cast<float>(in.mouse_x),
                       static_cast<float>(in.mouse_y), out.x, out.y);
    out.left_held = in.left_held;
    out.right_held = in.right_held;
    out.middle_held = in.middle_held;
    out.shift = in.key_down[vk::Shift] != 0;
    out.ctrl = in.key_down[vk::Control] != 0;
    // Each key event marks its code's low byte in the pressed table; repeated events for one key
    // just set the same flag again.
    for (int i = 0; i < in.key_event_count; ++i)
        out.pressed[static_cast<uint8_t>(in.key_events[static_cast<size_t>(i)])] = true;
    // Characters beyond the capacity of the typed buffer are dropped for this frame.
    for (int i = 0; i < in.char_count && out.typed_count < static_cast<int>(out.typed.size()); ++i)
        out.typed[static_cast<size_t>(out.typed_count++)] =
            static_cast<char>(in.chars[static_cast<size_t>(i)]);
    pc.wheel_rest += in.wheel;
    // Integer division truncates toward zero, so the leftover keeps its sign: wheel 300 gives 2
    // notches and rest 60, and a later -30 leaves rest 30 and 0 notches.
    out.wheel = pc.wheel_rest / kWheelNotch;
    pc.wheel_rest -= out.wheel * kWheelNotch;
    // Held buttons are always copied, but clicks are passed on only when the desktop is running.
    if (interactive) {
        out.left_click = in.left_clicked;
        out.right_click = in.right_clicked;
    }
}

} // namespace

void pc_frame_at_desk(GameState& game) {
    PcState& pc = game.pc;
    // Cleared every frame so that pc_escape_used reports only what this frame set.
    pc.escape_used = false;
    const bool desktop = pc.power == PcOn;
    // Input is read even when the computer is off, but then clicks are withheld.
    read_input(game, desktop);
    pc_begin_frame(pc.ui);
    if (!desktop) return;
    const int request = shell_keys(game);
    // Only a nonzero request from the shell keys reaches the power handling.
    if (request != 0) pc_power_request(game, request);
}

bool pc_escape_used(const GameState& game) {
    return game.pc.escape_used;
}
