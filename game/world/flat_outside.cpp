// What the flat's windows look out on: the yard with its kiosk on the side of my room and the living
// room (z < -2.5), the street with the bus stop on the other side (z > 8), blocks of flats, trees and
// the sky, all 13 m below the floor and dressed for the season.
#include "game/game_state.h"
#include "game/render/gl_state.h"
#include "game/render/text.h"
#include "game/world/airport_geometry.h"
#include "game/world/flat_layout.h"
#include "game/world/lettering.h"

#include <GL/gl.h>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kPlain = 8, kConcrete = 5, kRoad = 10, kGlow = 29, kPanes = 33, kSmallBricks = 44;
constexpr float kGround = -kYardDepth;
// The outer walls' outside faces: -2.5 - 0.3 = -2.8 on the yard side and 8.3 on the street side.
constexpr float kYardFacade = -2.5f - kOuterWall, kStreetFacade = 8 + kOuterWall;
// Storey height and plinth set both each block's height and its window rows.
constexpr float kFloorHeight = 2.8f, kPlinth = 0.8f;

enum Season { Winter, Spring, Summer, Autumn };

struct SeasonLook {
    uint32_t ground, path, asphalt, roof;
    // deciduous() draws bare branches when crown is 0, so winter and autumn rows give leafless
    // trees.
    uint32_t crown; // 0: bare trees
    uint32_t sky_low, sky_high;
};

// Rows follow the Season enum order and are indexed directly by the season number, so season must
// be 0 to 3.
constexpr std::array<SeasonLook, 4> kSeasonLooks{{
    {0xF2F6FA, 0xC4C8D0, 0xA8ACB2, 0xF0F4F8, 0, 0xDCE2EA, 0x94A8C4},
    {0x8A9A5A, 0x9A9A98, 0x5A5E62, 0x5A5A5E, 0x7AB04A, 0xD0E0EC, 0x6C9CD0},
    {0x5E9A40, 0xA8A8A4, 0x505458, 0x5A5A5E, 0x3C7A2E, 0xC8DCEC, 0x5A90D0},
    {0x7E8A4A, 0x989894, 0x54585C, 0x5A5A5E, 0, 0xC8D0D8, 0x7A94B4},
}};

// FNV-1a-style mixing of three words with a final fold of the high bits. It gives fixed
// pseudo-random numbers, so leaves, lit windows, branches and the skyline come out the same on
// every build.
uint32_t hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = 0x811C9DC5u;
    for (uint32_t v : {a, b, c}) h = (h ^ v) * 16777619u;
    return h ^ (h >> 13);
}

// [Sky and ground]

void sky(GameState& game, const SeasonLook& look) {
    // The sky box is centred near the flat's middle. Its radius of 125 reaches past the ground
    // quad (-122 to 128) and the skyline, which stands at most about 118 m out.
    constexpr float cx = 3, cz = 2.75f, r = 125, top = 80;
    // Six edges give five bands, from 10 m below the ground up to the lid. i / 4 runs 0 to 1, so
    // the lowest band is sky_low and the top band matches the lid's sky_high.
    constexpr std::array<float, 6> kBands{kGround - 10, 0, 12, 30, 55, top};
    for (size_t i = 0; i + 1 < kBands.size(); ++i) {
        const uint32_t c = mix_colour(look.sky_low, look.sky_high, static_cast<float>(i) / 4);
        const float y0 = kBands[i], y1 = kBands[i + 1];
        // Each of the four walls faces toward the centre, so it is seen from inside.
        wall_z(game, kPlain, cz - r, cx - r, cx + r, y0, y1, 1, c, 0, true);
        wall_z(game, kPlain, cz + r, cx - r, cx + r, y0, y1, -1, c, 0, true);
        wall_x(game, kPlain, cx - r, cz - r, cz + r, y0, y1, 1, c, 0, true);
        wall_x(game, kPlain, cx + r, cz - r, cz + r, y0, y1, -1, c, 0, true);
    }
    // The lid faces down (-1), toward the viewer below.
    flat_quad(game, kPlain, cx - r, cz - r, cx + r, cz + r, top, -1, look.sky_high, 0, true);
}

void ground(GameState& game, const SeasonLook& look, int season) {
    flat_quad(game, kPlain, -122, -122, 128, 128, kGround, 1, look.ground, 0.1f);
    const float y = kGround + 0.02f;
    // Yard: the pavement along the house, the drive, the path to the kiosk.
    flat_quad(game, kConcrete, -60, -5, 60, kYardFacade, y, 1, look.path, 0.3f);
    flat_quad(game, kPlain, -60, -11, 60, -7, y, 1, look.asphalt, 0.2f);
    flat_quad(game, kConcrete, 2, -18, 4, -11, y, 1, look.path, 0.3f);
    flat_quad(game, kConcrete, -41, -44, 41, -41, y, 1, look.path, 0.3f);
    // Street: pavements both sides, the road with its markings along x.
    flat_quad(game, kConcrete, -60, kStreetFacade, 60, 12.5f, y, 1, look.path, 0.3f);
    flat_quad(game, kConcrete, -60, 22, 60, 26, y, 1, look.path, 0.3f);
    // The road texture is tinted lighter grey in winter and left untinted otherwise.
    const uint32_t road = season == Winter ? 0xC0C4C8 : 0xFFFFFF;
    // The u range of 120 / 10 repeats the road texture every 10 m along its 120 m length.
    emit_quad(game, kRoad, {-60, y, 14}, {-60, y, 22}, {60, y, 22}, {60, y, 14}, 0, 0, 1, 120 / 10.0f, road,
              0, 0, false);
    // Kerbs run along both road edges, z = 14 and z = 22, each 0.15 m wide and high.
    for (float z : {14.0f, 22.0f})
        box(game, kPlain, -60, kGround, z - 0.15f, 60, kGround + 0.15f, z, 0xB8B8B4);
    if (season != Autumn) return;
    // Fallen leaves in drifts on the grass.
    for (int i = 0; i < 40; ++i) {
        const uint32_t h = hash(7, static_cast<uint32_t>(i), 3);
        // h % 900 gives x from -40 to 49.9, and h / 900 % 340 gives z from -40 to -6.1. For
        // example, h % 900 = 450 puts a drift at x = 5.
        const float x = -40 + static_cast<float>(h % 900) / 10,
                    z = -40 + static_cast<float>(h / 900 % 340) / 10;
        // Skips the band from -12 to -4, so no leaves land on the drive or the pavement by the
        // house.
        if (z > -12 && z < -4) continue;
        // Drift size runs from 0.8 to 2.6 m in 0.3 m steps, and its depth is 0.7 of that.
        const float s = 0.8f + static_cast<float>(h % 7) * 0.3f;
        flat_quad(game, kPlain, x, z, x + s, z + s * 0.7f, kGround + 0.03f, 1, h % 2 ? 0xC8962A : 0xB86A22,
                  0);
    }
}

// [Blocks of flats]

struct Facade {
    bool along_x; // the facade lies in a plane z = plane
    float plane;
    int facing; // +1 toward +z (along_x) or +x
    float from, to;
};

struct Block {
    float x0, z0, x1, z1;
    int floors;
    // Bit i selects facades()[i], so the bit order must match the order facades() returns.
    int windows;   // facades with windows: 1 +x, 2 -x, 4 +z, 8 -z
    // The first facade with windows is picked in bit order, as in block().
    int entrances; // on the first facade with windows
    int texture;
    uint32_t colour;
    bool balconies;
};

constexpr std::array<Block, 6> kBlocks{{
    {-40, -56, 40, -44, 9, 4, 4, kConcrete, 0xE4E0D8, true},     // across the yard
    {-54, -40, -42, -6, 5, 1, 2, kSmallBricks, 0xFFFFFF, false}, // the brick house at the side
    {32, -34, 46, -20, 12, 2 | 4, 0, kConcrete, 0xD8DCE4, true}, // the tower
    {-12, 30, 16, 40, 2, 8, 0, kSmallBricks, 0xF0E8E0, false},   // the shop over the street
    {-44, 52, 46, 64, 9, 8, 0, kConcrete, 0xE8E4DC, true},       // behind the shop
    {-76, 32, -50, 44, 9, 8, 3, kConcrete, 0xD8D4CC, false},
}};

float block_top(const Block& b) {
    // For example, 9 floors give -13 + 0.8 + 25.2 = 13, about level with the flat's floor.
    return kGround + kPlinth + kFloorHeight * static_cast<float>(b.floors);
}

std::array<Facade, 4> facades(const Block& b) {
    return {{{false, b.x1, 1, b.z0, b.z1},
             {false, b.x0, -1, b.z0, b.z1},
             {true, b.z1, 1, b.x0, b.x1},
             {true, b.z0, -1, b.x0, b.x1}}};
}

// A rectangle on a facade, `out` metres in front of it.
void facade_quad(GameState& game, int texture, const Facade& f, float a, float b, float y0, float y1,
                 float out, uint32_t colour, bool full_bright) {
    // out is applied along facing, so positive values always stand in front of the facade,
    // whichever way it looks.
    const float p = f.plane + static_cast<float>(f.facing) * out;
    if (f.along_x)
        wall_z(game, texture, p, a, b, y0, y1, f.facing, colour, 0, full_bright);
    else
        wall_x(game, texture, p, a, b, y0, y1, f.facing, colour, 0, full_bright);
}

void facade_box(GameState& game, const Facade& f, float a, float b, float y0, float y1, float out0,
                float out1, uint32_t colour) {
    const float p0 = f.plane + static_cast<float>(f.facing) * out0,
                p1 = f.plane + static_cast<float>(f.facing) * out1;
    // A facade facing -1 turns the offsets round, so they are ordered before being used as box
    // bounds.
    const float n0 = std::fmin(p0, p1), n1 = std::fmax(p0, p1);
    if (f.along_x)
        box(game, kPlain, a, y0, n0, b, y1, n1, colour);
    else
        box(game, kPlain, n0, y0, a, n1, y1, b, colour);
}

// Calls window(facade, column, floor, from, to, bottom, top) for every window of the block.
template <typename F>
void each_window(const Block& b, F window) {
    const std::array<Facade, 4> fs = facades(b);
    for (int i = 0; i < 4; ++i) {
        if (!(b.windows & (1 << i))) continue;
        const Facade& f = fs[static_cast<size_t>(i)];
        // Columns are as many whole 3.2 m bays as fit, with the pitch stretched to fill: the
        // shop's 28 m facade gets 8 columns 3.5 m apart.
        const int columns = static_cast<int>((f.to - f.from) / 3.2f);
        const float pitch = (f.to - f.from) / static_cast<float>(columns);
        for (int floor = 0; floor < b.floors; ++floor)
            for (int col = 0; col < columns; ++col) {
                const float c = f.from + pitch * (static_cast<float>(col) + 0.5f);
                // Each window's sill is 0.85 m above its floor level. Windows are 1.45 m tall and
                // 1.3 m wide, centred in the bay.
                const float y = kGround + kPlinth + kFloorHeight * static_cast<float>(floor) + 0.85f;
                // Passes the facade index as the window's face number, which block_lights mixes
                // into its hash.
                window(f, i, col, floor, c - 0.65f, c + 0.65f, y, y + 1.45f);
            }
    }
}

void block(GameState& game, const Block& b, const SeasonLook& look) {
    const float top = block_top(b);
    // Only the sides are emitted. The roof is a separate quad in the season's colour, and the
    // underside is never seen.
    emit_box(game, b.texture, b.x0, kGround, b.z0, b.x1, top, b.z1, b.colour, 0.25f,
             kAllFaces & ~FaceTop & ~FaceBottom, false);
    // The plinth stands 5 cm proud of the walls so it shows as a band.
    emit_box(game, kPlain, b.x0 - 0.05f, kGround, b.z0 - 0.05f, b.x1 + 0.05f, kGround + kPlinth, b.z1 + 0.05f,
             0x8A8680, 0, kAllFaces & ~FaceTop & ~FaceBottom, false);
    flat_quad(game, kPlain, b.x0, b.z0, b.x1, b.z1, top, 1, look.roof, 0);
    // A 0.5 m parapet, 0.2 m deep outward, runs round the roof edge on every facade.
    for (const Facade& f : facades(b)) facade_box(game, f, f.from, f.to, top, top + 0.5f, 0, 0.2f, b.colour);
    each_window(b, [&](const Facade& f, int, int col, int, float a, float c, float y0, float y1) {
        facade_quad(game, kPanes, f, a, c, y0, y1, 0.04f, 0x9AAAB8, false);
        // Balconies go on every third column, starting at column 1, on every floor.
        if (!b.balconies || col % 3 != 1) return;
        // The slab sits at the floor level, 0.85 m below the sill, and reaches 1 m out. The front
        // rail is its outer 6 cm, up to 1 m high.
        const float y = y0 - 0.85f;
        facade_box(game, f, a - 0.4f, c + 0.4f, y, y + 0.12f, 0, 1.0f, 0xC8C4BC);
        facade_box(game, f, a - 0.4f, c + 0.4f, y + 0.12f, y + 1.0f, 0.94f, 1.0f, 0xD8D4CC);
    });
    // A block with no window bits falls through to facade 3 (-z).
    const Facade front = facades(b)[b.windows & 1 ? 0 : b.windows & 2 ? 1 : b.windows & 4 ? 2 : 3];
    for (int e = 0; e < b.entrances; ++e) {
        // Entrances are spaced evenly: the block across the yard has 4 on its 80 m facade from -40
        // to 40, at x = -30, -10, 10 and 30.
        const float c = front.from + (front.to - front.from) * (static_cast<float>(e) + 0.5f) /
                                         static_cast<float>(b.entrances);
        facade_quad(game, kPlain, front, c - 0.6f, c + 0.6f, kGround, kGround + 2.1f, 0.06f, 0x4A3A2E, false);
        facade_box(game, front, c - 1.2f, c + 1.2f, kGround + 2.4f, kGround + 2.55f, 0, 1.4f, 0xB8B4AC);
        // The bench stands 2.2 to 2.6 m out, to one side of the door.
        facade_box(game, front, c - 2.4f, c - 1.0f, kGround, kGround + 0.45f, 2.2f, 2.6f, 0x6A4A30); // bench
    }
}

void block_lights(GameState& game, const Block& b, uint32_t index) {
    static constexpr uint32_t kWarm[] = {0xF0C870, 0xE8B060, 0xF8E0A0, 0xB0C0F0};
    each_window(b, [&](const Facade& f, int face, int col, int floor, float a, float c, float y0, float y1) {
        // index * 8 + face keeps blocks and facades apart in the hash. The hash gives the same
        // windows on each build, and about 38 in 100 are lit.
        const uint32_t h = hash(index * 8 + static_cast<uint32_t>(face), static_cast<uint32_t>(col),
                                static_cast<uint32_t>(floor));
        if (h % 100 < 38)
            facade_quad(game, kPlain, f, a + 0.05f, c - 0.05f, y0 + 0.05f, y1 - 0.05f, 0.06f, kWarm[h % 4],
                        true);
    });
}

// [Trees]

void deciduous(GameState& game, float x, float z, float height, uint32_t crown, uint32_t seed) {
    const float y = kGround;
    // With a crown colour the tree is drawn as stacked cylinders and a cone; otherwise it gets a
    // trunk with six branches.
    if (crown != 0) {
        // The seed scales the crown's width from 0.8 to 1.2.
        const float s = 0.8f + static_cast<float>(seed % 5) * 0.1f;
        emit_cylinder(game, {x, y, z}, {x, y + height * 0.45f, z}, 6, 0.2f, 0.14f, 0x5A4A3A);
        const float c0 = y + height * 0.32f, c1 = y + height * 0.55f, c2 = y + height * 0.8f, c3 = y + height;
        emit_cylinder(game, {x, c0, z}, {x, c1, z}, 8, 0.7f, 2.3f * s, crown);
        emit_cylinder(game, {x, c1, z}, {x, c2, z}, 8, 2.3f * s, 1.9f * s,
                      mix_colour(crown, 0x000000, 0.08f));
        emit_cylinder(game, {x, c2, z}, {x, c3, z}, 8, 1.9f * s, 0.5f, crown);
        emit_cone(game, 8, crown, x, c3, z, c3 + 0.25f, 0.5f, 0);
        return;
    }
    emit_cylinder(game, {x, y, z}, {x, y + height * 0.9f, z}, 6, 0.2f, 0.04f, 0x4A3E34);
    for (int k = 0; k < 6; ++k) {
        const uint32_t h = hash(seed, static_cast<uint32_t>(k), 11);
        // Six branches are spread evenly round the trunk, each turned up to about a sixth of a
        // step further by the hash.
        const float a = 2 * kPi * (static_cast<float>(k) / 6 + static_cast<float>(h % 100) / 600);
        // Each branch starts 0.08 of the height higher than the last and is shorter. Branch k has
        // length (0.32 - 0.025k) of the height.
        const float from_y = y + height * (0.3f + 0.08f * static_cast<float>(k));
        const float len = height * (0.32f - 0.025f * static_cast<float>(k));
        const Vec3 root{x, from_y, z};
        const Vec3 tip{x + std::cos(a) * len * 0.75f, from_y + len * 0.7f, z + std::sin(a) * len * 0.75f};
        emit_cylinder(game, root, tip, 4, 0.07f, 0.02f, 0x4A3E34);
        const Vec3 mid = root + (tip - root) * 0.5f;
        // Two twigs leave each branch's midpoint, turned 0.7 rad either side of it.
        for (float turn : {-0.7f, 0.7f}) {
            const Vec3 twig{mid.x + std::cos(a + turn) * len * 0.35f, mid.y + len * 0.4f,
                            mid.z + std::sin(a + turn) * len * 0.35f};
            emit_cylinder(game, mid, twig, 3, 0.03f, 0.01f, 0x54463A);
        }
    }
}

void spruce(GameState& game, float x, float z, float height, bool snow) {
    const float y = kGround;
    emit_cylinder(game, {x, y, z}, {x, y + height * 0.3f, z}, 6, 0.15f, 0.12f, 0x4A3A2E);
    for (int tier = 0; tier < 4; ++tier) {
        const float t = static_cast<float>(tier);
        // The four cones overlap: each base sits 0.19 of the height above the last, with its apex
        // 0.36 higher. Their radius shrinks from 0.26 to 0.11 of the height.
        const float base = y + height * (0.18f + 0.19f * t), apex = base + height * 0.36f;
        const uint32_t green = tier % 2 ? 0x2A5A32 : 0x2E6236;
        // In winter the green is blended 55 % toward near-white for snow.
        emit_cone(game, 10, snow ? mix_colour(green, 0xF0F4F8, 0.55f) : green, x, base, z, apex,
                  height * (0.26f - 0.05f * t), t * 0.3f);
    }
}

struct TreeSpot {
    float x, z, height;
    bool spruce;
};
// The first twelve stand in the yard (z < -2.5) and the rest along the street. Spruce entries
// ignore the season's crown.
constexpr std::array<TreeSpot, 19> kTrees{{
    {-20, -14, 9, false},   {-4, -14.5f, 10, false}, {12, -15, 8.5f, false},  {24, -22, 11, false},
    {-16, -34, 10, false},  {0, -37, 12, false},     {18, -35, 9, false},     {-30, -20, 9.5f, false},
    {9, -28, 8, false},     {-8, -19, 7, true},      {27, -11, 8, true},      {-24, -38, 7.5f, true},
    {-20, 13.2f, 9, false}, {-8, 13.2f, 10, false},  {4, 13.2f, 9.5f, false}, {16, 13.2f, 10, false},
    {28, 13.2f, 9, false},  {-36, 24, 8, false},     {40, 25, 9, false},
}};

// [Yard and street furniture]

void sign_text(GameState& game, const char* text, float x, float bottom, float z, float dx, float ink,
               uint32_t colour) {
    // The open batch is ended before the alpha test is switched on, and the test is switched off
    // again afterwards, so later geometry is drawn without it.
    end_batch(game);
    glEnable(GL_ALPHA_TEST);
    draw_lettering(game.fonts.large, text, x, bottom, z, dx, 0, ink, colour, Align::Centre);
    glDisable(GL_ALPHA_TEST);
}

void kiosk(GameState& game, const SeasonLook& look) {
    // The kiosk's front (z1) faces +z, toward the house, at the end of the path from x 2 to 4 that
    // runs z -18 to -11.
    const float y = kGround, x0 = 1.5f, x1 = 4.5f, z0 = -21, z1 = -18;
    box(game, kPlain, x0, y, z0, x1, y + 2.6f, z1, 0x3A7AB0);
    box(game, kPlain, x0 - 0.25f, y + 2.6f, z0 - 0.25f, x1 + 0.25f, y + 2.8f, z1 + 0.35f, 0xC84030);
    flat_quad(game, kPlain, x0 - 0.25f, z0 - 0.25f, x1 + 0.25f, z1 + 0.35f, y + 2.805f, 1, look.roof, 0);
    // The dark service window is 2 cm in front of the wall. At night a lit quad 1 cm further out
    // covers it.
    wall_z(game, kPlain, z1 + 0.02f, x0 + 0.3f, x1 - 0.3f, y + 1.0f, y + 2.05f, 1, 0x203040, 0);
    box(game, kPlain, x0 + 0.2f, y + 0.95f, z1, x1 - 0.2f, y + 1.0f, z1 + 0.25f, 0xD8D4CC);
    box(game, kPlain, x0 + 0.2f, y + 2.12f, z1, x1 - 0.2f, y + 2.52f, z1 + 0.03f, 0xF0F0E8);
    // The text sits 5 mm in front of the sign board (z1 to z1 + 0.03). dx = 1 makes it read left
    // to right from the house side.
    sign_text(game, "ПЕЧАТЬ", (x0 + x1) / 2, y + 2.2f, z1 + 0.035f, 1, 0.24f, 0x1A3A8A);
    for (float x : {2.2f, 2.6f, 3.5f}) // people in the queue for the papers
        box(game, kPlain, x - 0.18f, y, z1 + 0.5f + (x - 2) * 0.8f, x + 0.18f, y + 1.65f,
            z1 + 0.75f + (x - 2) * 0.8f, x < 2.5f ? 0x3A3A4A : 0x6A4A3A);
}

void playground(GameState& game) {
    const float y = kGround;
    // Four rims form a sandbox; the sand fills the inside at half the rim's height.
    for (const FlatRect& r : {FlatRect{-14, -26, -11, -25.8f}, FlatRect{-14, -23.2f, -11, -23},
                              FlatRect{-14, -26, -13.8f, -23}, FlatRect{-11.2f, -26, -11, -23}})
        box(game, kPlain, r.x0, y, r.z0, r.x1, y + 0.3f, r.z1, 0xA0522D);
    flat_quad(game, kPlain, -13.8f, -25.8f, -11.2f, -23.2f, y + 0.15f, 1, 0xD8C088, 0);
    for (float x : {-7.5f, -4.5f}) {
        // Each end of the swing has two legs meeting over z = -26.5, where the top bar runs.
        emit_cylinder(game, {x, y, -27}, {x, y + 2.4f, -26.5f}, 5, 0.05f, 0.05f, 0x3A6AA0);
        emit_cylinder(game, {x, y, -26}, {x, y + 2.4f, -26.5f}, 5, 0.05f, 0.05f, 0x3A6AA0);
    }
    emit_cylinder(game, {-7.5f, y + 2.4f, -26.5f}, {-4.5f, y + 2.4f, -26.5f}, 5, 0.05f, 0.05f, 0x3A6AA0);
    box(game, kPlain, -6.3f, y + 0.5f, -26.65f, -5.7f, y + 0.55f, -26.35f, 0xC84030);
}

void car(GameState& game, float x, float z, uint32_t colour, uint32_t roof) {
    const float y = kGround;
    box(game, kPlain, x - 2.05f, y + 0.25f, z - 0.8f, x + 2.05f, y + 0.9f, z + 0.8f, colour);
    box(game, kPlain, x - 1.0f, y + 0.9f, z - 0.72f, x + 0.9f, y + 1.4f, z + 0.72f, 0x303A44);
    flat_quad(game, kPlain, x - 1.0f, z - 0.72f, x + 0.9f, z + 0.72f, y + 1.405f, 1, roof, 0);
    for (float wx : {-1.3f, 1.3f})
        for (float wz : {-0.75f, 0.65f})
            box(game, kPlain, x + wx - 0.3f, y, z + wz, x + wx + 0.3f, y + 0.55f, z + wz + 0.12f, 0x1A1A1C);
}

void street_lamp(GameState& game, float x, float z, int toward) {
    const float y = kGround, t = static_cast<float>(toward);
    emit_cylinder(game, {x, y, z}, {x, y + 6, z}, 6, 0.08f, 0.06f, 0x6A6E72);
    // The arm reaches 1.2 m along z in the direction of toward. The night bulbs and light pools
    // use the same 1.2 m offset.
    emit_cylinder(game, {x, y + 6, z}, {x, y + 6.3f, z + t * 1.2f}, 4, 0.05f, 0.04f, 0x6A6E72);
    box(game, kPlain, x - 0.2f, y + 6.1f, z + t * 1.2f - 0.35f, x + 0.2f, y + 6.35f, z + t * 1.2f + 0.35f,
        0x5A5E62);
}

// Only x and z are used. Lamps at negative z stand in the yard and reach toward +z; the others
// reach toward -z.
constexpr std::array<Vec3, 7> kStreetLamps{{{-24, 0, -11.5f},
                                            {-6, 0, -11.5f},
                                            {12, 0, -11.5f},
                                            {30, 0, -11.5f},
                                            {-18, 0, 13.8f},
                                            {8, 0, 13.8f},
                                            {34, 0, 13.8f}}};

void bus_stop(GameState& game, const SeasonLook& look) {
    const float y = kGround, x0 = 2, x1 = 7, z0 = 23.2f, z1 = 24.8f;
    box(game, kPlain, x0, y, z1 - 0.1f, x1, y + 2.3f, z1, 0x9AB0C0);
    // Two side posts stand at the ends of the back panel.
    for (float x : {x0, x1 - 0.06f}) box(game, kPlain, x, y, z0, x + 0.06f, y + 2.3f, z1, 0x6A7A8A);
    box(game, kPlain, x0 - 0.2f, y + 2.3f, z0 - 0.2f, x1 + 0.2f, y + 2.45f, z1 + 0.1f, 0x4A5A6A);
    flat_quad(game, kPlain, x0 - 0.2f, z0 - 0.2f, x1 + 0.2f, z1 + 0.1f, y + 2.455f, 1, look.roof, 0);
    box(game, kPlain, x0 + 0.4f, y + 0.45f, z1 - 0.5f, x1 - 0.4f, y + 0.5f, z1 - 0.1f, 0x8A6A4A);
    emit_cylinder(game, {8, y, 22.8f}, {8, y + 2.6f, 22.8f}, 5, 0.04f, 0.04f, 0x6A6E72);
    box(game, kPlain, 7.75f, y + 2.2f, 22.76f, 8.25f, y + 2.7f, 22.8f, 0xE8C020);
    // The plate faces -z, so dx = -1 makes the letter read left to right when seen from the house
    // side.
    sign_text(game, "А", 8, y + 2.3f, 22.755f, -1, 0.3f, 0x1A1A1A);
}

void shop_sign(GameState& game) {
    // Takes the shop by its index, so reordering kBlocks moves the sign onto another block.
    const Block& shop = kBlocks[3];
    // Between the shop's two floors.
    const float x = (shop.x0 + shop.x1) / 2, y = kGround + kPlinth + 2.45f, z = shop.z0 - 0.05f;
    box(game, kPlain, x - 4.5f, y, z - 0.1f, x + 4.5f, y + 0.9f, z + 0.05f, 0x1A3A6A);
    // The text is 5 mm in front of the board's -z face, reading from the house side as on the bus
    // stop.
    sign_text(game, "ПРОДУКТЫ", x, y + 0.2f, z - 0.105f, -1, 0.5f, 0xF0E8C0);
}

// Further blocks on the horizon, grey with distance.
void skyline(GameState& game) {
    for (int i = 0; i < 16; ++i) {
        const uint32_t h = hash(21, static_cast<uint32_t>(i), 5);
        // Sixteen blocks are spread evenly round the flat, turned by 0.2 rad. They stand 88 to 107
        // m out, inside the sky's radius.
        const float a = 2 * kPi * static_cast<float>(i) / 16 + 0.2f;
        const float d = 88 + static_cast<float>(h % 20), x = 3 + std::cos(a) * d, z = 2.75f + std::sin(a) * d;
        // Width is 10 to 21 m and height 18 to 41 m. The blend factor h % 3 / 2 is 0, 0.5 or 1.
        const float w = 10 + static_cast<float>(h % 12), height = 18 + static_cast<float>(h / 20 % 24);
        box(game, kPlain, x - w / 2, kGround, z - w / 2, x + w / 2, kGround + height, z + w / 2,
            mix_colour(0x8A96A8, 0x7A8698, static_cast<float>(h % 3) / 2));
    }
}

void outside_by_day(GameState& game, int season) {
    // season indexes the table without a check, so it must be 0 to 3.
    const SeasonLook& look = kSeasonLooks[static_cast<size_t>(season)];
    sky(game, look);
    ground(game, look, season);
    skyline(game);
    for (const Block& b : kBlocks) block(game, b, look);
    for (size_t i = 0; i < kTrees.size(); ++i) {
        const TreeSpot& t = kTrees[i];
        if (t.spruce)
            spruce(game, t.x, t.z, t.height, season == Winter);
        else
            deciduous(game, t.x, t.z, t.height, look.crown, static_cast<uint32_t>(i));
    }
    kiosk(game, look);
    playground(game);
    const bool snow = season == Winter;
    // In winter the car roofs take the season's snowy roof colour; otherwise they match the body.
    car(game, -14, -8.2f, 0xC8C0A0, snow ? look.roof : 0xC8C0A0);
    car(game, 20, -8.4f, 0x6A2A2A, snow ? look.roof : 0x6A2A2A);
    for (const Vec3& l : kStreetLamps) street_lamp(game, l.x, l.z, l.z < 0 ? 1 : -1);
    bus_stop(game, look);
    shop_sign(game);
}

void outside_by_night(GameState& game) {
    for (size_t i = 0; i < kBlocks.size(); ++i) block_lights(game, kBlocks[i], static_cast<uint32_t>(i));
    // Lights the kiosk's service window, from x 1.8 to 4.2 like the daytime pane, 1 cm in front of
    // it.
    wall_z(game, kPlain, -18 + 0.03f, 1.8f, 4.2f, kGround + 1.0f, kGround + 2.05f, 1, 0xF0D890, 0, true);
    for (const Vec3& l : kStreetLamps) {
        const float z = l.z + (l.z < 0 ? 1.2f : -1.2f);
        // The bulbs sit at 6.09 m, just under the lamp heads' underside at 6.1 m, facing down.
        flat_quad(game, kPlain, l.x - 0.16f, z - 0.3f, l.x + 0.16f, z + 0.3f, kGround + 6.09f, -1, 0xFFE8A0,
                  0, true);
    }
    // Pools of lamplight on the ground, added to what lies there.
    end_batch(game);
    // Additive blending with depth writes off lets overlapping pools add up without hiding each
    // other or the ground.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    for (const Vec3& l : kStreetLamps) {
        const float z = l.z + (l.z < 0 ? 1.2f : -1.2f);
        flat_quad(game, kGlow, l.x - 3, z - 3, l.x + 3, z + 3, kGround + 0.05f, 1, 0x705A30, 0, true);
    }
    // The pools are ended while additive state is still on. Then depth writes and the usual alpha
    // blending are set again.
    end_batch(game);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
}

} // namespace

void build_outside(GameState& game, unsigned list, unsigned night_list, int season) {
    // Lighting and outdoor mode are set before either list is recorded, so the builders emit with
    // them already in place.
    set_ambient(game, 0.62f, 0.62f, 0.64f);
    set_sun(game, -0.4f, -1, 0.35f, 0.5f, 0.5f, 0.47f);
    set_outdoor_mode(game, true);
    begin_list(game, list);
    outside_by_day(game, season);
    end_list(game);
    // The night additions go into their own list after the day list. The caller can then draw them
    // over the day scene or leave them out.
    begin_list(game, night_list);
    outside_by_night(game);
    end_list(game);
    // Outdoor mode is switched off again, so later builders start in indoor mode.
    set_outdoor_mode(game, false);
}
