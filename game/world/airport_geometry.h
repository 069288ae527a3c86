// Small shape helpers over the emitters, shared by the hall and the apron.
#pragma once

#include "game/render/geometry.h"

#include <cstdint>

struct GameState;

// A quad turned so that its front faces `toward` (the corners may be given in either order).
void facing_quad(GameState& game, int texture, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 toward, float s1,
                 float t1, uint32_t colour, bool full_bright = false);
// Upright walls in the plane x = const or z = const, facing +1 or -1 along that axis; horizontal
// quads facing up or down. Texture repeats are per metre (0: stretched once).
void wall_x(GameState& game, int texture, float x, float z0, float z1, float y0, float y1, int facing,
            uint32_t colour, float repeats, bool full_bright = false);
void wall_z(GameState& game, int texture, float z, float x0, float x1, float y0, float y1, int facing,
            uint32_t colour, float repeats, bool full_bright = false);
void flat_quad(GameState& game, int texture, float x0, float z0, float x1, float z1, float y, int facing,
               uint32_t colour, float repeats, bool full_bright = false);
void box(GameState& game, int texture, float x0, float y0, float z0, float x1, float y1, float z1,
         uint32_t colour, float repeats = 0);

// A box in a frame placed at (x, z) and turned by `heading` (radians, +z toward +x).
struct Placement {
    float x, z, heading;
    Vec3 point(float lx, float y, float lz) const;
};
void placed_box(GameState& game, int texture, const Placement& at, float lx0, float y0, float lz0, float lx1,
                float y1, float lz1, uint32_t colour);
