/*
 * Builds shapes on top of emit_quad and emit_box: quads turned to face a given direction, walls
 * and floors on an axis plane, plain boxes, and boxes in a turned local frame. Which side of a
 * quad is its front follows only from the order its corners are passed in, so each helper picks
 * one of two mirror-image orders. Texture spans come from range(), which turns a repeats-per-metre
 * figure into the texture coordinate reached at the quad's far edge.
 */
#include "game/world/airport_geometry.h"

#include <cmath>

namespace {
// A 4 m wall at 0.5 repeats per metre gets coordinate 2. Repeats of 0 or below give 1, which
// stretches the texture once across.
float range(float extent, float repeats) {
    return repeats > 0 ? extent * repeats : 1.0f;
}
} // namespace

void facing_quad(GameState& game, int texture, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 toward, float s1,
                 float t1, uint32_t colour, bool full_bright) {
    // The cross product of the two edges leaving p0 points out of the front that the corner order
    // implies. When it points away from `toward`, swapping the corners in pairs reverses the order
    // and so the front.
    if (dot(cross(p1 - p0, p3 - p0), toward) < 0)
        emit_quad(game, texture, p1, p0, p3, p2, 0, 0, s1, t1, colour, 0, 0, full_bright);
    else
        emit_quad(game, texture, p0, p1, p2, p3, 0, 0, s1, t1, colour, 0, 0, full_bright);
}

void wall_x(GameState& game, int texture, float x, float z0, float z1, float y0, float y1, int facing,
            uint32_t colour, float repeats, bool full_bright) {
    const float s = range(z1 - z0, repeats), t = range(y1 - y0, repeats);
    // Any facing that is not positive, 0 included, takes the second order.
    if (facing > 0)
        emit_quad(game, texture, {x, y0, z1}, {x, y0, z0}, {x, y1, z0}, {x, y1, z1}, 0, 0, s, t, colour, 0, 0,
                  full_bright);
    else
        emit_quad(game, texture, {x, y0, z0}, {x, y0, z1}, {x, y1, z1}, {x, y1, z0}, 0, 0, s, t, colour, 0, 0,
                  full_bright);
}

void wall_z(GameState& game, int texture, float z, float x0, float x1, float y0, float y1, int facing,
            uint32_t colour, float repeats, bool full_bright) {
    const float s = range(x1 - x0, repeats), t = range(y1 - y0, repeats);
    if (facing > 0)
        emit_quad(game, texture, {x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, 0, 0, s, t, colour, 0, 0,
                  full_bright);
    else
        emit_quad(game, texture, {x1, y0, z}, {x0, y0, z}, {x0, y1, z}, {x1, y1, z}, 0, 0, s, t, colour, 0, 0,
                  full_bright);
}

void flat_quad(GameState& game, int texture, float x0, float z0, float x1, float z1, float y, int facing,
               uint32_t colour, float repeats, bool full_bright) {
    const float s = range(x1 - x0, repeats), t = range(z1 - z0, repeats);
    if (facing > 0)
        emit_quad(game, texture, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0}, 0, 0, s, t, colour, 0, 0,
                  full_bright);
    else
        emit_quad(game, texture, {x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, 0, 0, s, t, colour, 0, 0,
                  full_bright);
}

void box(GameState& game, int texture, float x0, float y0, float z0, float x1, float y1, float z1,
         uint32_t colour, float repeats) {
    // Always emits all six faces, never full-bright.
    emit_box(game, texture, x0, y0, z0, x1, y1, z1, colour, repeats, kAllFaces, false);
}

Vec3 Placement::point(float lx, float y, float lz) const {
    // Local x maps to (cos, -sin) and local z to (sin, cos) in world x, z. At heading π/2, local
    // (0, 1) lands at (x + 1, z), so +z turns toward +x; y is passed through unchanged.
    const float c = std::cos(heading), s = std::sin(heading);
    return {x + lx * c + lz * s, y, z - lx * s + lz * c};
}

void placed_box(GameState& game, int texture, const Placement& at, float lx0, float y0, float lz0, float lx1,
                float y1, float lz1, uint32_t colour) {
    // Every face keeps its texture stretched once (1 × 1), whatever the box size. A turn about the
    // vertical axis is not a mirror, so the corner orders keep their fronts outward.
    const auto p = [&](float lx, float y, float lz) { return at.point(lx, y, lz); };
    // The corners of emit_box's faces, carried into the placement.
    emit_quad(game, texture, p(lx1, y0, lz1), p(lx1, y0, lz0), p(lx1, y1, lz0), p(lx1, y1, lz1), 0, 0, 1, 1,
              colour, 0, 0, false);
    emit_quad(game, texture, p(lx0, y0, lz0), p(lx0, y0, lz1), p(lx0, y1, lz1), p(lx0, y1, lz0), 0, 0, 1, 1,
              colour, 0, 0, false);
    emit_quad(game, texture, p(lx0, y0, lz1), p(lx1, y0, lz1), p(lx1, y1, lz1), p(lx0, y1, lz1), 0, 0, 1, 1,
              colour, 0, 0, false);
    emit_quad(game, texture, p(lx1, y0, lz0), p(lx0, y0, lz0), p(lx0, y1, lz0), p(lx1, y1, lz0), 0, 0, 1, 1,
              colour, 0, 0, false);
    emit_quad(game, texture, p(lx0, y1, lz1), p(lx1, y1, lz1), p(lx1, y1, lz0), p(lx0, y1, lz0), 0, 0, 1, 1,
              colour, 0, 0, false);
    emit_quad(game, texture, p(lx0, y0, lz0), p(lx1, y0, lz0), p(lx1, y0, lz1), p(lx0, y0, lz1), 0, 0, 1, 1,
              colour, 0, 0, false);
}
