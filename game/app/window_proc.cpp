/*
 * Feeds platform window events into the game's input record and window state, and decides when
 * losing the foreground should pause the game. window_proc handles each event as it arrives. An
 * Activate event goes through on_activation, which records when the foreground was lost and clears
 * the handled flag. handle_deactivation acts on that state later, at most once per deactivation,
 * and the next activation reapplies the display mode it gave up. capture_tool_in_front lets that
 * handling wait while a screen-capture tool is in front.
 */
#include "game/app/window_proc.h"

#include "common/keys.h"
#include "common/text.h"
#include "game/app/menus.h"
#include "game/game_state.h"

namespace {

void on_activation(GameState& game, bool active) {
    AppState& app = game.app;
    if (!active) {
        // Only the first of a run of deactivate events stamps the time, so repeats do not restart
        // the one-second wait in handle_deactivation.
        if (!app.deactivated) {
            app.deactivated = true;
            app.deactivated_at = plat::ticks_ms();
        }
        app.deactivation_handled = false;
    } else {
        app.deactivated = false;
        // Full screen is set up again only when handle_deactivation actually ran for this
        // deactivation, the case where it may have given the desktop back.
        if (app.deactivation_handled && app.full_screen) apply_display_mode(app);
        app.deactivation_handled = false;
    }
    // Every key is released on both gaining and losing the foreground, so no key stays held from
    // before the switch.
    input_release_all_keys(game.input);
}

} // namespace

void window_proc(GameState& game, const plat::Event& e) {
    InputState& input = game.input;
    AppState& app = game.app;
    switch (e.type) {
        case plat::EventType::KeyDown: {
            const int code = translate_key(e.vk, e.scan, e.extended);
            // Codes above 255 are dropped before they reach the input record.
            if (code > 255) break;
            input_key_down(input, code, e.repeat);
            // A system-key F4 ends the game.
            if (e.system && code == vk::F4) app.running = false;
            break;
        }
        case plat::EventType::KeyUp:
            if (e.vk == vk::Snapshot) input.screenshot_requested = true;
            input_key_up(input, translate_key(e.vk, e.scan, e.extended));
            break;
        case plat::EventType::Char:
            push_char(input, e.ch);
            break;
        case plat::EventType::MouseMove:
            input.mouse_x = e.x;
            input.mouse_y = e.y;
            break;
        case plat::EventType::ButtonDown:
            if (e.button == plat::MouseButton::Left) {
                input.left_clicked = true;
                input.mouse_x = e.x;
                input.mouse_y = e.y;
                input.left_held = true;
                // Capture is taken on a left press and dropped on a left release; only the left
                // button also moves the stored mouse position.
                plat::mouse_capture(true);
            } else if (e.button == plat::MouseButton::Right) {
                input.right_clicked = true;
                input.right_held = true;
            } else {
                input.middle_clicked = true;
                input.middle_held = true;
            }
            break;
        case plat::EventType::ButtonUp:
            if (e.button == plat::MouseButton::Left) {
                input.left_held = false;
                plat::mouse_capture(false);
            } else if (e.button == plat::MouseButton::Right) {
                input.right_held = false;
            } else {
                input.middle_held = false;
            }
            break;
        case plat::EventType::Wheel:
            input.wheel += e.wheel;
            break;
        case plat::EventType::Size:
            // Zero sizes leave the last real width and height in place.
            if (e.width > 0 && e.height > 0) {
                app.width = e.width;
                app.height = e.height;
            }
            break;
        case plat::EventType::Close:
        case plat::EventType::Quit:
            app.running = false;
            break;
        case plat::EventType::Activate:
            on_activation(game, e.active);
            break;
    }
}

// Both strings are lowercased first, so matching ignores case; any listed substring in the window
// class or in the process path counts as a capture tool.
bool capture_tool_in_front(const std::string& window_class, const std::string& process_path) {
    const std::string cls = text::lower_1251(window_class);
    for (const char* name : {"snip", "screenclip", "capture"})
        if (cls.find(name) != std::string::npos) return true;
    const std::string path = text::lower_1251(process_path);
    for (const char* name : {"snip", "screenclip", "screensketch", "sharex", "lightshot", "greenshot",
                             "snagit", "screenshot", "joxi", "monosnap"})
        if (path.find(name) != std::string::npos) return true;
    return false;
}

void handle_deactivation(GameState& game) {
    AppState& app = game.app;
    // Runs only between a deactivation and its handling; once handled it does nothing until
    // on_activation clears the flag at the next deactivation.
    if (!app.deactivated || app.deactivation_handled) return;
    const bool minimised = plat::window_is_minimised();
    if (!minimised) {
        // Unless minimised, the game waits more than 1000 ms: deactivated at 5000 ms, a call at
        // 5900 returns and one at 6001 goes on. A capture tool in front defers the handling to a
        // later call rather than cancelling it.
        if (plat::ticks_ms() - app.deactivated_at <= 1000) return;
        if (capture_tool_in_front(plat::foreground_window_class(), plat::foreground_process_path())) return;
    }
    app.deactivation_handled = true;
    const SceneId scene = game.world.scene;
    // Only these three scenes open the pause menu; the handled flag is set either way.
    if (scene == SceneAirport || scene == SceneHome || scene == SceneTown) open_pause_menu(game);
    // A minimised window keeps its display mode; otherwise full screen hands back the desktop and
    // minimises the window.
    if (app.full_screen && !minimised) {
        plat::display_restore_desktop();
        plat::window_minimise();
    }
}
