/*
 * Holds the per-frame movement rules shared by walkable places. Key state becomes WalkKeys; walk
 * turns the view and moves x then z separately through the place's AllowedFn, accumulating
 * distance for footstep sounds. Stuck handling searches rings around the player for an allowed
 * point, either after a delay of blocked trying or on F8. Place messages record where they were
 * shown and are shortened once the player leaves. Mouse look changes a caller-owned yaw and pitch,
 * by centring the cursor or by right-button drag.
 */
#include "game/world/walk.h"

#include "game/app/help.h"
#include "common/keys.h"
#include "game/app/menus.h"
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "game/life/life_overlays.h"
#include "game/net/players.h"

#include <cmath>

namespace {

constexpr float kDiagonal = 0.7071f;
constexpr float kTurnSpeed = 2.2f, kLookSpeed = 1.5f;
constexpr int kFootstepSound = 7;

float axis(const InputState& input, int plus_a, int plus_b, int minus_a, int minus_b) {
    // A second key index of 0 means there is none, so it is never read.
    const bool plus = input.key_down[static_cast<size_t>(plus_a)] ||
                      (plus_b && input.key_down[static_cast<size_t>(plus_b)]);
    const bool minus = input.key_down[static_cast<size_t>(minus_a)] ||
                       (minus_b && input.key_down[static_cast<size_t>(minus_b)]);
    // Gives +1, -1 or 0; holding both directions cancels to 0.
    return static_cast<float>(plus) - static_cast<float>(minus);
}

} // namespace

WalkKeys read_walk_keys(const InputState& input) {
    WalkKeys keys;
    keys.forward = axis(input, 'W', vk::Up, 'S', vk::Down);
    keys.side = axis(input, 'D', 0, 'A', 0);
    // Scales diagonal input so the combined speed matches a single direction.
    if (keys.forward != 0 && keys.side != 0) {
        keys.forward *= kDiagonal;
        keys.side *= kDiagonal;
    }
    keys.turn = axis(input, vk::Right, 0, vk::Left, 0);
    keys.look = axis(input, vk::Prior, 0, vk::Next, 0);
    keys.run = input.key_down[vk::Shift] != 0;
    return keys;
}

float walk_step(PlayerPose& pose, const WalkKeys& keys, float dt, float speed, const AllowedFn& allowed) {
    // Turning comes before the move, so this frame's step already follows the new yaw.
    pose.yaw += keys.turn * kTurnSpeed * dt;
    pose.pitch += keys.look * kLookSpeed * dt;
    const float c = std::cos(pose.yaw), s = std::sin(pose.yaw);
    // At yaw 0, forward gives dz = -speed·dt; at yaw π/2, it gives dx = +speed·dt.
    const float dx = (c * keys.side + s * keys.forward) * speed * dt;
    const float dz = (s * keys.side - c * keys.forward) * speed * dt;
    const float start_x = pose.x, start_z = pose.z;
    // The two axes are tested one at a time, z at the already-updated x. A blocked axis is simply
    // dropped, which slides the player along walls.
    if (dx != 0 && allowed(pose.x + dx, pose.z)) pose.x += dx;
    if (dz != 0 && allowed(pose.x, pose.z + dz)) pose.z += dz;
    // The real distance moved, which is 0 when both axes are blocked.
    return std::hypot(pose.x - start_x, pose.z - start_z);
}

float walk(PlayerPose& pose, WalkState& state, const WalkKeys& keys, float dt, const AllowedFn& allowed,
           float step_volume) {
    const float moved = walk_step(pose, keys, dt, keys.run ? kRunSpeed : kWalkSpeed, allowed);
    state.step_distance += moved;
    // Resets to 0 rather than subtracting, so the overshoot past 0.75 m is lost. At 4.2 m/s with
    // 1/60 s frames, a footstep plays every 11th frame.
    if (state.step_distance > kStepLength) {
        play_sound(kFootstepSound, step_volume);
        state.step_distance = 0;
    }
    return moved;
}

void clamp_pitch(PlayerPose& pose, float limit) {
    if (pose.pitch > limit) pose.pitch = limit;
    if (pose.pitch < -limit) pose.pitch = -limit;
}

bool nearest_free_spot(const PlayerPose& pose, const AllowedFn& allowed, float max_radius, float& x,
                       float& z) {
    constexpr float kRing = 0.1f;
    constexpr int kDirections = 32;
    // Rings every 0.1 m, with a small epsilon so float accumulation still reaches the last ring.
    // The pose itself is never tested. A radius of 6 means at most 60 × 32 probes.
    for (float r = kRing; r <= max_radius + 1e-4f; r += kRing)
        for (int i = 0; i < kDirections; ++i) {
            // The angle starts at +x and turns toward +z. The first allowed probe wins, so smaller
            // rings beat larger ones and, within a ring, lower angles win.
            const float a = 2 * static_cast<float>(M_PI) * static_cast<float>(i) / kDirections;
            const float cx = pose.x + std::cos(a) * r, cz = pose.z + std::sin(a) * r;
            if (allowed(cx, cz)) {
                x = cx, z = cz;
                return true;
            }
        }
    return false;
}

bool recover_when_stuck(PlayerPose& pose, WalkState& state, const WalkKeys& keys, float dt,
                        const AllowedFn& allowed, float delay) {
    const bool trying = keys.forward != 0 || keys.side != 0;
    // The timer only runs while movement keys are held from a blocked point; anything else
    // restarts it.
    if (!trying || allowed(pose.x, pose.z)) {
        state.stuck_time = 0;
        return false;
    }
    state.stuck_time += dt;
    if (state.stuck_time < delay) return false;
    // Restarts even when no spot is found, so the next search waits a full delay again.
    state.stuck_time = 0;
    float x = 0, z = 0;
    if (!nearest_free_spot(pose, allowed, 6, x, z)) return false;
    pose.x = x, pose.z = z;
    return true;
}

void show_place_message(PlaceMessage& message, const std::string& text, const PlayerPose& pose,
                        float lifetime) {
    // Keeps at most 239 bytes of the text.
    message.text = text.substr(0, 239);
    message.time_left = lifetime;
    message.x = pose.x;
    message.z = pose.z;
}

void update_place_message(PlaceMessage& message, const PlayerPose& pose, float dt) {
    if (message.time_left <= 0) return;
    message.time_left -= dt;
    // Only shortens, to 0.6 s, once the player is more than 8 m from where the message was shown;
    // a message already below 0.6 s keeps its time.
    if (message.time_left > 0.6f && std::hypot(pose.x - message.x, pose.z - message.z) > 8)
        message.time_left = 0.6f;
}

void f8_rescue(PlayerPose& pose, const AllowedFn& allowed, PlaceMessage& message, float lifetime) {
    // An allowed position is left alone and only the explanation is shown.
    if (allowed(pose.x, pose.z)) {
        show_place_message(message,
                           "Вы не застряли: здесь можно ходить. F8 переносит, только если вы застряли.", pose,
                           lifetime);
        return;
    }
    float x = 0, z = 0;
    // Searches 20 m, wider than the 6 m of automatic recovery. With no spot found, neither the
    // pose nor the message changes.
    if (!nearest_free_spot(pose, allowed, 20, x, z)) return;
    pose.x = x, pose.z = z;
    show_place_message(message, "Застряли? Перенесли вас на ближайшее свободное место.", pose, lifetime);
}

void mouse_look(GameState& game, float& yaw, float& pitch) {
    if (settings_screen_open(game) || pause_menu_open(game) || chat_input_open(game) ||
        backpack_panel_blocking(game) || help_open(game))
        return;
    InputState& input = game.input;
    LookState& look = game.world.look;
    const float zoom = game.world.zoom > 0 ? game.world.zoom : 1;
    // Not called on the previous frame: that frame's mouse offset is stale, so it is ignored
    // rather than jolting the view.
    const bool fresh = look.last_frame != game.app.frames - 1;
    look.last_frame = game.app.frames;
    // A larger zoom divides the mouse sensitivity; a zoom of 0 or below counts as 1.
    if (game.app.mouse_look && plat::window_is_foreground()) {
        const int cx = game.app.width / 2, cy = game.app.height / 2;
        if (!fresh) {
            yaw += static_cast<float>(input.mouse_x - cx) * 0.004f / zoom;
            pitch -= static_cast<float>(input.mouse_y - cy) * 0.004f / zoom;
        }
        // Puts the cursor and the stored position back at the centre, so the next frame measures a
        // fresh offset from there.
        plat::cursor_warp(cx, cy);
        input.mouse_x = cx;
        input.mouse_y = cy;
        return;
    }
    if (input.right_held && !fresh) {
        yaw += static_cast<float>(input.mouse_x - look.last_x) * 0.006f / zoom;
        pitch -= static_cast<float>(input.mouse_y - look.last_y) * 0.006f / zoom;
    }
    // Updated even without the button held, so a drag starts from the current position without a
    // jump.
    look.last_x = input.mouse_x;
    look.last_y = input.mouse_y;
}
