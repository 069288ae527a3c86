/*
 * Runs the arrival hall: its lighting by hour and weather, building and releasing its display
 * lists, walking, per-frame ambient work, drawing, and the 2D overlay. hall_build must run before
 * hall_draw, which draws nothing until built is set. Each frame, airport_update handles input and
 * walking and airport_tick advances the board, announcements and officer. draw_airport then
 * derives the camera from airport_view, recomputes lighting and draws. Drawing order matters: the
 * outside is drawn and tinted first, then the shell, the people and cut-outs, and the transparent
 * glass last.
 */
#include "game/world/airport.h"

#include "common/keys.h"
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/life/clock.h"
#include "game/net/passport.h"
#include "game/net/players.h"
#include "game/render/gl_state.h"
#include "game/render/random.h"
#include "game/render/text.h"
#include "game/world/airport_apron.h"
#include "game/world/airport_hall.h"
#include "game/world/camera.h"

#include <GL/gl.h>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kPitchLimit = 1.2f;
constexpr float kStepVolume = 0.5f;
constexpr float kHeadBob = 0.015f;
constexpr int kAnnouncementSound = 1, kWindowSound = 4;
// The arrival caption is drawn while the scene time is below kCaptionTime and starts fading at
// kCaptionFadeFrom.
constexpr float kCaptionTime = 3.6f, kCaptionFadeFrom = 2.6f; // the arrival caption's life

AllowedFn hall_allowed(const AirportState& airport) {
    // The returned callable holds a reference to the airport state, so it must not be kept beyond
    // the call it is passed to.
    return [&airport](float x, float z) { return !hall_blocked(airport.obstacles, x, z); };
}

} // namespace

// [Lighting]

float hall_night_factor(float hour) {
    // Full night before 7:00 and from 17:30, full day from 8:30 to 16:00, linear ramps between: at
    // 7:45 the factor is 0.5, and at 16:45 it is 0.5 again.
    if (hour < 7) return 1;
    if (hour < 8.5f) return 1 - (hour - 7) / 1.5f;
    if (hour < 16) return 0;
    if (hour < 17.5f) return (hour - 16) / 1.5f;
    return 1;
}

HallLighting hall_lighting(float hour, const Weather& weather) {
    HallLighting l;
    const float n = hall_night_factor(hour);
    const float cloud = weather.cloudiness();
    l.night = n;
    const uint32_t clear = mix_colour(0x7E8A9A, 0x161C2A, n);
    const uint32_t overcast = mix_colour(0xB0B8C4, 0x30343E, n);
    // Cloud pulls the fog toward the overcast shade by at most 60 %; the clear and overcast shades
    // are each first blended from day to night.
    l.fog_colour = mix_colour(clear, overcast, 0.6f * cloud);
    // With cloudiness and haze both at 1 the fog reaches 78 - 34 - 18 = 26 metres.
    l.fog_distance = 78 - 34 * cloud - 18 * weather.haze();
    // Each channel moves linearly from 1 by day to its night value: at night 0.5 the red tint is 1
    // - 0.6 · 0.5 = 0.7.
    l.tint_r = 1 + (0.40f - 1) * n;
    l.tint_g = 1 + (0.44f - 1) * n;
    l.tint_b = 1 + (0.58f - 1) * n;
    return l;
}

void hall_set_lighting(GameState& game, float hour, const Weather& weather) {
    game.airport.lighting = hall_lighting(hour, weather);
}

// [Building]

void hall_build(GameState& game) {
    AirportState& a = game.airport;
    // A second call while built does nothing; hall_release clears the flag, so the next call
    // refills obstacles, board and faces and recompiles every list.
    if (a.built) return;
    fill_hall_obstacles(a.obstacles);
    board_reset(a.board);
    paint_passenger_faces(game);
    end_batch(game);
    // glGenLists returns the first of kHallListCount consecutive names, and each HallList value is
    // an offset from it.
    a.lists = glGenLists(kHallListCount);
    build_apron(game, a.lists + ListOutside, a.lists + ListSkyline, a.lists + ListApronLights);
    build_vehicles(game, a.lists + ListBus, a.lists + ListTug, a.lists + ListCart);
    build_hall(game, a.lists + ListShell, a.lists + ListCutouts, a.lists + ListGlass);
    a.built = true;
}

void hall_release(GameState& game) {
    AirportState& a = game.airport;
    // Zero means no lists were generated, so there is nothing to delete.
    if (a.lists != 0) glDeleteLists(a.lists, kHallListCount);
    a.lists = 0;
    a.built = false;
}

// [Walking]

bool at_booth(const PlayerPose& pose) {
    // cos(yaw) > 0.5 keeps the yaw within 60 degrees either side of 0 (modulo a full turn), so a
    // player standing in the zone but facing away gets no booth.
    return pose.z < -2.4f && std::fabs(pose.x) < 1.2f && std::cos(pose.yaw) > 0.5f;
}

void hall_correct_position(GameState& game, float x, float z, float blend_time) {
    AirportState& a = game.airport;
    a.correction_x = x;
    a.correction_z = z;
    // The blend itself is applied step by step in hall_walk.
    a.correction_time = blend_time;
}

void hall_walk(GameState& game, float dt) {
    AirportState& a = game.airport;
    const WalkKeys keys = read_walk_keys(game.input);
    if (walk(a.player, a.walk, keys, dt, hall_allowed(a), kStepVolume) > 0) a.player_moved = true;
    if (a.correction_time > 0) {
        // Each step covers dt over the time left, so the motion is linear in time: with 0.5 s left
        // and steps of 0.1 s the factors run 0.2, 0.25, 0.333, 0.5, then 1 snaps onto the target.
        const float f = dt >= a.correction_time ? 1 : dt / a.correction_time;
        a.player.x += (a.correction_x - a.player.x) * f;
        a.player.z += (a.correction_z - a.player.z) * f;
        // correction_time may end at or below zero, which stops further blending.
        a.correction_time -= dt;
    }
    clamp_pitch(a.player, kPitchLimit);
}

void airport_update(GameState& game, float dt) {
    AirportState& a = game.airport;
    InputState& input = game.input;
    if (game.world.scene == ScenePassportWindow) {
        passport_update(game, dt);
        // stepping back is no arrival: no caption again
        if (game.world.scene == SceneAirport) game.world.scene_time = kCaptionTime;
        return;
    }
    if (game.world.scene != SceneAirport) return;
    mouse_look(game, a.player.yaw, a.player.pitch);
    if (chat_input_open(game)) {
        // With dt 0 the walk and the correction move nothing, but the pitch is still clamped after
        // mouse_look.
        hall_walk(game, 0);
        return;
    }
    hall_walk(game, dt);
    if (key_pressed(input, vk::F8)) f8_rescue(a.player, hall_allowed(a), a.message);
    if (at_booth(a.player) && (key_pressed(input, 'E') || input.left_clicked)) {
        // The click is consumed so no later handler sees it in the same frame.
        input.left_clicked = false;
        open_window_talk(game);
        play_sound(kWindowSound, 0.5f);
    }
}

// [Per-frame work]

namespace {

void ease_dialogue_view(HallView& v, float dt) {
    // At 60 frames per second f is 0.05, so each frame closes 5 % of the gap to the fixed pose in
    // front of the window.
    const float f = std::fmin(1.0f, 3 * dt);
    const HallView target{0, 1.55f, -3.6f, 0, -0.04f};
    v.x += (target.x - v.x) * f;
    v.eye_y += (target.eye_y - v.eye_y) * f;
    v.z += (target.z - v.z) * f;
    // std::remainder takes the shorter turn: from yaw 6.0 to 0 the step is about +0.283 rather
    // than -6.0.
    v.yaw += std::remainder(target.yaw - v.yaw, 2 * kPi) * f;
    v.pitch += (target.pitch - v.pitch) * f;
}

} // namespace

void airport_tick(GameState& game, float dt) {
    AirportState& a = game.airport;
    const SceneId scene = game.world.scene;
    hall_update_board(game, dt);
    a.announcement_countdown -= dt;
    if (a.announcement_countdown <= 0) {
        play_sound(kAnnouncementSound, scene == SceneTitle ? 0.35f : 0.55f);
        // The next announcement comes 35 s plus up to 30 s scaled by random_unit later; on the
        // title screen it plays quieter.
        a.announcement_countdown = 35 + 30 * random_unit();
    }
    // Relies on the scene enum's order: every scene after SceneAirport counts as the officer
    // attending.
    const bool attends = scene > SceneAirport;
    officer_update(a.officer, dt, attends);
    if (attends)
        ease_dialogue_view(a.dialogue_view, dt);
    else
        a.dialogue_view = airport_view(game);
    update_place_message(a.message, a.player, dt);
}

// [Drawing]

HallView airport_view(const GameState& game) {
    const AirportState& a = game.airport;
    switch (game.world.scene) {
        case SceneTitle: {
            // The title camera orbits an ellipse 4.5 wide in x and 2.5 deep in z around (0, 3.5),
            // one lap every 2π / 0.06 ≈ 105 s of running time.
            const float t = static_cast<float>(game.world.running_time * 0.06);
            HallView v;
            v.x = std::sin(t) * 4.5f;
            v.z = std::cos(t) * 2.5f + 3.5f;
            v.eye_y = 2.3f;
            v.yaw = std::atan2(-v.x, 5 + v.z);
            v.pitch = -0.12f;
            return v;
        }
        case SceneAirport:
            // The eye rises and falls by kHeadBob over each step length: the sine is positive
            // through one step and negative through the next.
            return {a.player.x, kEyeHeight + kHeadBob * std::sin(kPi * a.walk.step_distance / kStepLength),
                    a.player.z, a.player.yaw, a.player.pitch};
        default:
            return a.dialogue_view;
    }
}

void draw_airport(GameState& game, bool officer_attends) {
    const HallView v = airport_view(game);
    hall_set_lighting(game, clock_hour(game), game.weather);
    const float shake = game.world.camera_shake;
    // Camera shake offsets the eye both sideways and upward by the same amount.
    setup_camera(game, game.airport.lighting.fog_colour, v.x + shake, v.eye_y + shake, v.z, v.yaw, v.pitch);
    hall_draw(game, officer_attends);
}

namespace {

// Multiplies everything drawn so far (the outside and the sky) by the night's tint.
void tint_screen(const HallLighting& l) {
    // Identity matrices make the quad from (-1, -1) to (1, 1) cover the whole viewport. With the
    // blend of destination colour by source colour each pixel is multiplied: a red of 200 under a
    // tint of 0.40 becomes 80. Depth test and writes are off so the quad neither fails against nor
    // overwrites the scene's depth. The previous blend function, matrices and matrix mode are
    // restored afterwards.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glColor3f(l.tint_r, l.tint_g, l.tint_b);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void draw_outside(GameState& game, double time) {
    const AirportState& a = game.airport;
    const HallLighting& l = a.lighting;
    // Near geometry fogs from 15 % of the fog distance: at 78 m, from 11.7 m to 78 m; the skyline
    // later uses 62.4 m to 234 m so it stays visible farther out.
    set_fog(game, l.fog_distance * 0.15f, l.fog_distance, l.fog_colour);
    glEnable(GL_ALPHA_TEST); // the lettering on the airliner and the terminal
    call_list(game, a.lists + ListOutside);
    glDisable(GL_ALPHA_TEST);
    draw_vehicles(game, time, a.lists + ListBus, a.lists + ListTug, a.lists + ListCart);
    set_fog(game, l.fog_distance * 0.8f, l.fog_distance * 3, l.fog_colour);
    call_list(game, a.lists + ListSkyline);
    set_fog(game, l.fog_distance * 0.15f, l.fog_distance, l.fog_colour);
    draw_precipitation(game, time);
    glDisable(GL_FOG);
    // The tint runs before the hall shell is drawn, so only what shows through the glass is
    // darkened.
    if (l.night > 0) tint_screen(l);
    if (l.night > 0.3f) {
        // Lamps glow through the dark: added light, fading into black fog with distance.
        set_fog(game, l.fog_distance * 0.3f, l.fog_distance * 1.6f, 0x000000);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        // Depth writes stay off so overlapping glows do not hide one another.
        glDepthMask(GL_FALSE);
        call_list(game, a.lists + ListApronLights);
        glDepthMask(GL_TRUE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_BLEND);
        glDisable(GL_FOG);
    }
}

bool glass_wall_in_view(const GameState& game) {
    // The outside is drawn only while this slab along the glass wall at kHallMinX lies in the
    // frustum.
    return box_in_frustum(game, Box{kHallMinX - 0.5f, 0, kHallMinZ, kHallMinX + 0.2f, kHallCeiling, 8});
}

// People are lit brighter than the baked hall, from above and in front of the booth.
void set_people_lights(GameState& game) {
    set_ambient(game, 0.66f, 0.66f, 0.68f);
    set_sun(game, -0.2f, -1, -0.5f, 0.42f, 0.41f, 0.38f);
}

} // namespace

void hall_draw(GameState& game, bool officer_attends) {
    const AirportState& a = game.airport;
    if (!a.built) return;
    const double time = game.world.running_time;
    // The frustum must be refreshed before glass_wall_in_view tests against it.
    frustum_update(game);
    if (glass_wall_in_view(game)) draw_outside(game, time);
    call_list(game, a.lists + ListShell);
    set_people_lights(game);
    draw_officer(game, time, officer_attends);
    draw_passengers(game, time);
    draw_other_players(game);
    glEnable(GL_ALPHA_TEST);
    call_list(game, a.lists + ListCutouts);
    draw_board(game);
    glDisable(GL_ALPHA_TEST);
    draw_passenger_shadows(game, time);
    // The glass comes last, blended and without depth writes, so everything behind it is already
    // in the frame and stays visible.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    call_list(game, a.lists + ListGlass);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// [Overlay]

namespace {

uint32_t with_alpha(uint32_t rgb, int alpha) {
    return (static_cast<uint32_t>(alpha) << 24) | (rgb & 0xFFFFFF);
}

void draw_arrival_caption(GameState& game, float t) {
    // Full opacity until kCaptionFadeFrom, then a linear fade: at t = 3.1 the alpha is 0.5 · 254 +
    // 1 = 128, and it nears 1 as t reaches 3.6.
    const int alpha = t < kCaptionFadeFrom ? 255 : static_cast<int>((kCaptionTime - t) * 254 + 1);
    const int w = game.app.width, h = game.app.height;
    const Font& large = game.fonts.large;
    const std::string caption = "Аэропорт Dialgrad  ·  Зона прилёта";
    const int tw = text_width(large, caption);
    const int panel_y = h / 5;
    // The panel's alpha is 150/255 of the text's, so at full caption opacity the panel has alpha
    // 150.
    fill_rect((w - tw) / 2 - 24, panel_y, tw + 48, 26, with_alpha(0x101828, alpha * 150 / 255));
    draw_text_shadow(large, (w - tw) / 2, text_center_y(large, panel_y, 26), caption,
                     with_alpha(0xFFFFFF, alpha));
    const Font& small = game.fonts.small;
    const std::string controls =
        "WASD — ходить,  мышь с правой кнопкой — смотреть,  E — действие,  Enter — чат,  Esc — меню";
    const int lines = wrapped_line_count(small, w - 40, controls);
    // The wrapped line count lifts the block so its last 15-pixel line ends 8 pixels above the
    // bottom: two lines start at h - 38.
    draw_text_centered(game, small, h - 8 - 15 * lines, 15, w - 40, controls, with_alpha(0xE8E8E8, alpha));
}

} // namespace

void draw_airport_overlay(GameState& game) {
    const AirportState& a = game.airport;
    // A 3 by 3 square centred on the screen serves as the crosshair.
    fill_rect(game.app.width / 2 - 1, game.app.height / 2 - 1, 3, 3, 0xA0FFFFFF);
    draw_chat_lines(game);
    if (game.world.scene_time < kCaptionTime) draw_arrival_caption(game, game.world.scene_time);
    const PlayerPose& p = a.player;
    if (at_booth(p))
        show_prompt(game, "[E] Подойти к окошку");
    else if (p.z < 1 && std::fabs(p.x) < 1.2f)
        show_prompt(game, "Паспортный контроль — прямо");
    draw_prompt(game);
    draw_place_message(game, a.message);
}
