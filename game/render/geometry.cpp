/*
 * Emits lit, textured quads either straight into immediate-mode GL batches or into a capture
 * buffer that build_chunks later splits by floor position into display lists; it also tests boxes
 * against the view frustum and a pick ray. Boxes, cylinders and cones all go through emit_quad.
 * That function pushes a quad off coplanar surfaces it overlaps, optionally logs it for audit,
 * subdivides it into cells and lights each corner before use_texture and put_vertex send it out.
 * GeometryState inside GameState holds the open batch and bound texture, the coplanar registry,
 * the lights, per-list vertex counts and the capture buffers. A batch must be closed with
 * end_batch before list, capture or GL state calls, which cannot run between glBegin and glEnd.
 */
#include "game/render/geometry.h"

#include "game/app/diagnostics.h"
#include "game/game_state.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kPi = 3.14159265358979f;
// Only display lists with names below this have their vertex counts recorded and added back in
// call_list.
constexpr int kCountedLists = 4096;
constexpr int kFullBrightTexture = 8; // the plain white plaster used by cylinders and cones

GeometryState& geo(GameState& game) {
    return game.geometry;
}

// A zero vector is returned unchanged rather than divided by zero.
Vec3 normalised(Vec3 v) {
    const float len = length(v);
    return len > 0 ? v * (1.0f / len) : v;
}

Vec3 lerp3(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// Calls corner(a, b) for the four corners of every cell of an nu x nv grid over a quad, in emitting
// order: (a, b) are the corner's fractions along P0->P1 and P0->P3.
template <typename Corner>
void for_each_cell_corner(int nu, int nv, Corner corner) {
    // Corners run (0,0), (1,0), (1,1), (0,1), so every cell is a quad wound the same way as the
    // whole quad.
    static constexpr int kCorner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i)
            for (const auto& c : kCorner)
                corner(static_cast<float>(i + c[0]) / static_cast<float>(nu),
                       static_cast<float>(j + c[1]) / static_cast<float>(nv));
}

// The light can exceed 1 after ambient, sun and point lights are added, so the product is clamped;
// a channel of 200 lit by 1.5 gives 300 and then 255.
uint8_t lit_channel(uint32_t colour, int shift, float light) {
    const float v = static_cast<float>((colour >> shift) & 0xFF) * light;
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Reads p[0] unconditionally, so n must be at least 1.
Box bounds_of(const Vec3* p, int n) {
    Box b{p[0].x, p[0].y, p[0].z, p[0].x, p[0].y, p[0].z};
    for (int i = 1; i < n; ++i) {
        b.min_x = std::min(b.min_x, p[i].x), b.max_x = std::max(b.max_x, p[i].x);
        b.min_y = std::min(b.min_y, p[i].y), b.max_y = std::max(b.max_y, p[i].y);
        b.min_z = std::min(b.min_z, p[i].z), b.max_z = std::max(b.max_z, p[i].z);
    }
    return b;
}

// A strict overlap test widened by margin on both sides; a negative margin needs more than
// touching before intervals count as overlapping.
bool overlap_on_axis(float a0, float a1, float b0, float b1, float margin) {
    return a0 < b1 + margin && b0 < a1 + margin;
}

// Moves a quad that lies on an earlier, different face 3 mm in front of (or behind) it.
void coplanar_nudge(GeometryState& g, Vec3* p, Vec3 n, int texture, uint32_t colour) {
    float d = dot(n, p[0]);
    Box box = bounds_of(p, 4);
    const float margin_x = std::fabs(n.x) > 0.7f ? 0.003f : -0.0005f;
    const float margin_y = std::fabs(n.y) > 0.7f ? 0.003f : -0.0005f;
    const float margin_z = std::fabs(n.z) > 0.7f ? 0.003f : -0.0005f;
    bool forward = false, backward = false;
    float forward_by = 0, backward_by = 0;
    for (const CoplanarEntry& e : g.coplanar) {
        // Faces pointing opposite ways never match, because the dot of their normals is negative.
        if (dot(e.normal, n) < 0.999f || std::fabs(d - e.distance) > 0.0025f) continue;
        if (e.texture == texture && e.colour == colour) continue;
        if (!overlap_on_axis(box.min_x, box.max_x, e.box.min_x, e.box.max_x, margin_x) ||
            !overlap_on_axis(box.min_y, box.max_y, e.box.min_y, e.box.max_y, margin_y) ||
            !overlap_on_axis(box.min_z, box.max_z, e.box.min_z, e.box.max_z, margin_z))
            continue;
        const float diff = d - e.distance;
        if (diff >= 0) {
            const float want = 0.003f - diff;
            if (!forward || want > forward_by) forward_by = want;
            forward = true;
        } else {
            const float want = -0.003f - diff;
            if (!backward || want < backward_by) backward_by = want;
            backward = true;
        }
    }
    const float shift = forward ? forward_by : backward ? backward_by : 0;
    if (shift != 0) {
        for (int i = 0; i < 4; ++i) p[i] = p[i] + n * shift;
        d += shift;
        box = bounds_of(p, 4);
    }
    // The moved quad is registered so later quads keep clear of it; once the registry is full,
    // quads are still nudged but no longer recorded.
    if (g.coplanar.size() < kMaxCoplanar) g.coplanar.push_back({n, d, box, texture, colour});
}

// Closes the open GL quad batch (GL state cannot be read inside one) without touching the registry.
void close_gl_batch(GeometryState& g) {
    if (g.batch_open) glEnd();
    g.batch_open = false;
    g.bound_texture = -1;
}

// Writes one line per quad: the audit tag, texture, whether face culling is on, the colour as six
// hex digits, and each corner in eye space through the column-major modelview matrix, as integers
// of 1/10000 unit. The batch is closed first because glGetFloatv and glIsEnabled cannot run
// between glBegin and glEnd.
void audit_quad(GameState& game, const Vec3* p, int texture, uint32_t colour) {
    close_gl_batch(game.geometry);
    float mv[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    char line[160];
    int n = std::snprintf(line, sizeof line, "%d %d %d %06X", game.audit.tag, texture,
                          glIsEnabled(GL_CULL_FACE) ? 1 : 0, colour & 0xFFFFFF);
    for (int i = 0; i < 4; ++i) {
        const float ex = mv[0] * p[i].x + mv[4] * p[i].y + mv[8] * p[i].z + mv[12];
        const float ey = mv[1] * p[i].x + mv[5] * p[i].y + mv[9] * p[i].z + mv[13];
        const float ez = mv[2] * p[i].x + mv[6] * p[i].y + mv[10] * p[i].z + mv[14];
        n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " %d %d %d",
                           static_cast<int>(ex * 10000), static_cast<int>(ey * 10000),
                           static_cast<int>(ez * 10000));
    }
    audit_append(game, std::string(line) + "\n");
}

// Binds the quad's texture for drawing, or notes it for the capture.
void use_texture(GameState& game, int texture) {
    GeometryState& g = geo(game);
    if (g.capturing) {
        g.capture_texture = texture;
        return;
    }
    if (g.batch_open && texture == g.bound_texture) return;
    // A new texture closes the GL batch only: the coplanar registry lives until end_batch.
    close_gl_batch(g);
    glBindTexture(GL_TEXTURE_2D, texture_gl_name(game, texture));
    bind_texture_fix();
    g.bound_texture = texture;
    glBegin(GL_QUADS);
    g.batch_open = true;
}

void put_vertex(GameState& game, Vec3 p, float s, float t, uint8_t r, uint8_t gr, uint8_t b) {
    GeometryState& g = geo(game);
    ++g.total_vertices;
    // A capture holding a multiple of 4 vertices is at the start of a quad, so one texture is
    // stored per quad; this keeps captured_textures[q] matched with vertices 4q to 4q + 3.
    if (g.capturing) {
        if (g.captured.size() % 4 == 0) g.captured_textures.push_back(g.capture_texture);
        g.captured.push_back({p.x, p.y, p.z, s, t, r, gr, b});
        return;
    }
    glColor3ub(r, gr, b);
    glTexCoord2f(s, t);
    glVertex3f(p.x, p.y, p.z);
    // Vertices sent while compiling a list are not counted here, because call_list adds the list's
    // recorded count each time it is drawn.
    if (g.compiling_list == 0) ++game.app.frame_vertices;
}

} // namespace

float length(Vec3 v) {
    return std::sqrt(dot(v, v));
}

// Starts a new light set: the point lights and sun colour are cleared, so set_sun and
// add_point_light must come after this call.
void set_ambient(GameState& game, float r, float g, float b) {
    LightSet& light = geo(game).light;
    light.ambient = {r, g, b};
    light.point_count = 0;
    light.sun_colour = {};
}

void set_sun(GameState& game, float dx, float dy, float dz, float r, float g, float b) {
    LightSet& light = geo(game).light;
    light.sun_direction = normalised({dx, dy, dz});
    light.sun_colour = {r, g, b};
}

void add_point_light(GameState& game, float x, float y, float z, float r, float g, float b, float radius) {
    LightSet& light = geo(game).light;
    // Lights beyond the fixed array are dropped.
    if (light.point_count >= static_cast<int>(light.points.size())) return;
    light.points[static_cast<size_t>(light.point_count++)] = {{x, y, z}, {r, g, b}, radius};
}

void set_outdoor_mode(GameState& game, bool outdoor) {
    geo(game).light.outdoor = outdoor;
}

Vec3 light_at(const LightSet& light, Vec3 vertex, Vec3 normal) {
    // The sun term uses -dot because sun_direction is the way the light travels, so a face turned
    // against it is lit; a zero direction gives no sun light.
    Vec3 sum = light.ambient + light.sun_colour * std::max(0.0f, -dot(normal, light.sun_direction));
    if (light.outdoor) return sum;
    for (int i = 0; i < light.point_count; ++i) {
        const PointLight& p = light.points[static_cast<size_t>(i)];
        const Vec3 to_light = p.position - vertex;
        const float r = length(to_light);
        // Lights closer than 1 mm or at or beyond their radius add nothing.
        if (r < 0.001f || r >= p.radius) continue;
        const float c = dot(to_light, normal) / r;
        if (c <= 0) continue;
        // The falloff is quadratic in distance: at r = 2 with radius 4 it is 0.25, and a face
        // pointing straight at the light (c = 1) gets 0.25 x 1.0 of its colour. Grazing light
        // still gives 0.35 of the falloff.
        const float falloff = (1 - r / p.radius) * (1 - r / p.radius);
        sum = sum + p.colour * (falloff * (0.65f * c + 0.35f));
    }
    return sum;
}

// Cells give the lighting its resolution across a quad. Coarse mode uses one cell per 16 units
// plus one, at most 20 per side. Otherwise a caller's count of 1 or more is used as given, or one
// cell per 1.2 units plus one, at most 14; a 5-unit edge gets 4 + 1 = 5 cells.
Cells quad_cells(Vec3 u, Vec3 v, int cells_u, int cells_v, bool coarse) {
    if (coarse)
        return {std::min(static_cast<int>(length(u) / 16) + 1, 20),
                std::min(static_cast<int>(length(v) / 16) + 1, 20)};
    return {cells_u >= 1 ? cells_u : std::min(static_cast<int>(length(u) / 1.2f) + 1, 14),
            cells_v >= 1 ? cells_v : std::min(static_cast<int>(length(v) / 1.2f) + 1, 14)};
}

void emit_quad(GameState& game, int texture, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float s0, float t0, float s1,
               float t1, uint32_t colour, int cells_u, int cells_v, bool full_bright) {
    GeometryState& g = geo(game);
    Vec3 p[4] = {p0, p1, p2, p3};
    // The cross product of the diagonals is used because it stays non-zero for the cone's quads,
    // whose last two corners coincide.
    const Vec3 plane = cross(p[2] - p[0], p[3] - p[1]);
    if (length(plane) > 1e-9f) coplanar_nudge(g, p, normalised(plane), texture, colour);
    // Audit runs after the nudge, so it records the position actually drawn.
    if (game.audit.on) audit_quad(game, p, texture, colour);

    const Vec3 u = p[1] - p[0], v = p[3] - p[0];
    const Vec3 normal = normalised(cross(u, v));
    // Full-bright and outdoor quads ignore point lights, so a coarse grid is enough.
    const Cells cells = quad_cells(u, v, cells_u, cells_v, full_bright || g.light.outdoor);
    use_texture(game, texture);
    for_each_cell_corner(cells.u, cells.v, [&](float a, float b) {
        // Bilinear: a moves along P0->P1 and P3->P2, then b moves between those two points;
        // texture coordinates follow a and b linearly.
        const Vec3 pos = lerp3(lerp3(p[0], p[1], a), lerp3(p[3], p[2], a), b);
        const Vec3 light = full_bright ? Vec3{1, 1, 1} : light_at(g.light, pos, normal);
        put_vertex(game, pos, s0 + a * (s1 - s0), t0 + b * (t1 - t0), lit_channel(colour, 16, light.x),
                   lit_channel(colour, 8, light.y), lit_channel(colour, 0, light.z));
    });
}

// With clipping on, faces lying on or within 4 mm outside the clip rectangle's edges are dropped.
// For x0 < x1, y0 < y1 and z0 < z1, each face's corners are ordered so that (P1 - P0) x (P3 - P0)
// points out of the box. With repeats > 0 the texture spans extent x repeats, so a 2.5-unit side
// with repeats 2 runs s from 0 to 5; otherwise each face shows it once.
void emit_box(GameState& game, int texture, float x0, float y0, float z0, float x1, float y1, float z1,
              uint32_t colour, float repeats, int mask, bool full_bright) {
    const GeometryState& g = geo(game);
    if (g.clip) {
        if (x1 >= g.clip_x_max - 0.004f) mask &= ~FacePlusX;
        if (x0 <= g.clip_x_min + 0.004f) mask &= ~FaceMinusX;
        if (z1 >= g.clip_z_max - 0.004f) mask &= ~FacePlusZ;
        if (z0 <= g.clip_z_min + 0.004f) mask &= ~FaceMinusZ;
    }
    const auto range = [repeats](float extent) { return repeats > 0 ? extent * repeats : 1.0f; };
    const float w = range(x1 - x0), h = range(y1 - y0), d = range(z1 - z0);
    struct Face {
        int bit;
        Vec3 p0, p1, p2, p3;
        float s, t;
    };
    const Face faces[] = {
        {FacePlusX, {x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, d, h},
        {FaceMinusX, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, d, h},
        {FacePlusZ, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, w, h},
        {FaceMinusZ, {x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, w, h},
        {FaceTop, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}, w, d},
        {FaceBottom, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, w, d},
    };
    for (const Face& f : faces)
        if (mask & f.bit)
            emit_quad(game, texture, f.p0, f.p1, f.p2, f.p3, 0, 0, f.s, f.t, colour, 0, 0, full_bright);
}

// The clip stays in force for every later emit_box until it is turned off.
void set_box_clip(GameState& game, bool on, float x_min, float z_min, float x_max, float z_max) {
    GeometryState& g = geo(game);
    g.clip = on;
    g.clip_x_min = x_min, g.clip_z_min = z_min, g.clip_x_max = x_max, g.clip_z_max = z_max;
}

void emit_cylinder(GameState& game, Vec3 from, Vec3 to, int segments, float radius_from, float radius_to,
                   uint32_t colour) {
    const Vec3 axis = normalised(to - from);
    // from == to gives a zero axis, and fewer than 3 segments cannot enclose anything, so both
    // emit nothing.
    if (segments < 3 || length(axis) == 0) return;
    // Side vectors: across the axis, from the world's up (or x when the axis is near vertical).
    const Vec3 reference = std::fabs(axis.y) > 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 side = normalised(cross(reference, axis));
    // axis and side are perpendicular unit vectors, so other is a unit vector too and the rings
    // are circular.
    const Vec3 other = cross(axis, side);
    // The start angle from the state rotates where the segment seams fall.
    const float start = geo(game).cylinder_start_angle;
    const auto ring = [&](float angle, Vec3 centre, float radius) {
        return centre + (side * std::cos(angle) + other * std::sin(angle)) * radius;
    };
    for (int i = 0; i < segments; ++i) {
        const float a0 = start + 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = start + 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        // Each segment is a single lit cell with the texture stretched once; the two radii allow a
        // tapered side.
        emit_quad(game, kFullBrightTexture, ring(a0, from, radius_from), ring(a1, from, radius_from),
                  ring(a1, to, radius_to), ring(a0, to, radius_to), 0, 0, 1, 1, colour, 1, 1, false);
    }
}

// Each segment emits a side triangle as a quad with the apex doubled, and a base triangle to the
// centre as a quad with the centre doubled. The base is 8 darker per channel, clamped at 0, so
// 0x050A10 becomes 0x000208. When the apex is below the base, both windings are swapped so the
// faces still point outward.
void emit_cone(GameState& game, int segments, uint32_t colour, float x, float base_y, float z, float apex_y,
               float radius, float start_angle) {
    if (segments < 3) return;
    const Vec3 apex{x, apex_y, z}, centre{x, base_y, z};
    const auto rim = [&](int i) {
        const float a = start_angle + 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return Vec3{x + std::cos(a) * radius, base_y, z - std::sin(a) * radius};
    };
    const auto darker = [](uint32_t c) {
        uint32_t out = 0;
        for (int shift : {16, 8, 0})
            out |= static_cast<uint32_t>(std::max(0, static_cast<int>((c >> shift) & 0xFF) - 8)) << shift;
        return out;
    };
    const bool up = apex_y >= base_y;
    for (int i = 0; i < segments; ++i) {
        const Vec3 a = rim(i), b = rim(i + 1);
        // Counter-clockwise seen from outside: rim points in increasing angle run anticlockwise from above.
        if (up) {
            emit_quad(game, kFullBrightTexture, a, b, apex, apex, 0, 0, 1, 1, colour, 1, 1, false);
            emit_quad(game, kFullBrightTexture, b, a, centre, centre, 0, 0, 1, 1, darker(colour), 1, 1,
                      false);
        } else {
            emit_quad(game, kFullBrightTexture, b, a, apex, apex, 0, 0, 1, 1, colour, 1, 1, false);
            emit_quad(game, kFullBrightTexture, a, b, centre, centre, 0, 0, 1, 1, darker(colour), 1, 1,
                      false);
        }
    }
}

// Emits bare texture coordinates and positions with no binding, colour, lighting, nudging or
// capture. The caller must therefore have a GL_QUADS block open with its texture and colour set.
// Cells are one per 6 units plus one, kept within 1-64 per side.
void emit_grid_quad(GameState& game, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float s0, float t0, float s1,
                    float t1) {
    const int nu = std::clamp(static_cast<int>(length(p1 - p0) / 6) + 1, 1, 64);
    const int nv = std::clamp(static_cast<int>(length(p3 - p0) / 6) + 1, 1, 64);
    GeometryState& g = geo(game);
    for_each_cell_corner(nu, nv, [&](float a, float b) {
        const Vec3 pos = lerp3(lerp3(p0, p1, a), lerp3(p3, p2, a), b);
        glTexCoord2f(s0 + a * (s1 - s0), t0 + b * (t1 - t0));
        glVertex3f(pos.x, pos.y, pos.z);
        ++g.total_vertices;
        if (g.compiling_list == 0) ++game.app.frame_vertices;
    });
}

void emit_floor_grid(GameState& game, float x0, float z0, float x1, float z1, float y, float s1, float t1) {
    // The corner order makes (P1 - P0) x (P3 - P0) point up for x0 < x1 and z0 < z1; t runs from
    // the z1 edge toward z0.
    emit_grid_quad(game, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0}, 0, 0, s1, t1);
}

// Clearing the registry limits coplanar nudging to quads within one batch.
void end_batch(GameState& game) {
    GeometryState& g = geo(game);
    close_gl_batch(g);
    g.coplanar.clear();
}

// The open quad batch is closed first, because glNewList cannot be called between glBegin and
// glEnd; list_start records where this list's vertices begin.
void begin_list(GameState& game, unsigned name) {
    GeometryState& g = geo(game);
    end_batch(game);
    glNewList(name, GL_COMPILE);
    g.compiling_list = name;
    gl_note_compiling_list(true);
    g.list_start = g.total_vertices;
}

void end_list(GameState& game) {
    GeometryState& g = geo(game);
    end_batch(game);
    glEndList();
    // Lists named 4096 or above are compiled but not counted, and call_list adds nothing for them.
    if (g.compiling_list < kCountedLists)
        g.list_vertices[g.compiling_list] = static_cast<int>(g.total_vertices - g.list_start);
    g.compiling_list = 0;
    gl_note_compiling_list(false);
}

void call_list(GameState& game, unsigned name) {
    glCallList(name);
    if (name < kCountedLists) game.app.frame_vertices += geo(game).list_vertices[name];
}

// From here every emitted quad goes into the capture buffer instead of GL until build_chunks; room
// is reserved for 65,536 vertices.
void begin_capture(GameState& game) {
    end_batch(game);
    GeometryState& g = geo(game);
    g.capturing = true;
    g.captured.clear();
    g.captured.reserve(65536);
    g.captured_textures.clear();
}

// A quad's centre is the midpoint of corners 0 and 2, its diagonal. The centres' bounding
// rectangle is split into one cell per cell_size plus one on each axis, at most 24; extents of 100
// with a cell size of 32 give 4 cells. Quads past min(textures, vertices / 4) are ignored. Only
// non-empty cells make entries, in row order, so an entry's index is not its grid position.
ChunkPlan plan_chunks(const std::vector<CapturedVertex>& vertices, const std::vector<int>& textures,
                      float cell_size) {
    ChunkPlan plan;
    const size_t quads = std::min(textures.size(), vertices.size() / 4);
    if (quads == 0) return plan;
    std::vector<float> cx(quads), cz(quads);
    float min_x = 1e30f, max_x = -1e30f, min_z = 1e30f, max_z = -1e30f;
    for (size_t q = 0; q < quads; ++q) {
        const CapturedVertex& a = vertices[q * 4];
        const CapturedVertex& c = vertices[q * 4 + 2];
        cx[q] = (a.x + c.x) / 2, cz[q] = (a.z + c.z) / 2;
        min_x = std::min(min_x, cx[q]), max_x = std::max(max_x, cx[q]);
        min_z = std::min(min_z, cz[q]), max_z = std::max(max_z, cz[q]);
    }
    const float extent_x = max_x - min_x, extent_z = max_z - min_z;
    const int nx = std::min(static_cast<int>(extent_x / cell_size) + 1, 24);
    const int nz = std::min(static_cast<int>(extent_z / cell_size) + 1, 24);
    std::vector<int> cell_of(quads);
    std::vector<int> counts(static_cast<size_t>(nx * nz) + 1, 0);
    for (size_t q = 0; q < quads; ++q) {
        const int ix =
            std::clamp(static_cast<int>(std::floor(nx * (cx[q] - min_x) / (extent_x + 0.001f))), 0, nx - 1);
        const int iz =
            std::clamp(static_cast<int>(std::floor(nz * (cz[q] - min_z) / (extent_z + 0.001f))), 0, nz - 1);
        cell_of[q] = iz * nx + ix;
        // Counts are stored one place up so the prefix sum below turns counts[c] into cell c's
        // first slot and counts[c + 1] into its end.
        ++counts[static_cast<size_t>(cell_of[q]) + 1];
    }
    // Counting sort by cell keeps the capture order inside each cell.
    for (size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
    std::vector<int> ordered(quads);
    // Write cursors start at each cell's first slot and advance as its quads are placed.
    std::vector<int> next(counts.begin(), counts.end() - 1);
    for (size_t q = 0; q < quads; ++q)
        ordered[static_cast<size_t>(next[static_cast<size_t>(cell_of[q])]++)] = static_cast<int>(q);
    for (int cell = 0; cell < nx * nz; ++cell) {
        const auto begin = ordered.begin() + counts[static_cast<size_t>(cell)];
        const auto end = ordered.begin() + counts[static_cast<size_t>(cell) + 1];
        if (begin == end) continue;
        std::vector<int> quads_in_cell(begin, end);
        // Insertion sort by texture: stable, and cells are small.
        for (size_t i = 1; i < quads_in_cell.size(); ++i) {
            const int q = quads_in_cell[i];
            size_t j = i;
            for (; j > 0 &&
                   textures[static_cast<size_t>(quads_in_cell[j - 1])] > textures[static_cast<size_t>(q)];
                 --j)
                quads_in_cell[j] = quads_in_cell[j - 1];
            quads_in_cell[j] = q;
        }
        plan.cells.push_back(std::move(quads_in_cell));
    }
    return plan;
}

// Capture mode ends before anything is compiled. Cells past the capacity of set.chunks are not
// built. Each chunk's box covers all of its vertices, not only the centres, so culling sees the
// whole extent. glEnd comes before each rebind because binding is not allowed inside glBegin and
// glEnd.
void build_chunks(GameState& game, ChunkSet& set, float cell_size) {
    GeometryState& g = geo(game);
    g.capturing = false;
    const ChunkPlan plan = plan_chunks(g.captured, g.captured_textures, cell_size);
    set.count = 0;
    for (const auto& cell : plan.cells) {
        if (set.count >= static_cast<int>(set.chunks.size())) break;
        Chunk& chunk = set.chunks[static_cast<size_t>(set.count++)];
        chunk.list = glGenLists(1);
        chunk.box = {1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
        chunk.vertices = static_cast<int>(cell.size()) * 4;
        glNewList(chunk.list, GL_COMPILE);
        gl_note_compiling_list(true);
        int bound = -1;
        for (int q : cell) {
            const int texture = g.captured_textures[static_cast<size_t>(q)];
            if (texture != bound) {
                if (bound >= 0) glEnd();
                glBindTexture(GL_TEXTURE_2D, texture_gl_name(game, texture));
                glBegin(GL_QUADS);
                bound = texture;
            }
            for (int k = 0; k < 4; ++k) {
                const CapturedVertex& v = g.captured[static_cast<size_t>(q) * 4 + static_cast<size_t>(k)];
                glColor3ub(v.r, v.g, v.b);
                glTexCoord2f(v.s, v.t);
                glVertex3f(v.x, v.y, v.z);
                Box& b = chunk.box;
                b.min_x = std::min(b.min_x, v.x), b.max_x = std::max(b.max_x, v.x);
                b.min_y = std::min(b.min_y, v.y), b.max_y = std::max(b.max_y, v.y);
                b.min_z = std::min(b.min_z, v.z), b.max_z = std::max(b.max_z, v.z);
            }
        }
        if (bound >= 0) glEnd();
        glEndList();
        gl_note_compiling_list(false);
    }
    // Swapping with empty vectors releases their memory, which clear would keep.
    std::vector<CapturedVertex>().swap(g.captured);
    std::vector<int>().swap(g.captured_textures);
    end_batch(game);
}

void delete_chunks(ChunkSet& set) {
    for (int i = 0; i < set.count; ++i) glDeleteLists(set.chunks[static_cast<size_t>(i)].list, 1);
    set.count = 0;
}

// The planes are refreshed from the render matrices on every call. The distance test is in the x-z
// plane, from the camera to the nearest point of a chunk's box; with a box spanning x 10-20 and
// the camera at x 25, gx is 5. Fast graphics shortens the limit to 75%, a limit of 0 or less turns
// the distance test off, and /nocull skips both tests.
void draw_chunks(GameState& game, const ChunkSet& set, float draw_distance) {
    frustum_update(game);
    const bool no_cull = game.app.command_line.has("/nocull");
    const float limit = game.app.fast_graphics > 0 ? 0.75f * draw_distance : draw_distance;
    const Camera& cam = game.render.camera;
    for (int i = 0; i < set.count; ++i) {
        const Chunk& chunk = set.chunks[static_cast<size_t>(i)];
        if (!no_cull) {
            const Box& b = chunk.box;
            const float gx = cam.x < b.min_x ? b.min_x - cam.x : cam.x > b.max_x ? cam.x - b.max_x : 0;
            const float gz = cam.z < b.min_z ? b.min_z - cam.z : cam.z > b.max_z ? cam.z - b.max_z : 0;
            if (limit > 0 && std::sqrt(gx * gx + gz * gz) > limit) continue;
            if (!box_in_frustum(game, b)) continue;
        }
        glCallList(chunk.list);
        game.app.frame_vertices += chunk.vertices;
    }
}

std::array<std::array<float, 4>, 6> frustum_planes(const std::array<float, 16>& projection,
                                                   const std::array<float, 16>& view) {
    // Entry 2k of each plane is at(m, 3, c) + at(m, k, c) and entry 2k + 1 the difference, for k
    // 0-2. box_in_planes reads each plane as (a, b, c, d) with the inside where ax + by + cz + d
    // >= 0; the planes are not normalised, which is enough because only the sign is tested.
    const Mat4 m = multiply(projection, view);
    std::array<std::array<float, 4>, 6> planes{};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 4; ++c) {
            planes[static_cast<size_t>(k * 2)][static_cast<size_t>(c)] = at(m, 3, c) + at(m, k, c);
            planes[static_cast<size_t>(k * 2 + 1)][static_cast<size_t>(c)] = at(m, 3, c) - at(m, k, c);
        }
    return planes;
}

void frustum_update(GameState& game) {
    GeometryState& g = geo(game);
    g.planes = frustum_planes(game.render.projection, game.render.view);
    // With /cullcheck, GL's current matrices are compared element by element, within 0.002,
    // against the stored ones, and checks and mismatches are counted; the planes are not changed.
    if (!game.app.command_line.has("/cullcheck")) return;
    float projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    bool mismatch = false;
    for (size_t i = 0; i < 16; ++i)
        if (std::fabs(projection[i] - game.render.projection[i]) > 0.002f ||
            std::fabs(modelview[i] - game.render.view[i]) > 0.002f)
            mismatch = true;
    ++g.frustums_checked;
    if (mismatch) ++g.frustum_mismatches;
}

// For each plane the corner furthest along its normal is tested. If even that corner is behind the
// plane, the whole box is outside. A box outside the frustum but across the extension of several
// planes can still pass.
bool box_in_planes(const std::array<std::array<float, 4>, 6>& planes, const Box& b) {
    for (const auto& p : planes) {
        const float x = p[0] > 0 ? b.max_x : b.min_x;
        const float y = p[1] > 0 ? b.max_y : b.min_y;
        const float z = p[2] > 0 ? b.max_z : b.min_z;
        if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return false;
    }
    return true;
}

bool box_in_frustum(const GameState& game, const Box& box) {
    return box_in_planes(game.geometry.planes, box);
}

float ray_box_distance(float x, float y, float z, float yaw, float pitch, const Box& box,
                       float max_distance) {
    // Yaw 0 and pitch 0 look along -z; yaw turns toward +x and pitch toward +y.
    const float dir[3] = {std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
    const float origin[3] = {x, y, z};
    const float lo[3] = {box.min_x, box.min_y, box.min_z}, hi[3] = {box.max_x, box.max_y, box.max_z};
    // Distances are clipped to the slab of each axis in turn. The result is the entry distance, 0
    // when the origin is inside the box, and -1 when the ray misses or only reaches the box beyond
    // max_distance. Example: origin z 0, box z -5..-3, looking along -z gives t 5 and 3, swapped,
    // so the result is 3.
    float enter = 0, leave = max_distance;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(dir[axis]) < 0.00001f) {
            // A ray parallel to this axis hits only if its origin lies within the box's range on
            // that axis.
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return -1;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / dir[axis], t1 = (hi[axis] - origin[axis]) / dir[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return -1;
    }
    return enter;
}

int pick_box(float x, float y, float z, float yaw, float pitch, const Box* boxes, int count,
             float max_distance) {
    int best = -1;
    float nearest = 0;
    for (int i = 0; i < count; ++i) {
        const float d = ray_box_distance(x, y, z, yaw, pitch, boxes[i], max_distance);
        // The strict < keeps the earlier box on equal distances; -1 means no box was hit.
        if (d >= 0 && (best < 0 || d < nearest)) best = i, nearest = d;
    }
    return best;
}
