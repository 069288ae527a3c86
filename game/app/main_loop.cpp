/*
 * Drives the game frame by frame: run_main_loop calls run_frame until it returns false. Each frame
 * drains window events, updates the simulation with a clamped time step, draws, swaps buffers and
 * sleeps to hold a target period. A minimised window takes a shorter path that still updates and
 * pumps sound but draws nothing. LoopClock carries tick stamps between the steps of one frame, and
 * keeps the outdoor check time across frames. AppState holds the frame counters, the timing
 * statistics and the previous frame's start, which the next time step is measured from.
 */
#include "game/app/main_loop.h"

#include "game/app/diagnostics.h"
#include "game/app/frame.h"
#include "game/app/help.h"
#include "game/app/menus.h"
#include "game/app/screenshot.h"
#include "game/app/settings.h"
#include "game/app/window_proc.h"
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/life/life_overlays.h"
#include "game/net/link.h"
#include "game/net/passport.h"
#include "game/net/players.h"
#include "game/render/random.h"
#include "game/world/flat.h"

namespace {

// Upper bound on one time step in seconds, so a 2 s stall advances the simulation by only 0.1 s.
constexpr float kMaxDt = 0.1f;
// Startup counts as successful once the frame counter exceeds this, that is on the 121st frame.
constexpr int kFramesToRunning = 120;
// How long the screenshot notice stays drawn after notice_time.
constexpr uint32_t kNoticeMs = 3500;
constexpr uint32_t kOutdoorCheckMs = 3000;

// frame_start and before_swap are stamps within one frame; last_outdoor_check lives across frames.
struct LoopClock {
    uint32_t frame_start = 0;
    uint32_t before_swap = 0;
    uint32_t last_outdoor_check = 0;
};

// Unsigned subtraction keeps the difference right across a wrap of the millisecond counter; for
// example, 250 ms becomes 0.25 s, clamped to 0.1.
float frame_dt(GameState& game, uint32_t now) {
    const float dt = static_cast<float>(now - game.app.frame_started) / 1000.0f;
    return dt > kMaxDt ? kMaxDt : dt;
}

void announce_presence_at_pc(GameState& game) {
    const int at_pc = game.world.scene == SceneHome && player_at_computer(game) ? 1 : 0;
    // The remembered value changes only after a send, so a change made while the link is down is
    // sent once it connects.
    if (at_pc == game.app.last_announced_at_pc || link_state(game) != LinkConnected) return;
    send_message(game, {"ACT", at_pc ? "pc" : "-"});
    game.app.last_announced_at_pc = at_pc;
}

void note_startup_success(GameState& game) {
    // The stage check makes the promotion and the video confirmation happen only once.
    if (game.app.startup_stage >= StageRunning || game.app.frames <= kFramesToRunning) return;
    game.app.startup_stage = StageRunning;
    safe_video_confirmed(game.app);
}

void drain_messages(GameState& game) {
    plat::Event event;
    while (plat::poll_event(event)) window_proc(game, event);
}

// Clears only this frame's edges (key events, typed characters, clicks); held state stays.
void clear_frame_input(InputState& input) {
    input.key_event_count = 0;
    input.char_count = 0;
    input.left_clicked = input.right_clicked = input.middle_clicked = false;
}

// A minimised game keeps its simulation going slowly and draws nothing.
void minimised_frame(GameState& game) {
    handle_deactivation(game);
    // The 50 ms sleep keeps a minimised game from spinning; each step still advances by at most
    // kMaxDt.
    plat::sleep_ms(50);
    const uint32_t now = plat::ticks_ms();
    const float dt = frame_dt(game, now);
    // Input is cleared before the update so events drained while minimised never reach the
    // simulation, and cleared again so nothing carries into the next drawn frame.
    clear_frame_input(game.input);
    game_update(game, dt);
    sound_pump(game);
    clear_frame_input(game.input);
    // Stamping the start here keeps the next time step measured from this frame.
    game.app.frame_started = now;
}

void direct_demo(GameState& game, float dt) {
    AppState& app = game.app;
    // Mode 1 runs only the airport tour; otherwise each active tour steps.
    if (app.demo.mode == 1) {
        airport_tour_step(game, dt);
        return;
    }
    if (app.demo.tour == DemoTour::Home) home_tour_step(game, dt);
    if (app.demo.tour == DemoTour::Errand) errand_tour_step(game, dt);
    if (app.demo.tour == DemoTour::Computer) computer_tour_step(game, dt);
    // From mode 2 up and outside home, a timer moves the title screen to connecting after 3 s and
    // resets to 0; while connecting, one loading screenshot is taken between 3 and 3.5 s, and
    // jumping to 4 stops a repeat.
    if (app.demo.mode < 2 || game.world.scene == SceneHome) return;
    app.demo_timer += dt;
    if (game.world.scene == SceneTitle && app.demo_timer > 3) {
        start_connecting(game);
        app.demo_timer = 0;
    } else if (game.world.scene == SceneConnecting && app.demo_timer > 3 && app.demo_timer < 3.5f) {
        demo_screenshot(game, "shot40_loading.bmp");
        app.demo_timer = 4;
    }
}

bool cursor_hidden(const GameState& game) {
    const SceneId scene = game.world.scene;
    // The cursor hides only with mouse look on in the airport, home or town, and only when nothing
    // on screen needs the pointer.
    if (!game.app.mouse_look) return false;
    if (scene != SceneAirport && scene != SceneHome && scene != SceneTown) return false;
    if (pause_menu_open(game) || settings_screen_open(game) || link_notice_showing(game)) return false;
    if (help_open(game) || backpack_panel_blocking(game)) return false;
    if (scene == SceneHome && flat_activity_uses_mouse(game)) return false;
    if (scene == SceneTown && place_wants_cursor(game)) return false;
    return true;
}

void update_cursor(GameState& game) {
    const bool visible = !cursor_hidden(game);
    // The platform call is made only when visibility changes.
    if (visible == game.app.cursor_visible) return;
    game.app.cursor_visible = visible;
    plat::cursor_show(visible);
}

void refresh_outdoor(GameState& game, LoopClock& clock) {
    const SceneId scene = game.world.scene;
    if (scene != SceneHome && scene != SceneTown) return;
    const uint32_t now = plat::ticks_ms();
    // Throttled to once every kOutdoorCheckMs, and only in home and town.
    if (now - clock.last_outdoor_check < kOutdoorCheckMs) return;
    clock.last_outdoor_check = now;
    refresh_outdoor_look(game);
}

void shake_camera(GameState& game) {
    const float phase = stamp_phase(game);
    // Between phases 0.6 and 0.85 of the passport stamp, the camera gets a new random offset each
    // frame; everywhere else, shake is reset to zero.
    const bool shaking = game.world.scene == ScenePassportStamp && phase > 0.6f && phase < 0.85f;
    game.world.camera_shake = shaking ? (random_unit() - 0.5f) * 0.06f : 0.0f;
}

void keep_location(GameState& game) {
    const int needed = location_needed(game);
    // The last argument is false only while connecting.
    if (needed != game.world.location) build_location(game, needed, game.world.scene != SceneConnecting);
}

void count_fps(AppState& app) {
    ++app.frames_this_second;
    const uint32_t now = plat::ticks_ms();
    // fps holds the frame count of the last completed interval of at least 1000 ms.
    if (now - app.second_started >= 1000) {
        app.fps = app.frames_this_second;
        app.frames_this_second = 0;
        app.second_started = now;
    }
}

LocationStats* current_stats(GameState& game) {
    const int location = game.world.location;
    // Locations 1 to 6 index the stats array directly; connecting and any other value give null,
    // so no stats are kept.
    if (game.world.scene == SceneConnecting || location < 1 || location > 6) return nullptr;
    return &game.app.location_stats[static_cast<size_t>(location)];
}

void swap_and_account(GameState& game, LoopClock& clock, uint32_t interval) {
    // before_swap is also kept in the clock for the demo work total in run_frame.
    const uint32_t before_swap = clock.before_swap = plat::ticks_ms();
    plat::gl_swap();
    const uint32_t after_swap = plat::ticks_ms();
    if (LocationStats* stats = current_stats(game)) {
        ++stats->frames;
        stats->vertices += game.app.frame_vertices;
        // Intervals of 1000 ms or more are left out so that one stall does not swamp the average.
        if (interval < 1000) stats->interval_ms += interval;
        stats->work_ms += before_swap - clock.frame_start;
        stats->swap_ms += after_swap - before_swap;
    }
}

// Sleeps off the rest of the period: 16 ms normally, 15 in a demo, 50 in the background. For
// example, 10 ms of foreground work sleeps 6 ms, and work past the period sleeps not at all.
void pace_frame(GameState& game, const LoopClock& clock) {
    const uint32_t elapsed = plat::ticks_ms() - clock.frame_start;
    uint32_t period = 16;
    if (game.app.demo.mode != 0)
        period = 15;
    else if (!plat::window_is_foreground())
        period = 50;
    if (elapsed < period) plat::sleep_ms(static_cast<int>(period - elapsed));
}

// One pass of the loop; false when the game is to end.
bool run_frame(GameState& game, LoopClock& clock) {
    AppState& app = game.app;
    ++app.frames;
    announce_presence_at_pc(game);
    note_startup_success(game);
    drain_messages(game);
    // Events drained above can clear running; the loop then ends before anything is drawn.
    if (!app.running) return false;
    if (plat::window_is_minimised()) {
        minimised_frame(game);
        return true;
    }
    const uint32_t now = plat::ticks_ms();
    clock.frame_start = now;
    // The interval is measured before frame_started is updated, so it spans from the previous
    // frame's start, including its pacing sleep.
    const uint32_t interval = now - app.frame_started;
    const float dt = frame_dt(game, now);
    direct_demo(game, dt);
    update_cursor(game);
    // Reset before the update and the draws so it holds this frame's total at the swap.
    app.frame_vertices = 0;
    game_update(game, dt);
    refresh_outdoor(game, clock);
    shake_camera(game);
    reset_layout_hints(game);
    clear_panels(game.render);
    keep_location(game);

    // When the computer frame is drawn, the world and its overlays are skipped.
    if (!draw_computer_frame(game)) {
        draw_world(game);
        draw_scene_overlays(game);
        draw_common_overlays(game);
    }
    count_fps(app);
    handle_deactivation(game);
    if (game.input.screenshot_requested) take_screenshot(game);
    if (!app.notice.empty() && plat::ticks_ms() - app.notice_time < kNoticeMs) draw_screenshot_notice(game);
    swap_and_account(game, clock, interval);
    sound_pump(game);
    // Measured before pacing, so whole_ms excludes the sleep.
    const uint32_t whole = plat::ticks_ms() - clock.frame_start;
    if (LocationStats* stats = current_stats(game)) stats->whole_ms += whole;
    ++app.demo_frames;
    app.demo_whole_ms += whole;
    app.demo_work_ms += clock.before_swap - clock.frame_start;
    app.demo_vertices += app.frame_vertices;
    input_end_frame(game.input);
    pace_frame(game, clock);
    // This frame's start, not the time after sleeping, so the next time step includes the sleep.
    app.frame_started = clock.frame_start;
    return true;
}

} // namespace

void run_main_loop(GameState& game) {
    LoopClock clock;
    // Starting from now makes the first outdoor refresh wait the full interval.
    clock.last_outdoor_check = plat::ticks_ms();
    while (run_frame(game, clock)) {}
}
