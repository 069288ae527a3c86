/*
 * Prepares the GL state and view for a 3D pass from a camera pose, eases the zoom factor that
 * narrows its field of view, and lays out and draws two text panels. setup_camera reads
 * game.world.zoom, which update_zoom moves toward a target each frame using the wheel, the zoom
 * keys and the right button. show_prompt only stores text in game.world.prompt; draw_prompt draws
 * it once and then clears it, so the prompt has to be set again in every frame it should appear.
 * Both panels pass through place_panel with their own slot number, which may move them vertically.
 */
#include "game/world/camera.h"

#include "common/keys.h"
#include "game/game_state.h"
#include "game/render/gl_state.h"
#include "game/render/text.h"

#include <GL/gl.h>
#include <cmath>

namespace {
constexpr float kRadToDeg = 180.0f / static_cast<float>(M_PI);
// Each wheel notch or zoom key press multiplies or divides the target by this. The cap of 4 is
// reached in seven steps from 1: 1.25^6 is about 3.81, and 1.25^7 is about 4.77, which is clamped
// to 4.
constexpr float kZoomStep = 1.25f;
constexpr int kPlusKey = 0xBB, kMinusKey = 0xBD, kPadPlus = 0x6B, kPadMinus = 0x6D;
} // namespace

float zoom_fov_degrees(float factor) {
    // Worked values: factor 1 gives 60 degrees, factor 2 gives about 32.2 degrees, and factor 4
    // gives about 16.4 degrees.
    return 2 * std::atan(0.57735f / factor) * kRadToDeg;
}

void setup_camera(GameState& game, uint32_t clear_colour, float x, float eye_y, float z, float yaw,
                  float pitch) {
    reset_gl_state();
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, game.app.width, game.app.height);
    // Only the low 24 bits are decoded, and alpha is forced to 1.
    const Rgba c = decode_colour(clear_colour & 0xFFFFFF);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A zero height, for example from a minimised window, falls back to an aspect of 1 instead of
    // dividing by zero.
    const float aspect =
        game.app.height > 0 ? static_cast<float>(game.app.width) / static_cast<float>(game.app.height) : 1;
    set_perspective(game.render, zoom_fov_degrees(game.world.zoom), aspect, 0.12f, 220);
    glLoadIdentity();
    end_batch(game);
    // GL multiplies each new matrix on the right, so vertices are translated first, then turned by
    // yaw about the vertical axis, then tilted by pitch. Reordering these calls would orbit the
    // view around the origin instead of turning it at the eye.
    glRotatef(-pitch * kRadToDeg, 1, 0, 0);
    glRotatef(yaw * kRadToDeg, 0, 1, 0);
    glTranslatef(-x, -eye_y, -z);
    set_view_matrix(game.render, x, eye_y, z, yaw, pitch);
    // The aspect is stored with the pose so later code can rebuild the same frustum.
    game.render.camera = {x, eye_y, z, yaw, pitch, aspect};
}

void update_zoom(float& zoom, float& target, const InputState& input, float dt, bool allowed,
                 bool keep_target) {
    // The aim defaults to 1, so the zoom eases back out whenever zooming is not allowed, even when
    // keep_target holds the target.
    float aim = 1;
    if (allowed) {
        // The wheel counts 120 per notch, and integer division drops partial notches: 250 gives
        // two steps in and -130 gives one step out. Only one of the two loops can run.
        for (int steps = input.wheel / 120; steps > 0; --steps) target *= kZoomStep;
        for (int steps = -input.wheel / 120; steps > 0; --steps) target /= kZoomStep;
        for (int i = 0; i < input.key_event_count; ++i) {
            const int k = input.key_events[static_cast<size_t>(i)];
            if (k == kPlusKey || k == kPadPlus) target *= kZoomStep;
            if (k == kMinusKey || k == kPadMinus) target /= kZoomStep;
        }
        target = std::fmin(std::fmax(target, 1.0f), 4.0f);
        // Values just above 1, left by repeated multiplying and dividing, snap to exactly 1 so the
        // end check below can match.
        if (target < 1.05f) target = 1;
        aim = target;
        // Holding the right button or Z zooms to at least 2.5 without changing the target, so
        // releasing it returns to the chosen zoom.
        if (input.right_held || input.key_down['Z']) aim = std::fmax(aim, 2.5f);
    } else if (!keep_target) {
        target = 1;
    }
    // This is an exponential ease covering 10*dt of the remaining gap. At 60 fps that is about a
    // sixth of the gap per frame, a dt of 0.1 or more jumps straight to the aim, and a negative dt
    // does nothing.
    zoom += (aim - zoom) * std::fmin(std::fmax(10 * dt, 0.0f), 1.0f);
    // The ease never reaches 1 exactly, so it snaps once within 0.002.
    if (aim == 1 && zoom < 1.002f) zoom = 1;
}

void show_prompt(GameState& game, const std::string& text) {
    game.world.prompt = text;
}

PromptLayout prompt_layout(const Font& font, const std::string& text, int client_w, int client_h,
                           int chat_right, int chat_height) {
    // 24 px of padding matches the 12 px text inset on each side used in draw_prompt.
    int width = text_width(font, text) + 24, lines = 1;
    // When the one-line panel would come within 19 px of the client width, the text wraps at
    // client_w - 44 and the panel takes client_w - 20.
    if (width >= client_w - 19) {
        lines = wrapped_line_count(font, client_w - 44, text);
        width = client_w - 20;
    }
    PromptLayout layout{(client_w - width) / 2, client_h - 16 * lines - 74, width, 16 * lines + 8, lines};
    // This applies only when the chat box is taller than 66 px and reaches past the panel's left
    // edge. Example: with chat_right = 300 and client_w = 800, space = 482, so a 200 px panel goes
    // to x = 300 + 141 + 8 = 449. A panel wider than the space moves above the chat box instead.
    if (chat_height > 66 && chat_right > layout.x) {
        const int space = client_w - chat_right - 18;
        if (space < width)
            layout.y = client_h - chat_height - 16 * lines - 14;
        else
            layout.x = chat_right + (space - width) / 2 + 8;
    }
    return layout;
}

void draw_prompt(GameState& game) {
    // Taken by reference so the clear at the end empties the stored prompt.
    std::string& text = game.world.prompt;
    if (text.empty()) return;
    const Font& font = game.fonts.bold;
    const PromptLayout layout = prompt_layout(font, text, game.app.width, game.app.height,
                                              game.players.chat_box_right, game.players.chat_box_height);
    const int x = layout.x, width = layout.width, h = layout.height, lines = layout.lines;
    const int y = place_panel(game.render, x, layout.y, width, h, 0);
    fill_rect(x, y, width, h, 0xB0101828);
    frame_rect(x, y, width, h, 0xC8A050);
    // text_center_y gives the start for one line. Each extra 16 px line moves the start up 8 px,
    // half a line, so the whole block stays centred.
    const int text_y = text_center_y(font, y, h) + (lines > 1 ? -(lines - 1) * 8 : 0);
    // The opaque black copy is drawn 1 px right and down first, as a shadow under the main text.
    draw_text_wrapped(font, x + 13, text_y + 1, width - 24, 16, text, -1, 0xFF000000u);
    draw_text_wrapped(font, x + 12, text_y, width - 24, 16, text, -1, 0xFFE8A0);
    // Clearing here limits the prompt to frames in which show_prompt was called.
    text.clear();
}

void draw_place_message(GameState& game, const PlaceMessage& message) {
    if (message.time_left <= 0 || message.text.empty()) return;
    const Font& font = game.fonts.bold;
    const int client_w = game.app.width;
    // The width is capped at client_w - 20, and lines are counted at that width less 24. This
    // differs from prompt_layout, which wraps at client_w - 44.
    const int width = std::min(text_width(font, message.text) + 24, client_w - 20);
    const int lines = wrapped_line_count(font, width - 24, message.text);
    const int h = 16 * lines + 8, x = (client_w - width) / 2;
    const int y = place_panel(game.render, x, game.app.height / 3, width, h, 1);
    fill_rect(x, y, width, h, 0xB0101828);
    frame_rect(x, y, width, h, 0xC8A050);
    // With one line the shift is zero. Each extra line moves the block up half a line, as in
    // draw_prompt.
    const int text_y = text_center_y(font, y, h) - (lines - 1) * 8;
    draw_text_wrapped(font, x + 13, text_y + 1, width - 24, 16, message.text, -1, 0xFF000000u);
    draw_text_wrapped(font, x + 12, text_y, width - 24, 16, message.text, -1, 0xF0F0F0);
}
