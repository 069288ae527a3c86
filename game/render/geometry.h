// Static and dynamic geometry: lit, tessellated quads and boxes, display lists that count their
// vertices, locations captured and cut into chunks sorted by texture, frustum and distance culling,
// and the view-ray pick.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct GameState;

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length(Vec3 v);

struct Box {
    float min_x, min_y, min_z, max_x, max_y, max_z;
};

struct PointLight {
    Vec3 position;
    Vec3 colour;
    float radius;
};

struct LightSet {
    Vec3 ambient{1, 1, 1};
    Vec3 sun_direction{0, -1, 0}; // from the light into the scene
    Vec3 sun_colour{};
    std::array<PointLight, 24> points{};
    int point_count = 0;
    bool outdoor = false;
};

struct CapturedVertex {
    float x, y, z, s, t;
    uint8_t r, g, b;
};

struct Chunk {
    unsigned list = 0;
    Box box{};
    int vertices = 0;
};

struct ChunkSet {
    int count = 0;
    std::array<Chunk, 576> chunks{};
};

struct CoplanarEntry {
    Vec3 normal;
    float distance;
    Box box;
    int texture;
    uint32_t colour;
};

struct GeometryState {
    LightSet light;
    int bound_texture = -1;
    bool batch_open = false;
    std::vector<CoplanarEntry> coplanar; // emptied by end_batch; at most kMaxCoplanar
    bool clip = false;
    float clip_x_min = 0, clip_z_min = 0, clip_x_max = 0, clip_z_max = 0;
    bool capturing = false;
    std::vector<CapturedVertex> captured; // four per captured quad
    std::vector<int> captured_textures;   // one per captured quad (four vertices)
    int capture_texture = 0;
    int64_t total_vertices = 0;
    std::array<int, 4096> list_vertices{};
    unsigned compiling_list = 0;
    int64_t list_start = 0;
    float cylinder_start_angle = 0;
    std::array<std::array<float, 4>, 6> planes{}; // frustum: a x + b y + c z + d >= 0 inside
    int frustums_checked = 0, frustum_mismatches = 0;
};

inline constexpr size_t kMaxCoplanar = 3072;

// [Lights]
void set_ambient(GameState& game, float r, float g, float b);
void set_sun(GameState& game, float dx, float dy, float dz, float r, float g, float b);
void add_point_light(GameState& game, float x, float y, float z, float r, float g, float b, float radius);
void set_outdoor_mode(GameState& game, bool outdoor);
// The light reaching a vertex with the given normal (not clamped).
Vec3 light_at(const LightSet& light, Vec3 vertex, Vec3 normal);

// [Emitters]
// cells < 1: chosen from the quad's size.
void emit_quad(GameState& game, int texture, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float s0, float t0, float s1,
               float t1, uint32_t colour, int cells_u, int cells_v, bool full_bright);
enum BoxFace { FacePlusX = 1, FaceMinusX = 2, FaceTop = 4, FaceBottom = 8, FacePlusZ = 16, FaceMinusZ = 32 };
inline constexpr int kAllFaces = 63;
void emit_box(GameState& game, int texture, float x0, float y0, float z0, float x1, float y1, float z1,
              uint32_t colour, float repeats_per_metre, int face_mask, bool full_bright);
void set_box_clip(GameState& game, bool on, float x_min, float z_min, float x_max, float z_max);
void emit_cylinder(GameState& game, Vec3 from, Vec3 to, int segments, float radius_from, float radius_to,
                   uint32_t colour);
void emit_cone(GameState& game, int segments, uint32_t colour, float x, float base_y, float z, float apex_y,
               float radius, float start_angle);
// Inside an open batch: the quad as a grid of cells of at most ~6 m, without colour or lighting.
void emit_grid_quad(GameState& game, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float s0, float t0, float s1,
                    float t1);
void emit_floor_grid(GameState& game, float x0, float z0, float x1, float z1, float y, float s1, float t1);
void end_batch(GameState& game);

// Cell counts of a quad with edges u and v, as the emitter chooses them.
struct Cells {
    int u, v;
};
Cells quad_cells(Vec3 u, Vec3 v, int cells_u, int cells_v, bool coarse);

// [Display lists] (names up to 4,095 remember their vertex count)
void begin_list(GameState& game, unsigned name);
void end_list(GameState& game);
void call_list(GameState& game, unsigned name);

// [Capture and chunks]
void begin_capture(GameState& game);
// Which captured quads go into which cell of the location's grid, in drawing order.
struct ChunkPlan {
    std::vector<std::vector<int>> cells; // quad indices per non-empty cell, sorted by texture (stable)
};
ChunkPlan plan_chunks(const std::vector<CapturedVertex>& vertices, const std::vector<int>& textures,
                      float cell_size);
void build_chunks(GameState& game, ChunkSet& set, float cell_size);
void delete_chunks(ChunkSet& set);
void draw_chunks(GameState& game, const ChunkSet& set, float draw_distance);

// [Culling and picking]
void frustum_update(GameState& game);
std::array<std::array<float, 4>, 6> frustum_planes(const std::array<float, 16>& projection,
                                                   const std::array<float, 16>& view);
bool box_in_frustum(const GameState& game, const Box& box);
bool box_in_planes(const std::array<std::array<float, 4>, 6>& planes, const Box& box);
float ray_box_distance(float x, float y, float z, float yaw, float pitch, const Box& box, float max_distance);
int pick_box(float x, float y, float z, float yaw, float pitch, const Box* boxes, int count,
             float max_distance);
