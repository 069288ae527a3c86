// The flat on screen: the rooms, the moving parts, the food in the open fridge, and the overlay
// (prompt, needs, top bar, messages, hints).
#include "game/game_state.h"
#include "game/life/clock.h"
#include "game/life/home.h"
#include "game/net/players.h"
#include "game/render/gl_state.h"
#include "game/render/text.h"
#include "game/world/airport_geometry.h"
#include "game/world/camera.h"
#include "game/world/flat.h"
#include "game/world/flat_spots.h"
#include "game/world/television.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Same texture index as the furniture builder's kPlain, so the modem's boxes use the same plain
// surface as the desk they stand on.
constexpr int kPlainTexture = 42; // the furniture's plain surface

constexpr uint32_t kClearColour = 0x101820;
// Just in front of the set's front panel, which the furniture builder places at x 7.47 spanning y
// 0.57 to 1.03; y 0.79 sits near that panel's middle.
constexpr SpotPoint kTvScreenCentre{7.46f, 0.79f, 0};

// The foods on the fridge's three lower shelves, four to a shelf: all in the fridge view's frame.
SpotPoint food_position(int food) {
    // Food k sits on shelf k / 4 at place k % 4: food 7 lands on shelf 1, place 3, at z 4.7 + 0.45
    // = 5.15. The shelf index must stay inside kFridgeShelfTops, whose heights the fridge's shelf
    // boards also use.
    const int shelf = food / 4, place = food % 4;
    return {4.62f, kFridgeShelfTops[static_cast<size_t>(shelf)], 4.7f + 0.15f * static_cast<float>(place)};
}

uint32_t food_colour(int food) {
    static constexpr uint32_t kColours[] = {0xF4F4F0, 0xE8E8F8, 0xD08080, 0xF0D060, 0x4060C0, 0xF0A0C0,
                                            0x60C040, 0xA06040, 0xC03030, 0xE0A090, 0x40A0E0, 0xE0C090};
    // The table holds twelve colours, so food must be below 12.
    return kColours[food];
}

// Each stocked food is one flat quad in the plane x = p.x, 0.12 high and 0.1 wide along z,
// coloured by food_colour.
void draw_foods(GameState& game) {
    const HomeLife& life = game.life;
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    // Texturing is switched off for these untextured quads and switched back on afterwards for the
    // draws that follow.
    for (int food = 0; food < kFoodCount; ++food) {
        // A count of zero or below leaves the slot empty, though pick_food and the labels still
        // cover that slot.
        if (life.fridge[static_cast<size_t>(food)] <= 0) continue;
        const SpotPoint p = food_position(food);
        set_colour(food_colour(food));
        const float h = 0.12f, r = 0.05f;
        glVertex3f(p.x, p.y, p.z - r);
        glVertex3f(p.x, p.y, p.z + r);
        glVertex3f(p.x, p.y + h, p.z + r);
        glVertex3f(p.x, p.y + h, p.z - r);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

// Wraps project with a 1e9 distance limit, so only project's own checks reject a point; the
// distance it returns is thrown away.
bool to_screen(const GameState& game, SpotPoint p, float& sx, float& sy) {
    float distance = 0;
    return project(game.render, game.app.width, game.app.height, p.x, p.y, p.z, 1e9f, sx, sy, distance);
}

// Resets to -1, then keeps the slot whose anchor is nearest the pointer by squared pixel distance;
// it stays -1 only when no slot projects. Stocked and empty slots compete alike.
void pick_food(GameState& game) {
    FlatState& flat = game.flat;
    flat.fridge_food = -1;
    float best = 1e9f;
    for (int food = 0; food < kFoodCount; ++food) {
        float sx = 0, sy = 0;
        SpotPoint p = food_position(food);
        // 0.06 up is halfway up the 0.12-high food quad.
        p.y += 0.06f;
        if (!to_screen(game, p, sx, sy)) continue;
        const float dx = sx - static_cast<float>(game.input.mouse_x),
                    dy = sy - static_cast<float>(game.input.mouse_y);
        const float d = dx * dx + dy * dy;
        // Strict comparison: on a tie the lower-numbered food wins.
        if (d < best) best = d, flat.fridge_food = food;
    }
}

void draw_food_labels(GameState& game) {
    const Font& font = game.fonts.small;
    for (int food = 0; food < kFoodCount; ++food) {
        float sx = 0, sy = 0;
        SpotPoint p = food_position(food);
        // 0.16 puts the label's anchor above the quad's top at 0.12.
        p.y += 0.16f;
        if (!to_screen(game, p, sx, sy)) continue;
        // Only the food under the pointer is named; the others show their count, so labels never overlap.
        const bool lit = food == game.flat.fridge_food;
        const int count = game.life.fridge[static_cast<size_t>(food)];
        // snprintf cuts a label longer than 79 characters rather than writing past the buffer.
        char label[80];
        if (lit)
            std::snprintf(label, sizeof label, "%s  x%d", kFoods[static_cast<size_t>(food)].name, count);
        else
            std::snprintf(label, sizeof label, "x%d", count);
        // Four pixels of padding each side, and the 16-pixel box ends at the anchor so it sits
        // just above the food. Example: text 40 wide gives w 48 and x = sx - 24.
        const int w = text_width(font, label) + 8;
        const int x = static_cast<int>(sx) - w / 2, y = static_cast<int>(sy) - 16;
        fill_rect(x, y, w, 16, lit ? 0xE0FFE070 : 0xA0000000);
        draw_text(font, x + 4, y + 1, label, lit ? 0x000000 : 0xFFFFFF);
    }
    const char* hint = "Наведи мышь на еду, клик — съесть.   E / Esc — закрыть";
    draw_text_centered(game, font, game.app.height - 40, 20, game.app.width, hint, 0xFFFFFF);
}

// The modem on the desk: its box until it is unpacked and cabled, then the modem with its lamp.
void draw_modem(GameState& game) {
    // Stage 0 or below draws nothing, 1 the unopened box with its lid print, any higher stage the
    // cabled modem with its lamp.
    const int stage = game.life.modem;
    if (stage <= 0) return;
    if (stage == 1) {
        box(game, kPlainTexture, 0.86f, 0.76f, -2.2f, 1.08f, 0.9f, -1.94f, 0xC8A878);
        box(game, kPlainTexture, 0.9f, 0.9f, -2.15f, 1.04f, 0.902f, -2.0f, 0x3050A0); // the lid's print
    } else {
        box(game, kPlainTexture, 0.88f, 0.76f, -2.18f, 1.06f, 0.8f, -1.98f, 0x30343C);
        box(game, kPlainTexture, 1.02f, 0.8f, -2.0f, 1.035f, 0.806f, -1.985f, 0x40FF40);
    }
    // Flushes the batch the boxes went into, so they are submitted before draw_line_wire starts
    // its immediate-mode lines.
    end_batch(game);
}

// The telephone wire from the living room's socket through the corridor to the modem.
void draw_line_wire(GameState& game) {
    // A line stage below 1 means no wire is drawn.
    if (game.life.line < 1) return;
    // Starts at height 0.3 on the living-room wall, drops to 1 cm above the floor, runs along the
    // corridor and ends at y 0.77, just over the desk top at 0.76 beside the modem's x 0.86 to
    // 1.08 footprint.
    static constexpr float kPath[][3] = {{3.0f, 0.3f, -2.44f}, {3.0f, 0.01f, -2.4f},  {2.9f, 0.01f, -2.3f},
                                         {2.9f, 0.01f, 2.45f}, {2.9f, 0.01f, 3.0f},   {1.35f, 0.01f, 3.0f},
                                         {1.35f, 0.01f, 2.0f}, {1.08f, 0.01f, -1.8f}, {1.08f, 0.77f, -1.95f}};
    glDisable(GL_TEXTURE_2D);
    glLineWidth(2);
    set_colour(0xE8E4D8);
    glBegin(GL_LINE_STRIP);
    for (const auto& p : kPath) glVertex3f(p[0], p[1], p[2]);
    glEnd();
    // Puts the width back to 1 so later lines are not drawn 2 pixels wide.
    glLineWidth(1);
    glEnable(GL_TEXTURE_2D);
}

// Draws nothing unless computer_on_desk; the case is a bare quad at z -2.3 and the screen a quad 1
// cm in front of it, inset 4 cm on each side.
void draw_computer(GameState& game) {
    if (!computer_on_desk(game)) return;
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    set_colour(0xD8D0B8); // the monitor's case
    glVertex3f(0.35f, 0.78f, -2.3f);
    glVertex3f(0.85f, 0.78f, -2.3f);
    glVertex3f(0.85f, 1.2f, -2.3f);
    glVertex3f(0.35f, 1.2f, -2.3f);
    glEnd();
    // The screen: the computer's picture while it runs, dark glass when it is off.
    const bool lit = pc_power_state(game) != PcOff;
    float s = 0, t = 0;
    // The screen's texture coordinates run to s and t, as pc_room_texture_extent reports, rather
    // than to 1.
    pc_room_texture_extent(game, s, t);
    // When the computer is off, texturing stays disabled from the case quad, so the screen is only
    // the dark colour.
    if (lit) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture_gl_name(game, kComputerScreenTexture));
        bind_texture_fix();
    }
    set_colour(lit ? 0xFFFFFF : 0x101010);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(0.39f, 0.82f, -2.29f);
    glTexCoord2f(s, 0);
    glVertex3f(0.81f, 0.82f, -2.29f);
    glTexCoord2f(s, t);
    glVertex3f(0.81f, 1.16f, -2.29f);
    glTexCoord2f(0, t);
    glVertex3f(0.39f, 1.16f, -2.29f);
    glEnd();
    // Texturing is left enabled whichever branch ran.
    glEnable(GL_TEXTURE_2D);
}

// Shown until the flat's geometry is built: colour and depth are cleared to black and one centred
// line is drawn in the large font.
void draw_loading(GameState& game) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin_2d(game);
    draw_text_centered(game, game.fonts.large, game.app.height / 2 - 12, 24, game.app.width,
                       "Загрузка квартиры...", 0xFFFFFF);
}

void draw_bottom_hints(GameState& game) {
    const FlatState& flat = game.flat;
    const Font& f = game.fonts.small;
    const int h = game.app.height;
    if (flat.view == ViewWalking) {
        const char* hint = "Мышь с правой кнопкой — смотреть,  WASD — ходить,  E — действие,  Esc — меню";
        // Centred, but never starting left of x 200.
        const int x = std::max(200, (game.app.width - text_width(f, hint)) / 2);
        draw_text_shadow(f, x, h - 20, hint, 0xC0C0C0);
    }
    // The computer hint waits until view_time passes 1.
    if (flat.view == ViewComputer && flat.view_time > 1)
        draw_text(f, 10, h - 20, "Esc — встать из-за компьютера", 0x909090);
    if (flat.view == ViewSitting) draw_text(f, 10, h - 20, "W / E — встать", 0xC0C0C0);
    if (flat.view == ViewAsleep)
        draw_text_centered(game, game.fonts.bold, h / 2 + 40, 20, game.app.width,
                           "Бодрость восстанавливается. Можно выйти из игры — персонаж будет спать.",
                           0xFFFFFF);
    if (flat.view == ViewTimed)
        draw_text_centered(game, game.fonts.large, h / 2 - 12, 24, game.app.width, flat.timed.text, 0xFFFFFF);
}

// The set's centre on screen, with a third of the window to spare on every side (the last frame's
// camera: the picture is painted before this frame's).
bool tv_screen_in_view(const GameState& game) {
    // Margin example: in a 900 by 600 window a point passes for sx from -300 to 1200 and sy from
    // -200 to 800.
    float sx = 0, sy = 0, distance = 0;
    const float w = static_cast<float>(game.app.width), h = static_cast<float>(game.app.height);
    if (!project(game.render, game.app.width, game.app.height, kTvScreenCentre.x, kTvScreenCentre.y,
                 kTvScreenCentre.z, 1e9f, sx, sy, distance))
        return false;
    return sx >= -w / 3 && sx <= w + w / 3 && sy >= -h / 3 && sy <= h + h / 3;
}

// The television's picture, painted before the scene while the set can be seen, at most 12.5 times
// a second.
void paint_television(GameState& game) {
    FlatState& flat = game.flat;
    FlatTelevision& tv = flat.tv;
    const int room = room_at(flat.player.x, flat.player.z);
    // If the set is off, or the player is outside the living room and corridor without being in
    // the television view, the last picture is cleared and nothing is painted.
    if (!tv.on || (flat.view != ViewTelevision && room != RoomLiving && room != RoomCorridor)) {
        tv.shown = {};
        return;
    }
    // A visible set whose next paint is not yet due keeps showing the previous picture.
    if (!tv_screen_in_view(game) || !tv_paint_due(game.world.running_time, tv.painted_at)) return;
    // No billboard pictures reach the flat yet: channels 1-3 show the test card.
    const TvPictures pictures{};
    tv.shown =
        tv_paint(game, {tv.channel, game.world.running_time, flat_lesson_clock(flat), tv.banner}, pictures);
}

// The programme's current line under the picture, revealed as it is spoken.
void draw_lesson_subtitle(GameState& game) {
    // Draws nothing while tv_subtitle has no text for this moment of the lesson clock.
    const float t = flat_lesson_clock(game.flat);
    const TvSubtitle line = tv_subtitle(t);
    if (line.text.empty()) return;
    const Font& font = game.fonts.bold;
    constexpr int kLineHeight = 18, kPad = 8;
    const int width = std::min(600, game.app.width - 80);
    const int lines = wrapped_line_count(font, width, line.text);
    // Two wrapped lines give a box 2 × 18 + 16 = 52 pixels high.
    const int box_h = lines * kLineHeight + 2 * kPad;
    const int x = (game.app.width - width) / 2;
    const int y =
        place_panel(game.render, x - kPad, game.app.height - 40 - box_h, width + 2 * kPad, box_h, -1);
    fill_rect(x - kPad, y, width + 2 * kPad, box_h, 0xA0000000);
    // Only the part tv_subtitle_revealed allows is drawn, so the line appears as it is spoken.
    draw_text_wrapped(font, x, y + kPad, width, kLineHeight, line.text, tv_subtitle_revealed(line, t),
                      0xFFFFFF);
}

} // namespace

void draw_flat(GameState& game) {
    FlatState& flat = game.flat;
    // Until the geometry is built only the loading screen is drawn.
    if (!flat.geometry.built) {
        draw_loading(game);
        return;
    }
    // The monitor's and the television's pictures are drawn first: they pass through the back buffer
    // (the monitor's when there is no framebuffer object), which the room then covers.
    if (computer_given(game)) pc_prepare_room_monitor(game);
    paint_television(game);
    const FlatCamera& c = flat.camera;
    setup_camera(game, kClearColour, c.x, c.y, c.z, c.yaw, c.pitch);
    // The static rooms get the clock's hour and only the rooms visible from the camera's position.
    flat_draw_static(game, clock_hour(game), flat_visible_rooms(flat, c.x, c.z));
    flat_draw_doors(game, {flat.doors[0].openness, flat.doors[1].openness, flat.doors[2].openness,
                           flat.doors[3].openness, flat.doors[4].openness});
    flat_draw_fridge_door(game, flat.fridge_door);
    flat_draw_tv_screen(game, flat.tv.on);
    draw_computer(game);
    draw_modem(game);
    draw_line_wire(game);
    draw_mother(game);
    // The foods are drawn only once the fridge door is more than half open.
    if (flat.fridge_door > 0.5f) draw_foods(game);
    draw_other_players(game);
    // Picked after setup_camera so projection uses this frame's camera; draw_flat_overlay's labels
    // then read fridge_food.
    if (flat.view == ViewFridge) pick_food(game);
}

void draw_flat_top_bar(GameState& game) {
    const FlatState& flat = game.flat;
    // Guests and an unbuilt flat get no top bar.
    if (!flat.geometry.built || flat.guest) return;
    // room_at must return an index inside kRoomNames.
    draw_home_top_bar(game, kRoomNames[static_cast<size_t>(room_at(flat.player.x, flat.player.z))]);
}

void draw_flat_overlay(GameState& game) {
    FlatState& flat = game.flat;
    if (!flat.geometry.built) return;
    if (flat.view == ViewWalking)
        fill_rect(game.app.width / 2 - 1, game.app.height / 2 - 1, 3, 3, 0xA0FFFFFF);
    if (flat.view == ViewFridge) draw_food_labels(game);
    // No prompt for the spot already in use.
    if (flat.view == ViewWalking && flat.gaze_spot >= 0 && flat.gaze_spot != flat.used_spot)
        show_prompt(game, spot_prompt(game, flat.gaze_spot));
    if (!flat.guest && flat.view == ViewWalking) draw_mother_face(game);
    draw_prompt(game);
    draw_bottom_hints(game);
    // Guests stop here, skipping the needs panel, subtitles, task line, noise meter, cabling and
    // dialogue.
    if (flat.guest) {
        draw_place_message(game, flat.message);
        return;
    }
    const std::string mother = mother_status(game);
    draw_needs_panel(game, game.life.asleep, mother.empty() ? nullptr : mother.c_str());
    // A negative lesson clock means no lesson is running, so no subtitle.
    if (flat_lesson_clock(flat) >= 0) draw_lesson_subtitle(game);
    if (flat.view == ViewWalking || flat.view == ViewSitting) {
        draw_task_line(game);
        draw_noise_meter(game);
    }
    if (flat.view == ViewCabling) draw_cabling(game);
    if (flat.view == ViewDialogue) draw_dialogue(game, game.mother.dialogue);
    // The chat box's bottom is passed only while walking, otherwise 0.
    draw_home_message(game, 62, flat.view == ViewWalking ? game.players.chat_box_bottom : 0);
    // While the home data is not applied, the loading line is drawn over the built flat.
    if (!flat.home_applied)
        draw_text_centered(game, game.fonts.bold, game.app.height / 2 + 60, 20, game.app.width,
                           "Загрузка квартиры...", 0xFFFFFF);
}
