/*
 * Tests for the geometry emitters, lights, chunk planning, frustum culling and picking. Most tests
 * emit into a capture buffer instead of GL, then read back captured vertices in groups of four per
 * quad, with one texture entry per quad. Pure helpers such as quad_cells, light_at, plan_chunks,
 * box_in_planes and pick_box are called directly on hand-made inputs.
 */
#include "game/render/geometry.h"

#include "game/game_state.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Geometry captured instead of drawn, so the emitters run without GL.
struct Capture : ::testing::Test {
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    // Capture must be started before any emitter runs, so every TEST_F sees vertices in `captured`
    // rather than GL calls.
    void SetUp() override { begin_capture(*game); }
    GeometryState& g() { return game->geometry; }
    // Counts quads, not vertices: the capture keeps one texture entry for every four vertices.
    size_t quads() const { return game->geometry.captured_textures.size(); }
};

TEST(Cells, AutomaticAndCoarseCounts) {
    struct Case {
        float u, v;
        int cells_u, cells_v;
        bool coarse;
        int want_u, want_v;
    };
    // With 0 as the requested count, cells are chosen automatically. The 10 m edge gives 9 cells
    // normally but 1 when coarse. Explicit counts of 3 and 2 pass through unchanged. The last case
    // sits on a boundary: a 1.19 edge stays one cell while a 1.2 edge becomes two.
    const Case cases[] = {
        {10, 1, 0, 0, false, 9, 1},   {10, 1, 0, 0, true, 1, 1},  {100, 0.5f, 0, 0, false, 14, 1},
        {400, 40, 0, 0, true, 20, 3}, {10, 1, 3, 2, false, 3, 2}, {1.19f, 1.2f, 0, 0, false, 1, 2},
    };
    for (const auto& c : cases) {
        const Cells cells = quad_cells({c.u, 0, 0}, {0, c.v, 0}, c.cells_u, c.cells_v, c.coarse);
        EXPECT_EQ(cells.u, c.want_u) << c.u << " x " << c.v;
        EXPECT_EQ(cells.v, c.want_v) << c.u << " x " << c.v;
    }
}

TEST(Lights, AmbientSunAndPointLights) {
    LightSet light;
    light.ambient = {0.2f, 0.2f, 0.2f};
    light.sun_direction = {0, -1, 0};
    light.sun_colour = {0.5f, 0.5f, 0.5f};
    const Vec3 up{0, 1, 0};
    // Ambient 0.2 plus sun 0.5 times a full facing of 1 gives 0.7. A normal facing down gets only
    // the 0.2 ambient.
    EXPECT_NEAR(light_at(light, {0, 0, 0}, up).x, 0.7f, 1e-6); // faces the sun
    EXPECT_NEAR(light_at(light, {0, 0, 0}, {0, -1, 0}).x, 0.2f, 1e-6);
    light.points[0] = {{0, 2, 0}, {1, 0, 0}, 4};
    light.point_count = 1;
    // r = 2 of radius 4, straight above: (1 - 0.5)^2 * (0.65 + 0.35) = 0.25.
    EXPECT_NEAR(light_at(light, {0, 0, 0}, up).x, 0.95f, 1e-6);
    // The point light is pure red, so green keeps the 0.7 from ambient and sun while red gains
    // 0.25.
    EXPECT_NEAR(light_at(light, {0, 0, 0}, up).y, 0.7f, 1e-6);
    EXPECT_NEAR(light_at(light, {0, 0, 0}, {0, -1, 0}).x, 0.2f, 1e-6); // facing away
    // The point at y = -3 is 5 m from the light, beyond its 4 m radius, so nothing is added.
    EXPECT_NEAR(light_at(light, {0, -3, 0}, up).x, 0.7f, 1e-6);        // beyond the radius
    light.outdoor = true;
    EXPECT_NEAR(light_at(light, {0, 0, 0}, up).x, 0.7f, 1e-6); // point lights ignored outdoors
}

TEST_F(Capture, TwentyFifthPointLightIsIgnoredAndAmbientClearsThem) {
    // Thirty lights are added but the set holds 24, the size of LightSet::points, and the rest are
    // dropped.
    for (int i = 0; i < 30; ++i) add_point_light(*game, 0, 0, 0, 1, 1, 1, 1);
    EXPECT_EQ(g().light.point_count, 24);
    set_sun(*game, 0, -2, 0, 1, 1, 1);
    // The sun direction (0, -2, 0) is stored normalised to unit length.
    EXPECT_FLOAT_EQ(g().light.sun_direction.y, -1);
    set_ambient(*game, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(g().light.point_count, 0);
    EXPECT_EQ(g().light.sun_colour.x, 0);
}

TEST_F(Capture, QuadIsTessellatedLitAndCounted) {
    set_ambient(*game, 0.5f, 0.5f, 0.5f);
    // Ambient 0.5 and no sun halve the colour 0xFF8040: 255 becomes 127, 0x80 becomes 64 and 0x40
    // becomes 32. The 10 x 1 quad is cut into 9 x 1 cells, giving 9 quads and 36 vertices.
    emit_quad(*game, 3, {0, 0, 0}, {10, 0, 0}, {10, 1, 0}, {0, 1, 0}, 0, 0, 1, 1, 0xFF8040, 0, 0, false);
    EXPECT_EQ(quads(), 9u);
    EXPECT_EQ(g().total_vertices, 36);
    const CapturedVertex& v = g().captured[0];
    EXPECT_EQ(v.r, 127);
    EXPECT_EQ(v.g, 64);
    EXPECT_EQ(v.b, 32);
    // The last cell ends at P2 with texture coordinates (s1, t1).
    const CapturedVertex& last = g().captured[4 * 8 + 2];
    EXPECT_FLOAT_EQ(last.x, 10);
    EXPECT_FLOAT_EQ(last.s, 1);
    EXPECT_FLOAT_EQ(last.t, 1);
    emit_quad(*game, 3, {0, 0, 5}, {10, 0, 5}, {10, 1, 5}, {0, 1, 5}, 0, 0, 1, 1, 0xFF8040, 0, 0, true);
    // Full-bright quads skip both tessellation and lighting, so the 10 x 1 quad stays one quad and
    // red stays 255.
    EXPECT_EQ(quads(), 10u); // full-bright: 1 x 1
    EXPECT_EQ(g().captured.back().r, 255);
}

TEST_F(Capture, PosterOnAWallMovesThreeMillimetresForward) {
    // A wall facing +z at z = 0, then a poster of another texture on it.
    emit_quad(*game, 1, {0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, 0, 0, 1, 1, 0xFFFFFF, 1, 1, false);
    // The poster shares the wall's plane but not its texture, so its vertices are pushed 0.003
    // along the wall's +z normal. captured[4] is the poster's first vertex.
    emit_quad(*game, 2, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, 0, 0, 1, 1, 0xFFFFFF, 1, 1, false);
    EXPECT_NEAR(g().captured[4].z, 0.003f, 1e-6);
    // Same texture and colour in the same plane: left as it is.
    emit_quad(*game, 1, {0.5f, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5f, 1, 0}, 0, 0, 1, 1, 0xFFFFFF, 1, 1, false);
    EXPECT_FLOAT_EQ(g().captured[8].z, 0);
    // A face only touching the wall's edge is not moved.
    emit_quad(*game, 5, {4, 0, 0}, {5, 0, 0}, {5, 1, 0}, {4, 1, 0}, 0, 0, 1, 1, 0xFFFFFF, 1, 1, false);
    EXPECT_FLOAT_EQ(g().captured[12].z, 0);
    // The batch's end forgets the registry.
    end_batch(*game);
    emit_quad(*game, 7, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, 0, 0, 1, 1, 0xFFFFFF, 1, 1, false);
    EXPECT_FLOAT_EQ(g().captured[16].z, 0);
}

TEST_F(Capture, CoplanarRegistryHoldsAtMost3072Quads) {
    // Each quad is requested as 1 x 1 cells, so each adds exactly one captured quad and at most
    // one registry entry.
    for (int i = 0; i < 3100; ++i)
        emit_quad(*game, 1, {float(i), 0, 0}, {i + 0.5f, 0, 0}, {i + 0.5f, 1, 0}, {float(i), 1, 0}, 0, 0, 1,
                  1, 0xFFFFFF, 1, 1, false);
    EXPECT_EQ(g().coplanar.size(), kMaxCoplanar);
    // The 3,073rd quad is still emitted; a poster on it is no longer nudged.
    emit_quad(*game, 2, {3080, 0, 0}, {3080.4f, 0, 0}, {3080.4f, 1, 0}, {3080, 1, 0}, 0, 0, 1, 1, 0xFFFFFF, 1,
              1, false);
    EXPECT_EQ(quads(), 3101u);
    EXPECT_FLOAT_EQ(g().captured.back().z, 0);
}

TEST_F(Capture, BoxFacesFollowTheMaskAndTheClip) {
    // One box with two faces in the mask: the +x face is captured before the top, whatever order
    // the mask bits are given in.
    emit_box(*game, 4, 0, 0, 0, 1, 1, 1, 0xFFFFFF, 1, FaceTop | FacePlusX, false);
    ASSERT_EQ(quads(), 2u);
    EXPECT_FLOAT_EQ(g().captured[0].x, 1); // +x comes first
    EXPECT_FLOAT_EQ(g().captured[4].y, 1); // then the top
    set_box_clip(*game, true, 0, 0, 1, 1);
    // The unit box's four sides all lie on the clip rectangle's edges, so none of them is emitted.
    emit_box(*game, 4, 0, 0, 0, 1, 1, 1, 0xFFFFFF, 1, FacePlusX | FaceMinusX | FacePlusZ | FaceMinusZ, false);
    EXPECT_EQ(quads(), 2u); // every side lies on the clip's edges
    // The inset box lies inside the clip and all six faces are emitted, for 8 quads in total.
    emit_box(*game, 4, 0.2f, 0, 0.2f, 0.8f, 1, 0.8f, 0xFFFFFF, 0, kAllFaces, false);
    EXPECT_EQ(quads(), 8u);
    // Repeats 0 stretches the texture once over the face.
    EXPECT_FLOAT_EQ(g().captured[8 + 2].s, 1);
}

TEST_F(Capture, BoxFacesPointOutward) {
    emit_box(*game, 4, -1, -1, -1, 1, 1, 1, 0xFFFFFF, 1, kAllFaces, true);
    ASSERT_EQ(quads(), 6u);
    for (size_t q = 0; q < 6; ++q) {
        const auto& c = g().captured;
        const Vec3 p0{c[q * 4].x, c[q * 4].y, c[q * 4].z}, p1{c[q * 4 + 1].x, c[q * 4 + 1].y, c[q * 4 + 1].z},
            p3{c[q * 4 + 3].x, c[q * 4 + 3].y, c[q * 4 + 3].z};
        // The box is centred on the origin, so the face normal (p1 - p0) x (p3 - p0) must point
        // the same way as p0 itself.
        const Vec3 n = cross(p1 - p0, p3 - p0);
        EXPECT_GT(dot(n, p0), 0) << "face " << q; // normal points away from the centre
    }
}

TEST_F(Capture, ConeAndCylinderFacesPointOutward) {
    emit_cylinder(*game, {0, 0, 0}, {0, 0, 2}, 8, 0.5f, 0.5f, 0xFFFFFF);
    emit_cylinder(*game, {0, 0, 0}, {0, 2, 0}, 8, 0.5f, 0.3f, 0xFFFFFF);
    emit_cone(*game, 8, 0xFFFFFF, 0, 0, 0, 1, 0.5f, 0);
    const auto& c = g().captured;
    const Vec3 centres[] = {{0, 0, 1}, {0, 1, 0}, {0, 0.3f, 0}};
    for (size_t q = 0; q < quads(); ++q) {
        const Vec3 p0{c[q * 4].x, c[q * 4].y, c[q * 4].z}, p1{c[q * 4 + 1].x, c[q * 4 + 1].y, c[q * 4 + 1].z},
            p2{c[q * 4 + 2].x, c[q * 4 + 2].y, c[q * 4 + 2].z},
            p3{c[q * 4 + 3].x, c[q * 4 + 3].y, c[q * 4 + 3].z};
        const Vec3 mid = (p0 + p1 + p2 + p3) * 0.25f;
        // The cross product of the two diagonals gives each quad's normal. It is compared against
        // the axis point of its own shape: quads 0 to 7 belong to the z cylinder, 8 to 15 to the y
        // cylinder, and the rest to the cone. This mapping holds only while each shape emits 8
        // quads for 8 segments.
        const Vec3 n = cross(p2 - p0, p3 - p1);
        EXPECT_GT(dot(n, mid - centres[q < 8 ? 0 : q < 16 ? 1 : 2]), 0) << "quad " << q;
    }
}

TEST(Chunks, PartitionKeepsOrderAndSortsByTexture) {
    std::vector<CapturedVertex> vertices;
    std::vector<int> textures;
    // Builds a 1 x 1 quad with corners at (x, z), (x+1, z), (x+1, z+1) and (x, z+1), recording one
    // texture per quad.
    const auto quad = [&](float x, float z, int texture) {
        for (int k = 0; k < 4; ++k)
            vertices.push_back({x + (k == 1 || k == 2), 0, z + (k >= 2), 0, 0, 0, 0, 0});
        textures.push_back(texture);
    };
    EXPECT_TRUE(plan_chunks(vertices, textures, 10).cells.empty());
    quad(0, 0, 5);
    quad(1, 0, 2);
    quad(0, 1, 5);
    quad(2, 1, 2);
    quad(50, 50, 1); // a different cell
    const ChunkPlan plan = plan_chunks(vertices, textures, 10);
    ASSERT_EQ(plan.cells.size(), 2u);
    // The first four quads fall into one 10 m cell. Their textures are 5, 2, 5, 2, and a stable
    // sort by texture gives the order 1, 3, 0, 2.
    EXPECT_EQ(plan.cells[0], (std::vector<int>{1, 3, 0, 2}));
    EXPECT_EQ(plan.cells[1], (std::vector<int>{4}));
    // Everything in one spot: one chunk.
    vertices.clear(), textures.clear();
    for (int i = 0; i < 5; ++i) quad(3, 3, i % 2);
    EXPECT_EQ(plan_chunks(vertices, textures, 10).cells.size(), 1u);
    // A huge spread is at most 24 x 24 cells.
    vertices.clear(), textures.clear();
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j) quad(i * 100.0f, j * 100.0f, 0);
    // 1,600 quads spread over 3.9 km with 1 m cells would need far more cells. The plan caps the
    // grid at 24 x 24 = 576 cells, matching ChunkSet's capacity.
    EXPECT_EQ(plan_chunks(vertices, textures, 1).cells.size(), 576u);
}

TEST(Culling, FrustumKeepsWhatIsAheadAndDropsWhatIsBehind) {
    const auto planes =
        frustum_planes(perspective_matrix(60, 1.333f, 0.1f, 100), view_matrix(0, 1.6f, 0, 0, 0));
    // Eye at height 1.6 with yaw 0 looks toward -z. With a 60-degree vertical view and aspect
    // 1.333, the half-width at 10 m is about 10 x tan 30 degrees x 1.333, roughly 7.7 m. A box at
    // x 40 to 42 therefore falls outside.
    EXPECT_TRUE(box_in_planes(planes, {-1, 0, -11, 1, 2, -9}));
    EXPECT_FALSE(box_in_planes(planes, {-1, 0, 9, 1, 2, 11}));       // behind
    EXPECT_FALSE(box_in_planes(planes, {-1, 0, -300, 1, 2, -200}));  // beyond the far plane
    EXPECT_FALSE(box_in_planes(planes, {40, 0, -11, 42, 2, -9}));    // far to the right
    EXPECT_TRUE(box_in_planes(planes, {-50, -50, -50, 50, 50, 50})); // around the camera
}

TEST(Picking, NearestBoxAlongTheRay) {
    const Box boxes[] = {{-0.5f, 0, -6, 0.5f, 3, -5}, {-0.5f, 0, -3, 0.5f, 3, -2}, {-0.5f, 0, 2, 0.5f, 3, 3}};
    EXPECT_EQ(pick_box(0, 1.6f, 0, 0, 0, boxes, 3, 10), 1);
    // Yaw 0 looks toward -z. The near face of box 1 is at z = -2, so it is 2 m away, and box 0
    // lies behind it along the ray.
    EXPECT_NEAR(ray_box_distance(0, 1.6f, 0, 0, 0, boxes[1], 10), 2, 1e-5);
    EXPECT_EQ(ray_box_distance(0, 1.6f, 0, 0, 0, boxes[2], 10), -1);   // behind
    EXPECT_EQ(ray_box_distance(0, 1.6f, 0, 0, 0, boxes[0], 4), -1);    // beyond the reach
    // An eye inside the box reports distance 0.
    EXPECT_EQ(ray_box_distance(0, 1.6f, -2.5f, 0, 0, boxes[1], 4), 0); // inside
    // Yaw pi turns the view to +z, where only box 2 lies.
    EXPECT_EQ(pick_box(0, 1.6f, 0, static_cast<float>(M_PI), 0, boxes, 3, 10), 2);
    EXPECT_EQ(pick_box(0, 1.6f, 0, 0, 1.5f, boxes, 3, 10), -1); // looking up
}

} // namespace
