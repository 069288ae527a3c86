/*
 * Sets up shared GL conventions: colour decoding, a default state for each pass, and the 3D
 * projection and view. The projection and view are kept both in GL and as processor-side matrices
 * in RenderState, which project() uses to map world points to pixels. It also sets fog and
 * provides 2D overlay drawing. Two file-level flags, set by the gl_note_* calls, decide whether
 * bind_texture_fix toggles texturing. Heads-up panels register their rectangles through a
 * per-frame registry: clear_panels resets it, then place_panel moves each new panel clear of those
 * already claimed.
 */
#include "game/render/gl_state.h"

#include "game/game_state.h"

#include <GL/gl.h>
#include <cmath>

Rgba decode_colour(uint32_t c) {
    // A zero alpha byte decodes as 255. So 0xFF8040 is opaque, while 0x80FF8040 has alpha 128.
    const auto a = static_cast<uint8_t>(c >> 24);
    return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c),
            static_cast<uint8_t>(a == 0 ? 255 : a)};
}

uint32_t mix_colour(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    // Only the three colour channels are mixed, and the result's alpha byte is 0, which
    // decode_colour reads as opaque. Example: channel 0x00 to 0xFF at t = 0.5 gives 127.5, which
    // lround makes 128.
    for (int shift : {16, 8, 0}) {
        const float ca = static_cast<float>((a >> shift) & 0xFF),
                    cb = static_cast<float>((b >> shift) & 0xFF);
        out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

void set_colour(uint32_t colour) {
    const Rgba c = decode_colour(colour);
    glColor4ub(c.r, c.g, c.b, c.a);
}

Mat4 multiply(const Mat4& a, const Mat4& b) {
    Mat4 m{};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            // Standard row-by-column product. at() hides the column-major storage, so element
            // (row, col) is read from [col * 4 + row].
            for (int k = 0; k < 4; ++k) sum += at(a, row, k) * at(b, k, col);
            at(m, row, col) = sum;
        }
    return m;
}

void reset_gl_state() {
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    // These blend, alpha and texture-environment settings take effect only where a pass enables
    // blending or alpha testing. Both are switched off here.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glAlphaFunc(GL_GREATER, 0.5f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void begin_2d(const GameState& game) {
    begin_2d_area(game.app.width, game.app.height);
}

void begin_2d_area(int width, int height) {
    reset_gl_state();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Passing height as bottom and 0 as top puts y = 0 at the top, so y grows downward in pixels.
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
}

Mat4 perspective_matrix(float fov_degrees, float aspect, float near, float far) {
    // The angle is half the field of view in radians, and top is near x tan(angle). Example: 60
    // degrees gives an angle of pi/6 and top = 0.577 x near.
    const float a = fov_degrees * static_cast<float>(M_PI) / 360.0f;
    const float top = near * std::sin(a) / std::cos(a);
    const float right = top * aspect;
    Mat4 m{};
    // The same symmetric frustum matrix glFrustum builds from (-right, right, -top, top, near,
    // far). This keeps the culling copy equal to GL's matrix.
    at(m, 0, 0) = near / right;
    at(m, 1, 1) = near / top;
    at(m, 2, 2) = -(far + near) / (far - near);
    at(m, 3, 2) = -1;
    at(m, 2, 3) = -2 * far * near / (far - near);
    return m;
}

void set_perspective(RenderState& render, float fov_degrees, float aspect, float near, float far) {
    render.projection = perspective_matrix(fov_degrees, aspect, near, far);
    // Recomputes the same top and right in double for glFrustum. The values match
    // perspective_matrix, which uses sin/cos in float.
    const double top = near * std::tan(fov_degrees * M_PI / 360.0), right = top * aspect;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-right, right, -top, top, near, far);
    glMatrixMode(GL_MODELVIEW);
}

Mat4 view_matrix(float x, float y, float z, float yaw, float pitch) {
    const float cp = std::cos(-pitch), sp = std::sin(-pitch), cy = std::cos(yaw), sy = std::sin(yaw);
    Mat4 rx{}, ry{}, t{};
    for (Mat4* m : {&rx, &ry, &t})
        for (int i = 0; i < 4; ++i) at(*m, i, i) = 1;
    at(rx, 1, 1) = cp, at(rx, 1, 2) = -sp, at(rx, 2, 1) = sp, at(rx, 2, 2) = cp;
    at(ry, 0, 0) = cy, at(ry, 0, 2) = sy, at(ry, 2, 0) = -sy, at(ry, 2, 2) = cy;
    at(t, 0, 3) = -x, at(t, 1, 3) = -y, at(t, 2, 3) = -z;
    // Applied to a point, this translates by the eye's negative first, then rotates by yaw about
    // y, then by -pitch about x.
    return multiply(multiply(rx, ry), t);
}

void set_view_matrix(RenderState& render, float x, float y, float z, float yaw, float pitch) {
    render.view = view_matrix(x, y, z, yaw, pitch);
}

bool project(const RenderState& render, int width, int height, float x, float y, float z, float range,
             float& sx, float& sy, float& distance) {
    // clip is projection x view x point. eye is the view-space position, taken from the first
    // three rows of the view matrix only.
    const Mat4 m = multiply(render.projection, render.view);
    const float p[4] = {x, y, z, 1};
    float clip[4] = {0, 0, 0, 0}, eye[3] = {0, 0, 0};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            clip[row] += at(m, row, col) * p[col];
            if (row < 3) eye[row] += at(render.view, row, col) * p[col];
        }
    distance = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
    // A clip w near or below zero means the point is at or behind the eye. `distance` is written
    // even when false is returned, but sx and sy are left untouched.
    if (clip[3] <= 0.01f || distance > range) return false;
    sx = (clip[0] / clip[3] * 0.5f + 0.5f) * static_cast<float>(width);
    // The y axis is flipped so screen y grows downward. Example: a point straight ahead has clip x
    // 0, so sx = width / 2.
    sy = (0.5f - clip[1] / clip[3] * 0.5f) * static_cast<float>(height);
    return true;
}

void set_fog(const GameState& game, float start, float end, uint32_t colour) {
    if (game.app.fast_graphics > 0) {
        glDisable(GL_FOG);
        return;
    }
    // The alpha byte is stripped, so fog colour alpha is always 1.
    const Rgba c = decode_colour(colour & 0xFFFFFF);
    const float fog_colour[4] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
    glFogfv(GL_FOG_COLOR, fog_colour);
    glEnable(GL_FOG);
}

namespace {
bool g_software_renderer = false;
bool g_compiling_list = false;
} // namespace

void gl_note_software_renderer(bool software) {
    g_software_renderer = software;
}
void gl_note_compiling_list(bool compiling) {
    g_compiling_list = compiling;
}

void bind_texture_fix() {
    // The toggle is not performed while a display list is compiling, nor when texturing is off, so
    // this never turns texturing on.
    if (!g_software_renderer || g_compiling_list || !glIsEnabled(GL_TEXTURE_2D)) return;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_2D);
}

void fill_rect(int x, int y, int w, int h, uint32_t colour) {
    // Texturing is left disabled after the call. A later textured draw must enable it again, as
    // textured_rect does.
    glDisable(GL_TEXTURE_2D);
    set_colour(colour);
    glBegin(GL_QUADS);
    glVertex2i(x, y);
    glVertex2i(x, y + h);
    glVertex2i(x + w, y + h);
    glVertex2i(x + w, y);
    glEnd();
}

void gradient_rect(int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    // The two top vertices get `top` and the two bottom vertices get `bottom`, so the colour
    // changes vertically.
    set_colour(top);
    glVertex2i(x, y);
    set_colour(bottom);
    glVertex2i(x, y + h);
    glVertex2i(x + w, y + h);
    set_colour(top);
    glVertex2i(x + w, y);
    glEnd();
}

void frame_rect(int x, int y, int w, int h, uint32_t colour) {
    // Four 1-pixel strips along the edges. Corner pixels are drawn twice, which shows with
    // translucent colours.
    fill_rect(x, y, w, 1, colour);
    fill_rect(x, y + h - 1, w, 1, colour);
    fill_rect(x, y, 1, h, colour);
    fill_rect(x + w - 1, y, 1, h, colour);
}

void dim_screen(const GameState& game, uint32_t colour) {
    fill_rect(0, 0, game.app.width, game.app.height, colour);
}

void textured_rect(unsigned texture, int x, int y, int w, int h, float s0, float t0, float s1, float t1,
                   uint32_t colour) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    set_colour(colour);
    glBegin(GL_QUADS);
    // The top edge uses t1 and the bottom edge uses t0, so images stored bottom-up appear upright.
    glTexCoord2f(s0, t1);
    glVertex2i(x, y);
    glTexCoord2f(s0, t0);
    glVertex2i(x, y + h);
    glTexCoord2f(s1, t0);
    glVertex2i(x + w, y + h);
    glTexCoord2f(s1, t1);
    glVertex2i(x + w, y);
    glEnd();
}

bool mouse_in_rect(const InputState& input, int x, int y, int w, int h) {
    // Half-open bounds: a mouse on x + w or y + h is outside.
    return input.mouse_x >= x && input.mouse_x < x + w && input.mouse_y >= y && input.mouse_y < y + h;
}

void clear_panels(RenderState& render) {
    render.panel_count = 0;
}

void claim_panel(RenderState& render, int x, int y, int w, int h) {
    // Empty rectangles are ignored, and claims beyond the 24 slots are silently dropped.
    if (w <= 0 || h <= 0 || render.panel_count >= static_cast<int>(render.panels.size())) return;
    render.panels[static_cast<size_t>(render.panel_count++)] = {x, y, w, h};
}

int place_panel(RenderState& render, int x, int y, int w, int h, int direction) {
    for (int pass = 0; pass < 26; ++pass) {
        bool moved = false;
        for (int i = 0; i < render.panel_count; ++i) {
            const PanelRect& p = render.panels[static_cast<size_t>(i)];
            const bool overlaps = x < p.x + p.w && p.x < x + w && y < p.y + p.h && p.y < y + h;
            if (!overlaps) continue;
            // Jumps just past the overlapping panel with a 4-pixel gap. Example: a panel of height
            // 50 overlapping one at y = 120 moves up to 120 - 50 - 4 = 66.
            y = direction < 1 ? p.y - h - 4 : p.y + p.h + 4;
            moved = true;
        }
        // Repeats until a pass moves nothing, or for at most 26 passes. The final position is
        // claimed even if it still overlaps.
        if (!moved) break;
    }
    claim_panel(render, x, y, w, h);
    return y;
}

float safe_sqrt(float v) {
    return v <= 0 ? 0.0f : std::sqrt(v);
}
float clampf(float x, float low, float high) {
    if (high < low) return low;
    return x < low ? low : x > high ? high : x;
}
float lerpf(float a, float b, float t) {
    return a + (b - a) * t;
}
int floor_int(float v) {
    // Rounds toward negative infinity, so -0.5 gives -1 rather than the 0 a plain cast gives.
    return static_cast<int>(std::floor(v));
}
