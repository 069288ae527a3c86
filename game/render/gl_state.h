// GL conventions every drawing routine relies on: colours, the default state of a pass, the 3D
// projection with a processor copy of its matrices (for culling), fog, the 2D overlay and its
// primitives, the per-frame registry that keeps heads-up panels apart, and small math helpers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct GameState;
struct InputState;

// 0xAARRGGBB; an alpha byte of 0 means opaque, so 0xRRGGBB is an opaque colour.
struct Rgba {
    uint8_t r, g, b, a;
};
Rgba decode_colour(uint32_t colour);
void set_colour(uint32_t colour);
// The RGB colour a fraction t of the way from a to b, each channel rounded.
uint32_t mix_colour(uint32_t a, uint32_t b, float t);

using Mat4 = std::array<float, 16>; // column-major, as GL stores it: element (row, col) at [col * 4 + row]
inline float& at(Mat4& m, int row, int col) {
    return m[static_cast<size_t>(col * 4 + row)];
}
inline float at(const Mat4& m, int row, int col) {
    return m[static_cast<size_t>(col * 4 + row)];
}
Mat4 multiply(const Mat4& a, const Mat4& b);

struct Camera {
    float x = 0, y = 0, z = 0, yaw = 0, pitch = 0, aspect = 4.0f / 3.0f;
};

struct PanelRect {
    int x, y, w, h;
};

struct RenderState {
    Camera camera;
    Mat4 projection{}, view{}; // the culling copy of the GL matrices
    std::array<PanelRect, 24> panels{};
    int panel_count = 0;
};

void reset_gl_state();
// Orthographic pixels over the client area, y downward, blending on, depth test off.
void begin_2d(const GameState& game);
// The same over the lower-left width x height of the frame buffer (a picture painted for a texture).
void begin_2d_area(int width, int height);

// Vertical field of view in degrees; sets GL's projection and keeps the same matrix for culling.
void set_perspective(RenderState& render, float fov_degrees, float aspect, float near, float far);
Mat4 perspective_matrix(float fov_degrees, float aspect, float near, float far);
// Rotation by -pitch about x, then by yaw about y, then translation by the eye's negative.
void set_view_matrix(RenderState& render, float x, float y, float z, float yaw, float pitch);
// Screen position of a world point through the culling copy of the camera's matrices, and its
// distance from the eye; false behind the eye or past `range` metres.
bool project(const RenderState& render, int width, int height, float x, float y, float z, float range,
             float& sx, float& sy, float& distance);
Mat4 view_matrix(float x, float y, float z, float yaw, float pitch);
// Linear fog in the colour (0xRRGGBB); off in fast graphics.
void set_fog(const GameState& game, float start, float end, uint32_t colour);
// Facts about the GL context that every texture bind needs: whether the renderer is the software
// one (fixed at start-up) and whether a display list is being compiled.
void gl_note_software_renderer(bool software);
void gl_note_compiling_list(bool compiling);
// After a texture bind: the software renderer needs texturing toggled to see the new texture.
void bind_texture_fix();

// [2D primitives], in begin_2d coordinates.
void fill_rect(int x, int y, int w, int h, uint32_t colour);
void gradient_rect(int x, int y, int w, int h, uint32_t top, uint32_t bottom);
void frame_rect(int x, int y, int w, int h, uint32_t colour);
void dim_screen(const GameState& game, uint32_t colour);
// One quad of a GL texture name with (s0, t1) at the top-left and (s1, t0) at the bottom-right.
void textured_rect(unsigned texture, int x, int y, int w, int h, float s0, float t0, float s1, float t1,
                   uint32_t colour);
bool mouse_in_rect(const InputState& input, int x, int y, int w, int h);

// [Panel registry]: rectangles claimed by heads-up panels this frame.
void clear_panels(RenderState& render);
void claim_panel(RenderState& render, int x, int y, int w, int h);
// Moves the panel up (direction < 1) or down past every claimed one it overlaps; returns its y.
int place_panel(RenderState& render, int x, int y, int w, int h, int direction);

// [Math helpers]
float safe_sqrt(float v);                     // 0 for arguments <= 0
float clampf(float x, float low, float high); // low wins when high < low
float lerpf(float a, float b, float t);
int floor_int(float v);
