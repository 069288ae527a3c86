/*
 * Builds and draws the outside of the airport seen through the hall's glass wall: ground,
 * airliner, buildings, skyline and apron lights. These are compiled under fixed daylight into
 * display lists, which draw_outside in the hall code later draws with different fog and blending.
 * The vehicles follow closed rounded-rectangle loops: loop_point turns a distance travelled into a
 * position and heading, and place sets up the matrix to call a vehicle's list there.
 * footprint_overlaps tests a vehicle's oriented footprint against the outside obstacle boxes.
 * Precipitation is drawn immediately each frame from particles whose positions are derived from
 * their index and the time.
 */
#include "game/world/airport_apron.h"

#include "game/game_state.h"
#include "game/world/airport_geometry.h"
#include "game/world/lettering.h"

#include <GL/gl.h>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kRadToDeg = 180.0f / kPi;
} // namespace

const VehicleLoop kBusLoop{-27, -78, -13, -34, 5, false, 3.6f, "bus", 6.3f, 3.15f, 3.2f};
const VehicleLoop kTugLoop{-24, -36, -16, -6, 3.5f, true, 2.6f, "tug+carts", 1.25f, 1.95f, 1.8f};

// The distance a cart trails the tug along the loop: 3.25 m for the first, then 6.0 and 8.75 m,
// 2.75 m apart.
float cart_gap(int k) {
    return 0.5f + 2.75f * static_cast<float>(k + 1);
}

// Obstacles 7 to 9 are the lamp masts, and build_apron places the masts at their centres, so that
// order must be kept.
const std::array<OutsideObstacle, kOutsideObstacleCount> kOutsideObstacles{{
    {-10, -12, 10, 20, 0},              // the arrival hall
    {-22, 10, -10.3f, 70, 0},           // terminal wing
    {-28.3f, 6.5f, -10.4f, 8.5f, 2.6f}, // jet bridge
    {-57, 33, -51, 39, 0},              // control tower
    {-62, -70, -38, -46, 0},            // hangars
    {-62, -100, -38, -76, 0},
    {-30, -122, -6, -96, 0},
    {-8.3f, -60.3f, -7.7f, -59.7f, 0}, // lamp masts
    {-38.3f, -25.3f, -37.7f, -24.7f, 0},
    {-42.3f, 23.7f, -41.7f, 24.3f, 0},
    {-33, -26, -29, 13.6f, 1.2f}, // the airliner's fuselage
    {-52, -42, -42, -32, 0},      // service building
}};

float loop_perimeter(const VehicleLoop& l) {
    // Each side's straight loses two radii to its corners, and the four quarter arcs add up to one
    // full circle: a 14 by 44 loop of radius 5 measures 2·4 + 2·34 + 10π ≈ 107.4.
    return 2 * (l.x1 - l.x0 - 2 * l.radius) + 2 * (l.z1 - l.z0 - 2 * l.radius) + 2 * kPi * l.radius;
}

LoopPoint loop_point(const VehicleLoop& l, float travelled) {
    const float perimeter = loop_perimeter(l);
    // fmod keeps the sign of its argument, so negative distances, which reversed loops always
    // produce, are moved into 0..perimeter: -10 on a 107.4 loop becomes 97.4.
    float s = std::fmod(l.reversed ? -travelled : travelled, perimeter);
    if (s < 0) s += perimeter;
    const float r = l.radius;
    // Four straights (along +x, +z, -x, -z), each followed by a quarter arc round the next corner.
    const float straight[4] = {l.x1 - l.x0 - 2 * r, l.z1 - l.z0 - 2 * r, l.x1 - l.x0 - 2 * r,
                               l.z1 - l.z0 - 2 * r};
    // Straight k starts where the previous corner's arc ends; the first starts at (x0 + r, z0)
    // heading along +x.
    const Vec3 start[4] = {
        {l.x0 + r, 0, l.z0}, {l.x1, 0, l.z0 + r}, {l.x1 - r, 0, l.z1}, {l.x0, 0, l.z1 - r}};
    const Vec3 centre[4] = {
        {l.x1 - r, 0, l.z0 + r}, {l.x1 - r, 0, l.z1 - r}, {l.x0 + r, 0, l.z1 - r}, {l.x0 + r, 0, l.z0 + r}};
    const float arc = kPi / 2 * r;
    LoopPoint p{start[0].x, start[0].z, 0};
    for (int side = 0; side < 4; ++side) {
        const auto i = static_cast<size_t>(side);
        // The radial angle at the start of the corner; the travel direction is the radial turned a
        // quarter forward.
        const float angle0 = -kPi / 2 + kPi / 2 * static_cast<float>(side);
        const float dx = -std::sin(angle0), dz = std::cos(angle0);
        if (s <= straight[i]) {
            // atan2(dx, dz) measures the heading so that (sin h, cos h) is the direction of
            // travel, which the matrix in place relies on.
            p = {start[i].x + dx * s, start[i].z + dz * s, std::atan2(dx, dz)};
            break;
        }
        s -= straight[i];
        // The last arc also absorbs whatever small excess fmod and rounding leave, clamped to the
        // arc's length.
        if (s <= arc || side == 3) {
            const float a = angle0 + std::fmin(s, arc) / r;
            // At the arc's start the point equals the end of the straight: for side 0 at angle
            // -π/2 it is (x1 - r, z0), with heading atan2(1, 0) = π/2, the same as along +x.
            p = {centre[i].x + r * std::cos(a), centre[i].z + r * std::sin(a),
                 std::atan2(-std::sin(a), std::cos(a))};
            break;
        }
        s -= arc;
    }
    // A reversed loop runs the same path backwards, so its heading is turned by π, staying within
    // -π..π: π/2 becomes -π/2.
    if (l.reversed) p.heading += p.heading > 0 ? -kPi : kPi;
    return p;
}

// A separating-axis test between the vehicle's rectangle, oriented along its heading, and an
// axis-aligned box. Four axes suffice for two rectangles; the shapes overlap only if none
// separates them. Touching edges, where a distance equals the summed reach, count as no overlap.
bool footprint_overlaps(const LoopPoint& at, float half_length, float half_width, const OutsideObstacle& b) {
    const float ux = std::sin(at.heading), uz = std::cos(at.heading); // along the heading
    const float vx = uz, vz = -ux;                                    // across it
    const float bx = (b.x0 + b.x1) / 2, bz = (b.z0 + b.z1) / 2;
    const float bhx = (b.x1 - b.x0) / 2, bhz = (b.z1 - b.z0) / 2;
    const float cx = bx - at.x, cz = bz - at.z;
    // The box's own axes, then the footprint's.
    if (std::fabs(cx) >= bhx + half_length * std::fabs(ux) + half_width * std::fabs(vx)) return false;
    if (std::fabs(cz) >= bhz + half_length * std::fabs(uz) + half_width * std::fabs(vz)) return false;
    if (std::fabs(cx * ux + cz * uz) >= half_length + bhx * std::fabs(ux) + bhz * std::fabs(uz)) return false;
    if (std::fabs(cx * vx + cz * vz) >= half_width + bhx * std::fabs(vx) + bhz * std::fabs(vz)) return false;
    return true;
}

// [Scenery]

namespace {

constexpr int kPlainTexture = 8, kPanelTexture = 1, kConcreteTexture = 5, kRoadTexture = 10,
              kGroundTexture = 11;
constexpr int kPanesTexture = 33, kStripesTexture = 48, kGlowTexture = 29, kBandTexture = 7;
// Markings sit one centimetre above the ground so both surfaces do not share the same depth.
constexpr float kGround = -0.02f, kMarking = kGround + 0.01f;
constexpr float kDecal = 0.02f; // facade details stand proud of the walls
constexpr float kAirlinerX = -31;
constexpr uint32_t kLivery = 0x1C2E78;

void ground(GameState& game) {
    flat_quad(game, kConcreteTexture, -64, -160, -10, 160, kGround, 1, 0xC4C2BC, 0.25f);
    flat_quad(game, kGroundTexture, -200, -160, -64, 160, kGround, 1, 0xA0AA88, 0.05f);
    flat_quad(game, kGroundTexture, -64, 160, 10, 200, kGround, 1, 0xA0AA88, 0.05f);
    flat_quad(game, kGroundTexture, -64, -200, 10, -160, kGround, 1, 0xA0AA88, 0.05f);
    // Taxiway and runway along z: the road texture's centre line runs along t.
    const auto strip = [&](float x0, float x1, float repeat_length) {
        emit_quad(game, kRoadTexture, {x0, kGround, 160}, {x1, kGround, 160}, {x1, kGround, -160},
                  {x0, kGround, -160}, 0, 0, 1, 320 / repeat_length, 0xFFFFFF, 0, 0, false);
    };
    strip(-80, -68, 12);
    strip(-132, -90, 30);
    // Apron markings: the stand's yellow lead-in line, the service road's white edges.
    flat_quad(game, kPlainTexture, kAirlinerX - 0.12f, -40, kAirlinerX + 0.12f, 30, kMarking, 1, 0xE0B020, 0);
    flat_quad(game, kPlainTexture, -44, 18, -18, 18.24f, kMarking, 1, 0xE0B020, 0);
    // Dashes 3 m long every 6 m from z = -150, 50 per edge line.
    for (float x : {-11.5f, -29.6f})
        for (float z = -150; z < 150; z += 6)
            flat_quad(game, kPlainTexture, x - 0.08f, z, x + 0.08f, z + 3, kMarking, 1, 0xE8E8E4, 0);
    flat_quad(game, kPlainTexture, -44, -33, -40, -30.5f, kMarking, 1, 0xC03030, 0); // equipment box
}

void wing(GameState& game, float side) {
    // Root at the fuselage, swept tip outboard; `side` +1 toward the terminal.
    const auto x = [&](float offset) { return kAirlinerX + side * offset; };
    // The upper surface is lifted 0.3 at the root but 0.08 at the tip, so the wing thins toward
    // its tip.
    const Vec3 root_lead{x(1.6f), 2.3f, -1}, root_trail{x(1.6f), 2.3f, -10};
    const Vec3 tip_lead{x(17), 3.2f, -9.5f}, tip_trail{x(17), 3.2f, -13.5f};
    const Vec3 up{0, 0.3f, 0}, thin{0, 0.08f, 0};
    facing_quad(game, kPlainTexture, root_lead + up, tip_lead + thin, tip_trail + thin, root_trail + up,
                {0, 1, 0}, 1, 1, 0xD8DCE0);
    facing_quad(game, kPlainTexture, root_lead, tip_lead, tip_trail, root_trail, {0, -1, 0}, 1, 1, 0xB8BCC0);
    facing_quad(game, kPlainTexture, root_lead, tip_lead, tip_lead + thin, root_lead + up, {0, 0, 1}, 1, 1,
                0xC8CCD0);
    facing_quad(game, kPlainTexture, root_trail, tip_trail, tip_trail + thin, root_trail + up, {0, 0, -1}, 1,
                1, 0xC8CCD0);
    facing_quad(game, kPlainTexture, tip_lead, tip_trail, tip_trail + thin, tip_lead + thin, {side, 0, 0}, 1,
                1, 0xC8CCD0);
    // The engine under the wing: nacelle, dark intake, pylon.
    const float ex = x(8);
    emit_cylinder(game, {ex, 1.75f, 1}, {ex, 1.75f, -3.2f}, 12, 0.9f, 0.7f, 0xE4E6EA);
    emit_cone(game, 12, 0x202428, ex, 1, 1.75f, 1.01f, 0.82f, 0);
    emit_cylinder(game, {ex, 1.75f, 1.02f}, {ex, 1.75f, 0.9f}, 12, 0.8f, 0.8f, 0x181A1E);
    box(game, kPlainTexture, ex - 0.12f, 2.4f, -3, ex + 0.12f, 2.75f, 0, 0xC8CCD0);
    // Main gear under the wing root.
    box(game, kPlainTexture, x(2.6f) - 0.1f, 0.5f, -6.4f, x(2.6f) + 0.1f, 2.3f, -6.1f, 0x808488);
    box(game, kPlainTexture, x(2.6f) - 0.35f, 0, -7.1f, x(2.6f) + 0.35f, 1.05f, -5.5f, 0x1C1C1E);
}

void tailplane(GameState& game, float side) {
    const auto x = [&](float offset) { return kAirlinerX + side * offset; };
    const Vec3 a{x(0.5f), 4.3f, -20.5f}, b{x(6.5f), 4.7f, -24.2f}, c{x(6.5f), 4.7f, -25.8f},
        d{x(0.5f), 4.3f, -24.8f};
    const Vec3 t{0, 0.12f, 0};
    facing_quad(game, kPlainTexture, a + t, b + t, c + t, d + t, {0, 1, 0}, 1, 1, 0xD8DCE0);
    facing_quad(game, kPlainTexture, a, b, c, d, {0, -1, 0}, 1, 1, 0xB8BCC0);
}

void airliner(GameState& game) {
    const float x = kAirlinerX;
    emit_cylinder(game, {x, 3.2f, -18}, {x, 3.2f, 9.4f}, 16, 2, 2, 0xF2F2F4);
    emit_cylinder(game, {x, 3.2f, 9.4f}, {x, 3.05f, 12.2f}, 16, 2, 1.35f, 0xF2F2F4);
    emit_cylinder(game, {x, 3.05f, 12.2f}, {x, 2.85f, 13.6f}, 16, 1.35f, 0.2f, 0xF2F2F4);
    emit_cylinder(game, {x, 3.2f, -18}, {x, 4.1f, -26}, 16, 2, 0.25f, 0xF2F2F4);
    // Cheat line and window band stand just proud of the skin.
    box(game, kPlainTexture, x - 2.03f, 2.75f, -17, x + 2.03f, 3.0f, 9.6f, kLivery);
    box(game, kPlainTexture, x - 2.02f, 3.45f, -16, x + 2.02f, 3.68f, 9.2f, 0x2A3440);
    box(game, kPlainTexture, x - 1.52f, 3.55f, 11.3f, x + 1.52f, 3.85f, 12.1f, 0x1A2028); // cockpit
    for (float z : {7.9f, -13.5f})
        box(game, kPlainTexture, x + 1.99f, 1.95f, z - 0.45f, x + 2.05f, 3.95f, z + 0.45f, 0xD8D8DC);
    wing(game, 1);
    wing(game, -1);
    tailplane(game, 1);
    tailplane(game, -1);
    // Fin: a thin swept plate in the livery colour.
    const Vec3 a{x, 5, -19.2f}, b{x, 5, -25.4f}, c{x, 11.2f, -27.4f}, d{x, 11.2f, -24.6f};
    const Vec3 half{0.13f, 0, 0};
    facing_quad(game, kPlainTexture, a + half, b + half, c + half, d + half, {1, 0, 0}, 1, 1, kLivery);
    facing_quad(game, kPlainTexture, a - half, b - half, c - half, d - half, {-1, 0, 0}, 1, 1, kLivery);
    facing_quad(game, kPlainTexture, a - half, a + half, d + half, d - half, {0, 0, 1}, 1, 1, kLivery);
    facing_quad(game, kPlainTexture, d - half, d + half, c + half, c - half, {0, 1, 0}, 1, 1, kLivery);
    // Nose gear.
    box(game, kPlainTexture, x - 0.08f, 0.5f, 10.4f, x + 0.08f, 1.5f, 10.6f, 0x808488);
    box(game, kPlainTexture, x - 0.3f, 0, 10.2f, x + 0.3f, 0.62f, 10.8f, 0x1C1C1E);
    // "DIALGRAD AIR" on the side that faces the terminal.
    end_batch(game);
    // The text sits at x + 2.06, just beyond the fuselage's radius of 2 and the cheat line's 2.03,
    // so it is not buried in the skin.
    draw_lettering(game.fonts.large, "DIALGRAD AIR", x + 2.06f, 4.15f, -3, 0, -1, 0.75f, kLivery,
                   Align::Centre);
}

void jet_bridge(GameState& game) {
    box(game, kPanelTexture, -28.3f, 2.6f, 6.5f, -10.4f, 4.4f, 8.5f, 0xB4B8BC, 0.5f);
    for (float z : {6.49f, 8.51f})
        wall_z(game, kPanesTexture, z, -27, -11, 3.25f, 3.95f, z < 7 ? -1 : 1, 0x8098A8, 0.5f);
    box(game, kPanelTexture, -29.3f, 2.45f, 6.2f, -28.2f, 4.55f, 8.8f, 0x8A9096, 0.5f); // the cab at the door
    box(game, kPlainTexture, -22.2f, 0, 7.3f, -21.8f, 2.6f, 7.7f, 0x707478);
    box(game, kPlainTexture, -22.7f, 0, 6.8f, -21.3f, 0.55f, 8.2f, 0x303236);
    box(game, kPlainTexture, -11.8f, 0, 7.2f, -11.2f, 2.6f, 7.8f, 0x8A8E92);
}

void terminal_wing(GameState& game) {
    // The box matches the terminal-wing obstacle, -22..-10.3 in x and 10..70 in z.
    box(game, kConcreteTexture, -22, 0, 10, -10.3f, 8, 70, 0xC8C4BC, 0.25f);
    for (float y0 : {1.0f, 4.6f}) {
        wall_z(game, kPanesTexture, 10 - kDecal, -21.6f, -10.7f, y0, y0 + 2.2f, -1, 0xA0B8C8, 0.5f);
        wall_x(game, kPanesTexture, -22 - kDecal, 10.4f, 69.6f, y0, y0 + 2.2f, -1, 0xA0B8C8, 0.5f);
    }
    box(game, kPlainTexture, -22.2f, 8, 9.8f, -10.1f, 8.5f, 70.2f, 0x8A8E94); // parapet
    // Roof-top letters over the south face, on a dark frame.
    box(game, kPlainTexture, -22, 8.5f, 10.4f, -10.3f, 8.7f, 10.6f, 0x303438);
    end_batch(game);
    draw_lettering(game.fonts.large, "DIALGRAD RUVI", -16.15f, 8.75f, 10.35f, -1, 0, 1.25f, 0xD02020,
                   Align::Centre);
}

void hangar(GameState& game, float x0, float z0, float x1, float z1) {
    const float wall = 10, crown = 15;
    box(game, kPanelTexture, x0, 0, z0, x1, wall, z1, 0x9AA4AE, 0.25f);
    const float mz = (z0 + z1) / 2;
    facing_quad(game, kPanelTexture, {x0, wall, z0}, {x1, wall, z0}, {x1, crown, mz}, {x0, crown, mz},
                {0, 1, -1}, 6, 3, 0x7E8892);
    facing_quad(game, kPanelTexture, {x0, wall, z1}, {x1, wall, z1}, {x1, crown, mz}, {x0, crown, mz},
                {0, 1, 1}, 6, 3, 0x7E8892);
    // Repeating the crown vertex turns the end quad into the gable's triangle; only the x1 end,
    // toward the apron, gets one.
    facing_quad(game, kPanelTexture, {x1, wall, z0}, {x1, wall, z1}, {x1, crown, mz}, {x1, crown, mz},
                {1, 0, 0}, 2, 1, 0x9AA4AE);
    // The big doors face the apron.
    wall_x(game, kStripesTexture, x1 + kDecal, z0 + 2, z1 - 2, 0, wall - 1.5f, 1, 0xB8BEC4, 0.5f);
}

void tower(GameState& game) {
    const float cx = -54, cz = 36;
    box(game, kConcreteTexture, cx - 1.6f, 0, cz - 1.6f, cx + 1.6f, 22, cz + 1.6f, 0xD0CCC4, 0.25f);
    box(game, kPlainTexture, cx - 3.2f, 21.6f, cz - 3.2f, cx + 3.2f, 22.2f, cz + 3.2f, 0x6A6E74);
    emit_box(game, kPanesTexture, cx - 3, 22.2f, cz - 3, cx + 3, 25.4f, cz + 3, 0x5A8A9A, 0.5f,
             kAllFaces & ~FaceTop & ~FaceBottom, false);
    box(game, kPlainTexture, cx - 3.4f, 25.4f, cz - 3.4f, cx + 3.4f, 26, cz + 3.4f, 0x4A4E54);
    box(game, kPlainTexture, cx - 0.06f, 26, cz - 0.06f, cx + 0.06f, 30, cz + 0.06f, 0x303030);
    box(game, kConcreteTexture, cx - 6, 0, cz - 4, cx - 1.6f, 6, cz + 4, 0xC0BCB4, 0.25f);
}

void lamp_mast(GameState& game, float x, float z) {
    box(game, kPlainTexture, x - 0.3f, 0, z - 0.3f, x + 0.3f, 0.8f, z + 0.3f, 0x8A8A86);
    box(game, kPlainTexture, x - 0.14f, 0.8f, z - 0.14f, x + 0.14f, 18, z + 0.14f, 0x9098A0);
    box(game, kPlainTexture, x - 1.1f, 18, z - 0.4f, x + 1.1f, 18.5f, z + 0.4f, 0x505458);
}

void service_building(GameState& game) {
    box(game, kPanelTexture, -52, 0, -42, -42, 5, -32, 0xB0A890, 0.25f);
    wall_x(game, kStripesTexture, -42 + kDecal, -40, -35, 0, 3.6f, 1, 0xC89830, 0.5f);
    box(game, kPlainTexture, -52.2f, 5, -42.2f, -41.8f, 5.4f, -31.8f, 0x7A7468);
}

void apron_lights(GameState& game) {
    // Additive glows: three crossed quads of the glow texture per light.
    const auto glow = [&](float x, float y, float z, float size, uint32_t colour) {
        const float h = size / 2;
        emit_quad(game, kGlowTexture, {x - h, y - h, z}, {x + h, y - h, z}, {x + h, y + h, z},
                  {x - h, y + h, z}, 0, 0, 1, 1, colour, 1, 1, true);
        emit_quad(game, kGlowTexture, {x, y - h, z + h}, {x, y - h, z - h}, {x, y + h, z - h},
                  {x, y + h, z + h}, 0, 0, 1, 1, colour, 1, 1, true);
        emit_quad(game, kGlowTexture, {x - h, y, z + h}, {x + h, y, z + h}, {x + h, y, z - h},
                  {x - h, y, z - h}, 0, 0, 1, 1, colour, 1, 1, true);
    };
    for (int k = 0; k < 26; ++k) {
        // 26 rows from z = -150 to 150; the blue lights line the taxiway strip's edges at -80 and
        // -68. The warmer runway edge lights at -90 and -132 sit 6 m further along.
        const float z = -150 + 12 * static_cast<float>(k);
        glow(-68, 0.35f, z, 1.2f, 0x3060FF);
        glow(-80, 0.35f, z, 1.2f, 0x3060FF);
        glow(-90, 0.35f, z + 6, 1.4f, 0xFFE0A0);
        glow(-132, 0.35f, z + 6, 1.4f, 0xFFE0A0);
    }
    // These are the centres of obstacles 7 to 9, so each glow crowns a mast built by lamp_mast.
    for (const auto& m : {Vec3{-8, 0, -60}, Vec3{-38, 0, -25}, Vec3{-42, 0, 24}}) {
        glow(m.x, 17.8f, m.z, 4, 0xFFD890);
        // A pool of lamplight on the apron.
        const float r = 11;
        emit_quad(game, kGlowTexture, {m.x - r, 0.05f, m.z + r}, {m.x + r, 0.05f, m.z + r},
                  {m.x + r, 0.05f, m.z - r}, {m.x - r, 0.05f, m.z - r}, 0, 0, 1, 1, 0x604830, 1, 1, true);
    }
    glow(-54, 30.2f, 36, 1.5f, 0xFF2020);                // tower top
    glow(kAirlinerX - 17, 3.3f, -11.5f, 1.2f, 0xFF2020); // port wing tip
    glow(kAirlinerX + 17, 3.3f, -11.5f, 1.2f, 0x20FF40); // starboard wing tip
    glow(kAirlinerX, 5.3f, -3, 1.2f, 0xFF3020);          // beacon
    // Five columns from -21 to -11 by two storeys: ten glows just south of the wing's face at z =
    // 10.
    for (float x = -21; x < -10.5f; x += 2.5f)           // lit windows of the terminal's south face
        for (float y : {2.1f, 5.7f}) glow(x, y, 9.7f, 2.2f, 0x705A40);
}

void skyline(GameState& game) {
    // Blocks on the horizon behind the airfield, of varying height and shade.
    for (int i = 0; i < 22; ++i) {
        // The layout is derived from i alone, so it is the same every build. For i = 1: z = -170,
        // x = -181, width 11, height 44, with the second shade; each block extends from x - w to
        // x.
        const float z = -190 + 18 * static_cast<float>(i) + static_cast<float>((i * 7) % 5);
        const float x = -175 - static_cast<float>((i * 13) % 4) * 6;
        const float w = 8 + static_cast<float>((i * 5) % 4) * 3,
                    h = 14 + static_cast<float>((i * 11) % 6) * 6;
        const uint32_t shade = (i % 3 == 0) ? 0x8A94A2 : (i % 3 == 1) ? 0x7C8694 : 0x98A0AA;
        box(game, kPlainTexture, x - w, 0, z - w / 2, x, h, z + w / 2, shade);
    }
}

// The daylight the outside's lists are baked in (the night tint is applied when they are drawn).
void light_outside(GameState& game) {
    // Outdoor mode is switched on here and off at the end of build_apron and build_vehicles, so
    // these lights apply only while those lists are compiled.
    set_ambient(game, 0.6f, 0.6f, 0.62f);
    set_sun(game, -0.4f, -1, 0.35f, 0.5f, 0.5f, 0.47f);
    set_outdoor_mode(game, true);
}

} // namespace

// Three separate lists, because draw_outside draws the scenery, the skyline and the lights under
// different fog ranges and blending.
void build_apron(GameState& game, unsigned scenery, unsigned skyline_list, unsigned lights) {
    light_outside(game);
    begin_list(game, scenery);
    ground(game);
    airliner(game);
    jet_bridge(game);
    terminal_wing(game);
    hangar(game, -62, -70, -38, -46);
    hangar(game, -62, -100, -38, -76);
    hangar(game, -30, -122, -6, -96);
    tower(game);
    for (const OutsideObstacle& o : {kOutsideObstacles[7], kOutsideObstacles[8], kOutsideObstacles[9]})
        lamp_mast(game, (o.x0 + o.x1) / 2, (o.z0 + o.z1) / 2);
    service_building(game);
    end_list(game);
    begin_list(game, skyline_list);
    skyline(game);
    end_list(game);
    begin_list(game, lights);
    apron_lights(game);
    end_list(game);
    set_outdoor_mode(game, false);
}

// [Vehicles]

namespace {

void wheel_pair(GameState& game, float half_track, float z, float radius, float width) {
    for (float s : {-1.0f, 1.0f})
        box(game, kPlainTexture, s * half_track - width / 2, 0, z - radius, s * half_track + width / 2,
            2 * radius, z + radius, 0x1A1A1C);
}

void bus(GameState& game) {
    box(game, kPlainTexture, -1.4f, 0.4f, -6, 1.4f, 1.35f, 6, 0xE8E8E4);
    emit_box(game, kBandTexture, -1.41f, 1.0f, -6.01f, 1.41f, 1.3f, 6.01f, 0xFFFFFF, 0,
             kAllFaces & ~FaceTop & ~FaceBottom, false);
    box(game, kPlainTexture, -1.4f, 1.35f, -6, 1.4f, 2.65f, 6, 0x2C3A48);
    for (float z = -5.2f; z < 5.5f; z += 1.6f)
        box(game, kPlainTexture, -1.42f, 1.35f, z, 1.42f, 2.65f, z + 0.14f, 0xD8D8D4);
    box(game, kPlainTexture, -1.4f, 2.65f, -6, 1.4f, 3.0f, 6, 0xE8E8E4);
    box(game, kPlainTexture, -1.2f, 3.0f, -4, 1.2f, 3.15f, 4, 0xB0B4B8);
    wheel_pair(game, 1.3f, -4.2f, 0.45f, 0.35f);
    wheel_pair(game, 1.3f, 4.2f, 0.45f, 0.35f);
    box(game, kPlainTexture, -0.9f, 0.55f, 6, 0.9f, 0.75f, 6.05f, 0xFFF0C0); // headlamps strip
}

void tug(GameState& game) {
    box(game, kPlainTexture, -0.75f, 0.35f, -1.1f, 0.75f, 0.95f, 1.1f, 0xE0B020);
    box(game, kPlainTexture, -0.65f, 0.95f, -0.9f, 0.65f, 1.25f, -0.2f, 0x303030); // seat back and cowl
    for (float x : {-0.62f, 0.58f})
        for (float z : {-0.9f, 0.2f})
            box(game, kPlainTexture, x, 0.95f, z, x + 0.04f, 1.85f, z + 0.04f, 0x404040);
    box(game, kPlainTexture, -0.7f, 1.85f, -0.95f, 0.7f, 1.92f, 0.3f, 0xE0B020);
    box(game, kPlainTexture, -0.08f, 1.92f, -0.4f, 0.08f, 2.04f, -0.24f, 0xFF7010); // beacon
    wheel_pair(game, 0.7f, -0.7f, 0.3f, 0.25f);
    wheel_pair(game, 0.7f, 0.7f, 0.3f, 0.25f);
}

void cart(GameState& game) {
    box(game, kPlainTexture, -0.75f, 0.4f, -1.2f, 0.75f, 0.5f, 1.2f, 0x6A7078);
    for (float x : {-0.75f, 0.71f})
        for (float z : {-1.2f, 1.16f})
            box(game, kPlainTexture, x, 0.5f, z, x + 0.04f, 1.7f, z + 0.04f, 0x6A7078);
    box(game, kPlainTexture, -0.8f, 1.7f, -1.25f, 0.8f, 1.76f, 1.25f, 0x2C4A7A);
    static constexpr uint32_t kBags[] = {0x1E2A50, 0x5A1A1A, 0x303030, 0x8A6A2A, 0x2A4A2A};
    for (int i = 0; i < 5; ++i) {
        const float z = -1.05f + 0.42f * static_cast<float>(i);
        const float h = 0.3f + 0.08f * static_cast<float>(i % 3);
        box(game, 22, -0.55f + 0.1f * static_cast<float>(i % 2), 0.5f, z, 0.45f, 0.5f + h, z + 0.36f,
            kBags[i]);
    }
    box(game, kPlainTexture, -0.04f, 0.3f, 1.2f, 0.04f, 0.36f, 2.0f, 0x404040); // tow bar
    wheel_pair(game, 0.7f, -0.8f, 0.2f, 0.16f);
    wheel_pair(game, 0.7f, 0.8f, 0.2f, 0.16f);
}

void place(GameState& game, unsigned list, const LoopPoint& at) {
    // The batch is ended before the matrix changes, so pending geometry is not drawn under the
    // vehicle's transform.
    end_batch(game);
    glPushMatrix();
    glTranslatef(at.x, 0, at.z);
    // Rotating by the heading about y maps the list's local +z onto (sin h, cos h), so every
    // vehicle is modelled with its front toward +z.
    glRotatef(at.heading * kRadToDeg, 0, 1, 0);
    call_list(game, list);
    glPopMatrix();
}

} // namespace

void build_vehicles(GameState& game, unsigned bus_list, unsigned tug_list, unsigned cart_list) {
    light_outside(game);
    begin_list(game, bus_list);
    bus(game);
    end_list(game);
    begin_list(game, tug_list);
    tug(game);
    end_list(game);
    begin_list(game, cart_list);
    cart(game);
    end_list(game);
    set_outdoor_mode(game, false);
}

void draw_vehicles(GameState& game, double time, unsigned bus_list, unsigned tug_list, unsigned cart_list) {
    // Keeping t below 100000 s holds the float conversion of the running time to a usable
    // precision.
    const auto t = static_cast<float>(std::fmod(time, 100000.0));
    place(game, bus_list, loop_point(kBusLoop, kBusLoop.speed * t));
    const float tug_travel = kTugLoop.speed * t;
    place(game, tug_list, loop_point(kTugLoop, tug_travel));
    for (int k = 0; k < kTugCarts; ++k)
        place(game, cart_list, loop_point(kTugLoop, tug_travel - cart_gap(k)));
}

// [Weather]

namespace {

constexpr int kMaxParticles = 700;
constexpr float kFallHeight = 14;

// A fixed pseudo-random value in [0, 1) per particle and channel.
float particle_random(int i, int channel) {
    // The index and channel are mixed into a 32-bit hash, so the same particle and channel give
    // the same value in every frame.
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u + static_cast<uint32_t>(channel) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // The low 16 bits scaled by 1/65536 give at most 65535/65536, never 1.
    return static_cast<float>(h & 0xFFFF) / 65536.0f;
}

} // namespace

void draw_precipitation(GameState& game, double time) {
    const Weather& w = game.weather;
    const bool snow = w.kind == WeatherSnow, rain = w.kind == WeatherRain, sleet = w.kind == WeatherSleet;
    if (!snow && !rain && !sleet) return;
    // precipitation() is taken per thousand of kMaxParticles: 500 gives 350 particles, and any
    // result outside the range is clamped to 0..700.
    const int count = std::min(kMaxParticles, std::max(0, w.precipitation() * kMaxParticles / 1000));
    if (count == 0) return;
    const float t = static_cast<float>(std::fmod(time, 10000.0));
    const float cz = game.render.camera.z;
    end_batch(game);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Flakes as small squares facing the hall, then the streaks of rain, each in one batch.
    for (int pass = 0; pass < 2; ++pass) {
        const bool flakes = pass == 0;
        if (flakes) {
            glColor4ub(245, 248, 255, 220);
            glBegin(GL_QUADS);
        } else {
            glColor4ub(200, 210, 225, 110);
            glBegin(GL_LINES);
        }
        for (int i = 0; i < count; ++i) {
            // Sleet alternates: even particles are flakes, odd ones are streaks.
            const bool flake = snow || (sleet && i % 2 == 0);
            if (flake != flakes) continue;
            const float speed = flake ? 1.1f + 0.5f * particle_random(i, 3) : 9 + 2 * particle_random(i, 3);
            const float drift = flake ? 0.4f * std::sin(t * 0.9f + static_cast<float>(i)) : 0;
            // Particles fill a band from x = -38.4 to -10.4 outside the glass wall, and span 24 m
            // either side of the camera's z so they follow the viewer along the hall.
            const float x = -10.4f - 28 * particle_random(i, 0) + drift;
            const float z = cz - 24 + 48 * particle_random(i, 1);
            // Each particle falls from kFallHeight to 0 and wraps, its phase set by channel 2.
            // With a phase of 0.5, a speed of 10 and t = 1: fmod(7 + 10, 14) = 3, so y = 11.
            const float y =
                kFallHeight - std::fmod(kFallHeight * particle_random(i, 2) + speed * t, kFallHeight);
            if (flake) {
                const float s = 0.035f;
                glVertex3f(x, y - s, z - s);
                glVertex3f(x, y - s, z + s);
                glVertex3f(x, y + s, z + s);
                glVertex3f(x, y + s, z - s);
            } else {
                glVertex3f(x, y, z);
                // A streak rises 0.55 above its foot with a slight slant of 0.05 in x.
                glVertex3f(x + 0.05f, y + 0.55f, z);
            }
        }
        glEnd();
    }
    // Blending and texturing are returned to the state the hall drawing expects.
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}
