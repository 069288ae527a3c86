/*
 * Draws each frame's picture by scene. Once the player has sat at the computer long enough, the
 * computer screen takes the whole frame. Otherwise draw_world draws the 3D world and calls
 * begin_2d, then the scene's own overlays and the common overlays are drawn on top. draw_world
 * must come before the overlay functions, since each of its branches ends in begin_2d. Within each
 * overlay function, the call order sets the drawing order.
 */
#include "game/app/frame.h"

#include "common/keys.h"
#include "game/app/help.h"
#include "game/app/menus.h"
#include "game/app/update_offer.h"
#include "game/game_state.h"
#include "game/life/life_overlays.h"
#include "game/net/doorbell.h"
#include "game/net/link.h"
#include "game/net/passport.h"
#include "game/net/players.h"
#include "game/pc/pc.h"
#include "game/render/gl_state.h"
#include "game/render/text.h"
#include "game/world/airport.h"
#include "game/world/flat.h"

#include <GL/gl.h>

namespace {

constexpr float kComputerDelay = 0.35f; // seconds after sitting down before the screen takes over

// Relies on the airport scenes coming first in SceneId, up to ScenePassportStamp; any scene
// numbered before it counts as an airport scene.
bool in_airport_scenes(SceneId scene) {
    return scene <= ScenePassportStamp;
}

void draw_menus(GameState& game) {
    if (pause_menu_open(game) || settings_screen_open(game)) draw_pause_and_settings(game);
}

void draw_fps_counter(GameState& game) {
    const AppState& app = game.app;
    std::string label = std::to_string(app.fps) + " fps";
    // Running without a driver takes precedence over the safe-level label.
    if (app.driverless)
        label += ", без драйвера";
    else if (app.safe_level > 0)
        label += ", безопасный";
    const Font& font = game.fonts.small;
    const int w = text_width(font, label) + 12, h = 18;
    const int x = app.width - 6 - w;
    // The panel is asked for 6 px from the top, and place_panel returns the row actually used.
    const int y = place_panel(game.render, x, 6, w, h, 1);
    fill_rect(x, y, w, h, 0xB0000000);
    draw_text_vcentered(font, x + 6, y, h, label, 0x80FF80);
}

// Still to come with the money of the life simulation.
void draw_money_panel(GameState&) {}

} // namespace

// Returns true when it has drawn the frame. It returns false outside home and town, when the
// player is not at the computer, or during the first 0.35 s at the computer.
bool draw_computer_frame(GameState& game) {
    const SceneId scene = game.world.scene;
    if (!player_at_computer(game) || (scene != SceneHome && scene != SceneTown) ||
        seconds_at_computer(game) < kComputerDelay)
        return false;
    pc_draw_at_desk(game);
    draw_link_banner(game);
    draw_menus(game);
    return true;
}

void draw_world(GameState& game) {
    const SceneId scene = game.world.scene;
    if (in_airport_scenes(scene)) {
        // Passes whether the scene is past SceneAirport, which covers the passport scenes.
        draw_airport(game, scene > SceneAirport);
        begin_2d(game);
        if (scene == SceneTitle)
            draw_title_screen(game);
        else
            draw_name_plates(game);
    } else if (scene == SceneHome) {
        draw_flat(game);
        begin_2d(game);
    } else if (scene == SceneTown) {
        draw_town_place(game);
        begin_2d(game);
    } else {
        // Every other scene is cleared to black before the 2D pass.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        begin_2d(game);
    }
}

void draw_scene_overlays(GameState& game) {
    switch (game.world.scene) {
        case SceneAirport:
            draw_airport_overlay(game);
            break;
        case ScenePassportWindow:
        case SceneArrivalForm:
        case ScenePassportLogin:
        case ScenePassportStamp:
            // The chat lines are shown only at the passport window, under the passport scene.
            if (game.world.scene == ScenePassportWindow) draw_chat_lines(game);
            draw_passport_scene(game);
            break;
        case SceneConnecting:
            draw_connecting_screen(game);
            break;
        case SceneHome:
            // Name plates are hidden while the player is at the computer or at the kiosk window.
            if (!player_at_computer(game) && !at_kiosk_window(game)) draw_name_plates(game);
            draw_flat_top_bar(game); // before the chat, which then goes below it
            draw_chat_lines(game);
            draw_flat_overlay(game);
            draw_chat_input(game);
            break;
        case SceneTown:
            draw_chat_lines(game);
            draw_money_panel(game);
            draw_town_overlay(game);
            draw_name_plates(game);
            draw_chat_input(game);
            break;
        default:
            break;
    }
}

void draw_common_overlays(GameState& game) {
    const SceneId scene = game.world.scene;
    const bool home = scene == SceneHome, town = scene == SceneTown;
    const bool menus = pause_menu_open(game) || settings_screen_open(game);
    if (scene == SceneAirport) draw_chat_input(game);
    // Shown at the airport, in town, and at home away from the computer, but never while a menu is
    // open. Whether Tab is held is passed to draw_online_panel.
    if ((scene == SceneAirport || town || (home && !player_at_computer(game))) && !menus)
        draw_online_panel(game, game.input.key_down[vk::Tab] != 0);
    if (home || town) {
        draw_clock_and_diary(game);
        draw_newspaper(game);
        draw_backpack_hint(game, !menus);
    }
    // Help and tips are left out while an update offer is waiting.
    if ((scene == SceneTitle || scene == SceneAirport || home || town) && !update_offer_pending(game))
        draw_help_and_tips(game);
    if (town && game.world.place <= PlaceStreet) draw_errand_guide(game);
    if (scene != SceneTitle && scene != SceneConnecting) draw_link_banner(game);
    if (home) draw_doorbell_notice(game);
    // The menus come after the scene panels, and the update offer and the fps counter come after
    // the menus.
    draw_menus(game);
    if (update_offer_pending(game)) draw_update_offer(game);
    if (game.app.show_fps) draw_fps_counter(game);
}

void draw_screenshot_notice(GameState& game) {
    const Font& font = game.fonts.bold;
    // The notice box is 24 px wider than its text and centred horizontally.
    const int w = text_width(font, game.app.notice) + 24, h = 24;
    const int x = (game.app.width - w) / 2;
    const int y = place_panel(game.render, x, 10, w, h, 1);
    fill_rect(x, y, w, h, 0xE0141C28);
    frame_rect(x, y, w, h, 0xC8A050);
    draw_text_vcentered(font, x + 12, y, h, game.app.notice, 0xF0F0F0);
}
