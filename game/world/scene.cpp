/*
 * Runs the per-frame game update and the moves between scenes. game_update advances the clocks and
 * services the link, dial-up and players every frame. It then lets an open menu, then the help,
 * take the frame before the zoom and the current scene's own update run. The enter_* functions and
 * start_connecting reset scene_time through enter_scene, stop the sounds and tell the server the
 * new room. location_needed maps the scene, or the town place, to the location whose geometry
 * build_location builds, behind a loading screen when asked. The connecting scene moves on to the
 * flat by itself after seven seconds.
 */
#include "game/world/scene.h"

#include "common/keys.h"
#include "game/app/diagnostics.h"
#include "game/app/help.h"
#include "game/app/menus.h"
#include "game/app/settings.h"
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/net/dispatch.h"
#include "game/net/link.h"
#include "game/net/passport.h"
#include "game/net/players.h"
#include "game/pc/pc.h"
#include "game/render/gl_state.h"
#include "game/render/text.h"
#include "game/world/airport.h"
#include "game/world/camera.h"
#include "game/world/flat.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>

namespace {

// Seconds of scene_time the connecting screen lasts before enter_home; it counts from zero because
// start_connecting goes through enter_scene.
constexpr float kConnectingSeconds = 7;
// Indexed by the LocationSet value, so the order must match the enum; index 0, LocationNone, has
// no title, and build_location returns before drawing it.
constexpr const char* kLocationTitles[] = {"",     "Аэропорт Dialgrad", "Квартира",   "Подъезд",
                                           "Двор", "Улица Строителей",  "Школа № 12", "Школьный двор"};

// Every scene change goes through here, so scene_time restarts at zero for timers such as the
// connecting delay.
void enter_scene(GameState& game, SceneId scene) {
    game.world.scene = scene;
    game.world.scene_time = 0;
}

// F3 toggles the fps counter: pressed this frame, or held while the window is in front (once per hold).
void toggle_fps(GameState& game) {
    const bool held = game.input.key_down[vk::F3] != 0 && plat::window_is_foreground();
    const bool pressed = key_pressed(game.input, vk::F3) || (held && !game.world.f3_latch);
    // The latch is stored before the early return, so a key held over many frames counts once. On
    // the frame with the event and the key down, the toggle happens and the latch is set. On the
    // next frame the key is still held with no event, the latch is already set, and nothing
    // happens.
    game.world.f3_latch = held;
    if (!pressed) return;
    game.app.show_fps = !game.app.show_fps;
    save_settings(game.app);
}

// Menus take the frame: Esc closes the open one and nothing else runs.
bool menus_take_frame(GameState& game) {
    // The settings screen is checked before the pause menu, so when both are open Esc reaches only
    // the settings screen.
    if (settings_screen_open(game)) {
        if (key_pressed(game.input, vk::Escape)) settings_escape(game);
        return true;
    }
    if (pause_menu_open(game)) {
        if (key_pressed(game.input, vk::Escape)) game.menus.pause_open = false;
        return true;
    }
    return false;
}

// The help and tips get their update; the first-run help opens by itself where the player walks.
// While the help is open it takes the frame, also the one whose Esc or Enter closes it (a tour runs
// on regardless).
bool help_takes_frame(GameState& game, float dt) {
    // Taken before the tips update, so a help that closes during this frame still counts as open
    // and that frame is still swallowed.
    const bool was_open = help_open(game);
    tips_update(game, dt);
    const SceneId scene = game.world.scene;
    const bool demo = game.app.demo.mode != 0;
    const bool walking_scene = scene == SceneAirport || scene == SceneHome || scene == SceneTown;
    if (!help_open(game) && walking_scene && !chat_input_open(game) && !demo) offer_first_run_help(game);
    // In demo mode the help never takes the frame, even while it is open, so a tour runs on.
    if ((!help_open(game) && !was_open) || demo) return false;
    // Dropping the frame's key events keeps the Esc or Enter that closed the help from reaching
    // anything else; the test checks that neither the pause menu nor the chat opens.
    game.input.key_event_count = 0;
    return true;
}

// Zoom works only in the three walking scenes, and not while typing, reading help, or when a flat
// activity or a town place needs the mouse that drives the zoom.
bool zoom_possible(const GameState& game) {
    const SceneId scene = game.world.scene;
    if (scene != SceneAirport && scene != SceneTown && scene != SceneHome) return false;
    if (chat_input_open(game) || help_open(game)) return false;
    if (scene == SceneHome && flat_activity_uses_mouse(game)) return false;
    if (scene == SceneTown && place_wants_cursor(game)) return false;
    return true;
}

// While the chat input is open it takes the typed characters; otherwise Enter opens it. True when
// the chat took the frame's keys.
bool chat_takes_keys(GameState& game) {
    // Returns true in both branches, so the caller treats the Enter that opened the chat as used
    // up.
    if (chat_input_open(game)) {
        chat_take_input(game);
        return true;
    }
    if (!key_pressed(game.input, vk::Return)) return false;
    chat_open(game);
    return true;
}

void update_airport_scene(GameState& game, float dt) {
    if (chat_takes_keys(game)) {
        airport_update(game, dt); // only looks around while the input is open
        return;
    }
    // Reached only when the chat did not take the keys, so an Esc typed into the chat never opens
    // the pause menu.
    if (key_pressed(game.input, vk::Escape)) {
        open_pause_menu(game);
        return;
    }
    airport_update(game, dt);
}

// The chat input takes the keys while open; Enter opens it while walking with nothing in view.
void update_home_scene(GameState& game, float dt) {
    // Unlike the airport, the flat gets no update at all while the chat input is open.
    if (chat_input_open(game)) {
        chat_take_input(game);
        return;
    }
    const FlatState& flat = game.flat;
    // A gaze_spot below zero means nothing is in view; with a spot in view, Enter is left to
    // flat_update.
    if (flat.view == ViewWalking && flat.gaze_spot < 0 && key_pressed(game.input, vk::Return)) {
        chat_open(game);
        return;
    }
    // flat_update returning true is the request for the pause menu.
    if (flat_update(game, dt)) open_pause_menu(game);
}

void update_connecting(GameState& game) {
    // game_update has already added this frame's dt, so the switch happens on the first frame at
    // or past seven seconds.
    if (game.world.scene_time < kConnectingSeconds) return;
    stop_all_sounds();
    enter_home(game);
}

// Draws one finished frame and swaps it at once, so it stays on screen while the caller builds the
// location. The 300-pixel bar shows a fixed 0.6 and is centred: with a width of 800 it starts at x
// = 250.
void draw_loading_screen(GameState& game, int location) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin_2d(game);
    const int half = game.app.height / 2;
    draw_text_centered(game, game.fonts.large, half - 30, game.fonts.large.line_height, game.app.width,
                       kLocationTitles[location], 0xFFFFFF);
    const int bar_x = (game.app.width - 300) / 2;
    pc_progress(pc_window_ui(game), bar_x, half + 10, 300, 18, 0.6f);
    draw_text(game.fonts.small, bar_x, half + 34, "Загрузка...", 0xA0A0A0);
    plat::gl_swap();
}

} // namespace

// The connecting scene already needs the flat, so the flat can be built while the connecting
// screen shows. A town place outside the inner switch falls back to the stairwell. Every other
// scene, title and passport ones included, needs the airport.
int location_needed(const GameState& game) {
    switch (game.world.scene) {
        case SceneConnecting:
        case SceneHome:
            return LocationFlat;
        case SceneTown:
            switch (game.world.place) {
                case PlaceStairwell:
                    return LocationStairwell;
                case PlaceYard:
                    return LocationYard;
                case PlaceStreet:
                    return LocationStreet;
                case PlaceSchool:
                    return LocationSchool;
                case PlaceSchoolYard:
                    return LocationSchoolYard;
                case PlaceGuestFlat:
                    return LocationFlat;
            }
            return LocationStairwell;
        default:
            return LocationAirport;
    }
}

// The clocks and services run before the menu and help checks, so time, the link and the other
// players keep going while a menu or the help holds the frame.
void game_update(GameState& game, float dt) {
    WorldState& world = game.world;
    world.running_time += dt;
    world.scene_time += dt;
    link_service(game, dt);
    dialup_frame(game, dt);
    players_service(game, dt);
    // left_airport is 0 until enter_home, and enter_title sets it back to 0, so the crowd only
    // moves during those stretches.
    if (world.left_airport == 0) passengers_make_way(game, dt);
    toggle_fps(game);
    if (menus_take_frame(game)) return;
    if (help_takes_frame(game, dt)) return;

    const bool zoom = zoom_possible(game);
    const SceneId scene = world.scene;
    const bool keeps_target = scene == SceneAirport || scene == SceneHome || scene == SceneTown;
    update_zoom(world.zoom, world.zoom_target, game.input, dt, zoom, keeps_target);
    // The tip is offered only once the zoom has gone past 1.3.
    if (zoom && world.zoom > 1.3f)
        offer_tip(game, "zoom", "Приближение",
                  "Колёсико мыши или правая кнопка — приблизить вид, колёсико назад — обычный. Без мыши: "
                  "держать Z или + и -.");

    // The airport keeps ticking through the passport scenes too; only the connecting scene stops
    // it.
    if (world.left_airport == 0 && scene != SceneConnecting) airport_tick(game, dt);
    switch (scene) {
        case SceneAirport:
            update_airport_scene(game, dt);
            break;
        case ScenePassportWindow:
            airport_update(game, dt);
            break;
        case SceneArrivalForm:
        case ScenePassportLogin:
        case ScenePassportStamp:
            passport_update(game, dt);
            break;
        case SceneConnecting:
            update_connecting(game);
            break;
        case SceneHome:
            update_home_scene(game, dt);
            break;
        case SceneTown:
            // At the computer the chat is skipped, but Esc below still opens the pause menu.
            if (!player_at_computer(game) && chat_takes_keys(game)) break; // the computer has the keyboard
            if (key_pressed(game.input, vk::Escape)) open_pause_menu(game);
            break;
        default:
            break;
    }
}

// Does nothing for LocationNone or for the location already built, so repeated calls with the same
// location cost nothing.
void build_location(GameState& game, int location, bool loading_screen) {
    WorldState& world = game.world;
    if (location == LocationNone || location == world.location) return;
    const uint32_t started = plat::ticks_ms();
    if (loading_screen) draw_loading_screen(game, location);
    // The graphics report is written on every real build, before the geometry.
    write_graphics_report(game);
    // The airport stays built for the whole run; the other places are not built yet.
    if (location == LocationAirport) hall_build(game);
    if (location == LocationFlat) flat_build(game);
    // Locations other than the airport and the flat only record themselves, so switching between
    // town places builds no geometry here.
    world.location = location;
    if (game.app.demo.mode != 0) {
        // snprintf truncates anything longer than the 64-byte line. The logged time includes the
        // loading screen and the report.
        char line[64];
        std::snprintf(line, sizeof line, "scene %d built in %d ms\r\n", location,
                      static_cast<int>(plat::ticks_ms() - started));
        diag_log_append(game.app, line);
    }
}

// The flat's outside follows the season of the game calendar; nothing else outdoors is built yet.
void refresh_outdoor_look(GameState& game) {
    // Rebuilds only while the flat is the built location; otherwise the next build_location of the
    // flat builds it with the current look.
    if (game.world.location == LocationFlat) flat_build(game);
}

void enter_title(GameState& game) {
    enter_scene(game, SceneTitle);
    // Clearing left_airport lets the airport crowd and airport_tick run again after a return to
    // the title.
    game.world.left_airport = 0;
    stop_all_sounds();
    set_loop_volume(0, 0.4f);
}

void enter_airport(GameState& game) {
    WorldState& world = game.world;
    enter_scene(game, SceneAirport);
    // Fields in place_player's order: x, z, yaw, pitch. The player starts at z = 18.4 with yaw 0
    // and pitch -0.05.
    game.airport.player = {0, 18.4f, 0, -0.05f};
    world.world_area = 0;
    world.left_airport = 0;
    // JOIN is sent only when connected and not already marked as in the airport room.
    // presence_room becomes 1 either way, so re-entering the airport sends no second JOIN.
    if (link_state(game) == LinkConnected && world.presence_room != 1) {
        clear_players(game);
        send_message(game, {"JOIN", "airport"});
    }
    request_position_update(game);
    world.presence_room = 1;
    stop_all_sounds();
    set_loop_volume(0, 0.6f);
    game.airport.announcement_countdown = 3;
    game.airport.player_moved = false;
}

void place_player(GameState& game, float x, float z, float yaw, float pitch) {
    // Relies on the enum order: Title through PassportStamp are the airport scenes, so the pose is
    // ignored in the connecting, home and town scenes.
    if (game.world.scene <= ScenePassportStamp) game.airport.player = {x, z, yaw, pitch};
}

void start_connecting(GameState& game) {
    enter_scene(game, SceneConnecting);
    stop_all_sounds();
    // Sounds stop first, so only this sound plays over the connecting screen.
    play_sound(46, 0.6f);
}

void enter_home(GameState& game) {
    WorldState& world = game.world;
    // Sounds stop before the scene changes, so the connecting sound ends here.
    stop_all_sounds();
    enter_scene(game, SceneHome);
    flat_enter(game);
    world.world_area = 1;
    // Unlike enter_airport, there is no presence check: JOIN home goes out on every connected
    // entry, and the player list is cleared even when offline.
    if (link_state(game) == LinkConnected) send_message(game, {"JOIN", "home"});
    clear_players(game);
    request_position_update(game);
    world.presence_room = 2;
    world.left_airport = 1;
}

// Always false, so the town check in zoom_possible never blocks the zoom.
bool place_wants_cursor(const GameState&) {
    return false;
}
void draw_town_place(GameState&) {}
void draw_town_overlay(GameState&) {}
