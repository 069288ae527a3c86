/*
 * Lays out the arrivals hall's fixed geometry in metres, together with its lights. build_hall sets
 * the lights and then records three lists in turn: an opaque shell with walls, furniture, board
 * and sign plates; a cutout list with plant foliage and sign lettering; and a list of glass panes.
 * Each helper places boxes, walls and quads at literal coordinates or from the layout tables.
 * Several pairs share data: the sign table feeds plates and lettering, the plant table feeds pots
 * and foliage, and the panel grid feeds ceiling panels and point lights. Panes for the booth, the
 * partition and the display case are emitted apart from their frames.
 */
#include "game/world/airport_hall.h"

#include "game/game_state.h"
#include "game/world/airport_geometry.h"
#include "game/world/airport_layout.h"
#include "game/world/lettering.h"

#include <cmath>
#include <vector>

namespace {

// Texture catalogue indices used here.
constexpr int kTiles = 0, kPanel = 1, kCeiling = 2, kWhiteTiles = 3, kWood = 4, kConcrete = 5, kGlass = 6;
// The literal texture numbers 19 and 22 also appear below; 19 is the same value as kLightPanel.
constexpr int kBand = 7, kPlain = 8, kFoliage = 9, kLightPanel = 19, kFlap = 20, kDoubleWindow = 25;
constexpr int kLightWall = 42;

constexpr uint32_t kDado = 0x8A95A2, kUpperWall = 0xF0ECE2, kSkirting = 0x3A3E44, kRail = 0xB4BAC0;
constexpr uint32_t kSteel = 0x9AA2AA, kChrome = 0xC4C8CC, kSeatBlue = 0x2A4C9A, kFrame = 0x5C646E;
// The height where the panelled lower wall meets the light upper finish; the rail sits around it.
constexpr float kDadoTop = 1.1f;
// Decals stand this far in front of the face they lie on.
constexpr float kDecal = 0.004f;

constexpr float kPi = 3.14159265358979f;

// [Lights]

constexpr std::array<float, 3> kPanelX{-6.67f, 0, 6.67f};
// A 3 × 5 grid. floor_and_ceiling puts a panel and set_hall_lights a point light at each of these
// 15 points, so the two move together.
constexpr std::array<float, 5> kPanelZ{-8.8f, -2.4f, 4, 10.4f, 16.8f};

// [Walls]

void solid_wall_x(GameState& game, float x, float z0, float z1, int facing) {
    // A two-tone wall: panels from the floor to kDadoTop and the light finish above it to the
    // ceiling. It also gets a skirting 2 cm deep and 15 cm high and a rail 3 cm deep around
    // kDadoTop, both standing out on the facing side. fmin and fmax order the bounds for either
    // sign: at x = 10 with facing -1, the skirting spans 9.98..10.
    wall_x(game, kPanel, x, z0, z1, 0, kDadoTop, facing, kDado, 0.8f);
    wall_x(game, kLightWall, x, z0, z1, kDadoTop, kHallCeiling, facing, kUpperWall, 0.5f);
    const float f = static_cast<float>(facing);
    box(game, kPlain, std::fmin(x, x + f * 0.02f), 0, z0, std::fmax(x, x + f * 0.02f), 0.15f, z1, kSkirting);
    box(game, kPlain, std::fmin(x, x + f * 0.03f), kDadoTop - 0.02f, z0, std::fmax(x, x + f * 0.03f),
        kDadoTop + 0.03f, z1, kRail);
}

// The same wall on a plane of constant z.
void solid_wall_z(GameState& game, float z, float x0, float x1, int facing) {
    wall_z(game, kPanel, z, x0, x1, 0, kDadoTop, facing, kDado, 0.8f);
    wall_z(game, kLightWall, z, x0, x1, kDadoTop, kHallCeiling, facing, kUpperWall, 0.5f);
    const float f = static_cast<float>(facing);
    box(game, kPlain, x0, 0, std::fmin(z, z + f * 0.02f), x1, 0.15f, std::fmax(z, z + f * 0.02f), kSkirting);
    box(game, kPlain, x0, kDadoTop - 0.02f, std::fmin(z, z + f * 0.03f), x1, kDadoTop + 0.03f,
        std::fmax(z, z + f * 0.03f), kRail);
}

void floor_and_ceiling(GameState& game) {
    // Floor tiles come in 4 m squares at 0.5 repeats per metre, so 2 per square. A square is
    // started while its near edge is short of the far bound, so a span that is not a multiple of 4
    // runs past it.
    for (float x = kHallMinX; x < kHallMaxX; x += 4)
        for (float z = kHallMinZ; z < kHallMaxZ; z += 4)
            flat_quad(game, kTiles, x, z, x + 4, z + 4, 0, 1, 0xF4F2EE, 0.5f);
    // One quad covers the whole ceiling. Its spans 20/1.2 and 32/1.2 are fixed numbers, not taken
    // from the hall bounds, so resizing the hall changes the tile size.
    emit_quad(game, kCeiling, {kHallMinX, kHallCeiling, kHallMinZ}, {kHallMaxX, kHallCeiling, kHallMinZ},
              {kHallMaxX, kHallCeiling, kHallMaxZ}, {kHallMinX, kHallCeiling, kHallMaxZ}, 0, 0, 20 / 1.2f,
              32 / 1.2f, 0xFFFFFF, 0, 0, false);
    // The panels are 1.4 m squares hung 1 cm under the ceiling so they do not share its plane.
    // They face down and are full-bright.
    for (float x : kPanelX)
        for (float z : kPanelZ)
            flat_quad(game, kLightPanel, x - 0.7f, z - 0.7f, x + 0.7f, z + 0.7f, kHallCeiling - 0.01f, -1,
                      0xFFFCF0, 0, true);
    // A bulkhead across the hall carries the banner and the monitor.
    box(game, kPlain, kHallMinX, 4.05f, 0.4f, kHallMaxX, kHallCeiling, 1.0f, 0xE4E2DA);
    // The line where the next passenger waits for the window.
    flat_quad(game, kPlain, -1.05f, -2.95f, 1.05f, -2.85f, kDecal, 1, 0xE0B020, 0);
}

void gate(GameState& game) {
    // The far wall is split around a 2.4 m opening at x -1.2..1.2, with only the upper finish
    // above 2.4 m as a lintel. Every piece faces -1, into the hall.
    solid_wall_z(game, kHallMaxZ, kHallMinX, -1.2f, -1);
    solid_wall_z(game, kHallMaxZ, 1.2f, kHallMaxX, -1);
    wall_z(game, kLightWall, kHallMaxZ, -1.2f, 1.2f, 2.4f, kHallCeiling, -1, kUpperWall, 0.5f);
    // Posts 12 cm wide on the outer side of each jamb. On the negative side s × 1.32 is the
    // smaller value, which is why fmin and fmax are needed.
    for (float s : {-1.0f, 1.0f})
        box(game, kPlain, std::fmin(s * 1.2f, s * 1.32f), 0, 19.9f, std::fmax(s * 1.2f, s * 1.32f), 2.52f,
            20.05f, kFrame);
    box(game, kPlain, -1.32f, 2.4f, 19.9f, 1.32f, 2.52f, 20.05f, kFrame);
    // The gate corridor behind the open doors, dimmer than the hall.
    flat_quad(game, kTiles, -1.2f, 20, 1.2f, 24, 0, 1, 0x9A9AA4, 0.5f);
    flat_quad(game, kPlain, -1.2f, 20, 1.2f, 24, 2.4f, -1, 0x8A8E94, 0);
    wall_x(game, kPanel, -1.2f, 20, 24, 0, 2.4f, 1, 0x7E8894, 0.8f);
    wall_x(game, kPanel, 1.2f, 20, 24, 0, 2.4f, -1, 0x7E8894, 0.8f);
    wall_z(game, kDoubleWindow, 24, -1.2f, 1.2f, 0, 2.4f, -1, 0x6A7480, 0);
    // Two slabs 6 cm thick lie along the corridor's side walls from z 20.1 to 21.25.
    for (float s : {-1.0f, 1.0f}) {
        const float x0 = s * 1.2f, x1 = s * 1.14f;
        emit_box(game, kDoubleWindow, std::fmin(x0, x1), 0, 20.1f, std::fmax(x0, x1), 2.36f, 21.25f, 0xB8C0C8,
                 0, kAllFaces, false);
    }
}

void exit_wall(GameState& game) {
    // The exit wall leaves a 4 m opening at x -2..2 and faces +1, into the hall. The window quad
    // sits 1 cm in from the wall plane, and a 6 cm post splits it down the middle.
    solid_wall_z(game, kHallMinZ, kHallMinX, -2, 1);
    solid_wall_z(game, kHallMinZ, 2, kHallMaxX, 1);
    wall_z(game, kLightWall, kHallMinZ, -2, 2, 2.4f, kHallCeiling, 1, kUpperWall, 0.5f);
    wall_z(game, kDoubleWindow, kHallMinZ + 0.01f, -2, 2, 0, 2.4f, 1, 0xE8EEF4, 0);
    for (float s : {-1.0f, 1.0f})
        box(game, kPlain, std::fmin(s * 2, s * 2.12f), 0, -12, std::fmax(s * 2, s * 2.12f), 2.52f, -11.9f,
            kFrame);
    box(game, kPlain, -2.12f, 2.4f, -12, 2.12f, 2.52f, -11.9f, kFrame);
    box(game, kPlain, -0.03f, 0, -12, 0.03f, 2.4f, -11.95f, kFrame);
}

void glass_wall_frame(GameState& game) {
    // Only the stretch from z = 8 to the far wall is solid. From kHallMinZ to 8 the wall is a
    // curtain: a low panel to 0.4 m, a sill to 0.43, a header from 4.2 to the ceiling, and the
    // pane itself, which glass() draws between 0.43 and 4.2.
    solid_wall_x(game, kHallMinX, 8, kHallMaxZ, 1);
    box(game, kPanel, -10, 0, kHallMinZ, -9.86f, 0.4f, 8, 0x5E666E, 0.8f);
    box(game, kPlain, -10, 0.4f, kHallMinZ, -9.8f, 0.43f, 8, kRail);
    box(game, kPlain, -10, 4.2f, kHallMinZ, -9.88f, kHallCeiling, 8, 0xD8D6D0);
    // Mullions every 2.5 m, 10 cm wide, clipped by fmax and fmin so the end ones stay inside the
    // curtain. The 0.01 slack keeps a mullion whose summed z lands just above 8.
    for (float z = kHallMinZ; z <= 8.01f; z += 2.5f)
        box(game, kPlain, -10, 0.43f, std::fmax(kHallMinZ, z - 0.05f), -9.88f, 4.2f,
            std::fmin(8.0f, z + 0.05f), 0x6A727C);
    box(game, kPlain, -10, 2.6f, kHallMinZ, -9.9f, 2.65f, 8, 0x6A727C);
}

// [Furniture]

void carousel(GameState& game) {
    // The base is 4.2 × 6.6 m and 0.32 high. The belt is four top-only strips framing the inner
    // island (ix0..ix1, iz0..iz1), so it forms a ring; chrome lips run along all four outer edges,
    // and the island rises to 0.62.
    box(game, kPanel, -6.6f, 0, 10.4f, -2.4f, 0.32f, 17, kSteel, 0.8f);
    const float ix0 = -5.8f, ix1 = -3.2f, iz0 = 11.2f, iz1 = 16.2f;
    emit_box(game, kFlap, -6.6f, 0.32f, 10.4f, ix0, 0.4f, 17, 0x9A9A9A, 2, FaceTop, false);
    emit_box(game, kFlap, ix1, 0.32f, 10.4f, -2.4f, 0.4f, 17, 0x9A9A9A, 2, FaceTop, false);
    emit_box(game, kFlap, ix0, 0.32f, 10.4f, ix1, 0.4f, iz0, 0x9A9A9A, 2, FaceTop, false);
    emit_box(game, kFlap, ix0, 0.32f, iz1, ix1, 0.4f, 17, 0x9A9A9A, 2, FaceTop, false);
    box(game, kPlain, -6.65f, 0.32f, 10.35f, -6.6f, 0.46f, 17.05f, kChrome);
    box(game, kPlain, -2.4f, 0.32f, 10.35f, -2.35f, 0.46f, 17.05f, kChrome);
    box(game, kPlain, -6.6f, 0.32f, 10.35f, -2.4f, 0.46f, 10.4f, kChrome);
    box(game, kPlain, -6.6f, 0.32f, 17, -2.4f, 0.46f, 17.05f, kChrome);
    box(game, kPanel, ix0, 0, iz0, ix1, 0.62f, iz1, 0xB0B8C0, 0.8f);
    // A bag is given by its centre (x, z) and its width, height and depth; every bag sits on the
    // belt at 0.4.
    struct Bag {
        float x, z, w, h, d;
        uint32_t colour;
    };
    static constexpr Bag kBags[] = {
        {-6.2f, 12.1f, 0.38f, 0.22f, 0.55f, 0x2A3A6A}, {-6.2f, 14.7f, 0.45f, 0.28f, 0.62f, 0x6A1A1A},
        {-4.6f, 16.6f, 0.6f, 0.2f, 0.4f, 0x3A3A3A},    {-2.8f, 15.2f, 0.42f, 0.3f, 0.58f, 0x8A6A2A},
        {-2.8f, 12.4f, 0.36f, 0.24f, 0.5f, 0x1A4A2A},  {-4.3f, 10.8f, 0.55f, 0.26f, 0.38f, 0x5A2A6A},
    };
    for (const Bag& b : kBags)
        box(game, 22, b.x - b.w / 2, 0.4f, b.z - b.d / 2, b.x + b.w / 2, 0.4f + b.h, b.z + b.d / 2, b.colour);
}

void bench_row(GameState& game, const BenchRow& row) {
    // Seats run along +z from z0 for seats × kSeatPitch, around a beam at row.x. Offsets across
    // the row are written as for facing +1; span multiplies them by facing, mirroring them about
    // row.x, and sorted restores increasing order. With facing -1, span(-0.2, 0.28) gives {x +
    // 0.2, x - 0.28}, which sorts to {x - 0.28, x + 0.2}.
    const float f = static_cast<float>(row.facing);
    const float length = kSeatPitch * static_cast<float>(row.seats);
    const auto span = [&](float a, float b) {
        return std::array<float, 2>{row.x + f * std::fmin(a, b), row.x + f * std::fmax(a, b)};
    };
    const auto sorted = [](std::array<float, 2> v) {
        return v[0] <= v[1] ? v : std::array<float, 2>{v[1], v[0]};
    };
    box(game, kPlain, row.x - 0.06f, 0.28f, row.z0 + 0.05f, row.x + 0.06f, 0.36f, row.z0 + length - 0.05f,
        kSteel);
    // Three legs, 0.2 m in from each end and one in the middle, each on a foot 0.52 m long across
    // the row.
    for (float z : {row.z0 + 0.2f, row.z0 + length / 2, row.z0 + length - 0.2f}) {
        box(game, kPlain, row.x - 0.04f, 0, z - 0.04f, row.x + 0.04f, 0.28f, z + 0.04f, kSteel);
        box(game, kPlain, row.x - 0.26f, 0, z - 0.05f, row.x + 0.26f, 0.03f, z + 0.05f, kSteel);
    }
    // Each seat is 0.49 m wide and centred in its pitch; the back stands behind the pan, on the
    // side away from the facing.
    for (int i = 0; i < row.seats; ++i) {
        const float cz = row.z0 + kSeatPitch * (static_cast<float>(i) + 0.5f);
        const auto pan = sorted(span(-0.2f, 0.28f));
        box(game, kPlain, pan[0], 0.36f, cz - 0.245f, pan[1], 0.43f, cz + 0.245f, kSeatBlue);
        const auto back = sorted(span(-0.27f, -0.2f));
        box(game, kPlain, back[0], 0.4f, cz - 0.245f, back[1], 0.88f, cz + 0.245f, kSeatBlue);
    }
    // Armrests go only between neighbouring seats, so n seats get n - 1. Each sits on a post 0.08
    // toward the facing side.
    for (int i = 1; i < row.seats; ++i) {
        const float z = row.z0 + kSeatPitch * static_cast<float>(i);
        const auto arm = sorted(span(-0.2f, 0.14f));
        box(game, kPlain, arm[0], 0.55f, z - 0.02f, arm[1], 0.58f, z + 0.02f, 0x6A7078);
        box(game, kPlain, row.x + f * 0.08f - 0.015f, 0.43f, z - 0.012f, row.x + f * 0.08f + 0.015f, 0.55f,
            z + 0.012f, 0x6A7078);
    }
}

// Two hoods against the wall at x = 10, centred at z 13.6 and 14.7. Each has a shelf, a top, two
// side panels, a phone body and a handset, plus two decals kDecal in front of the body facing -x.
void payphones(GameState& game) {
    for (float z : {13.6f, 14.7f}) {
        box(game, kPlain, 9.45f, 0.95f, z - 0.38f, 10, 0.98f, z + 0.38f, 0xB8BEC4);
        box(game, kPlain, 9.45f, 2.0f, z - 0.38f, 10, 2.05f, z + 0.38f, 0xB8BEC4);
        for (float s : {-1.0f, 1.0f})
            box(game, kPlain, 9.45f, 0.95f, z + s * 0.38f - 0.015f, 10, 2.05f, z + s * 0.38f + 0.015f,
                0xB8BEC4);
        box(game, kPlain, 9.76f, 1.05f, z - 0.2f, 9.99f, 1.75f, z + 0.2f, 0x5A6068);
        box(game, kPlain, 9.72f, 1.3f, z + 0.08f, 9.78f, 1.6f, z + 0.16f, 0x18181A);              // handset
        wall_x(game, kPlain, 9.76f - kDecal, z - 0.14f, z + 0.02f, 1.2f, 1.45f, -1, 0x2A2E34, 0); // keypad
        wall_x(game, kPlain, 9.76f - kDecal, z - 0.14f, z + 0.02f, 1.52f, 1.64f, -1, 0x90B890, 0,
               true); // display
    }
}

void buffet(GameState& game) {
    // An L-shaped counter: one arm runs along x at z 16.6..17.2 and the other along z from 17.2 to
    // the wall at 20, each with a slightly wider top.
    box(game, kWood, 6.3f, 0, 16.6f, 10, 1.05f, 17.2f, 0xE8D8C8, 0.6f);
    box(game, kWood, 6.3f, 0, 17.2f, 6.9f, 1.05f, 20, 0xE8D8C8, 0.6f);
    box(game, kPlain, 6.25f, 1.05f, 16.55f, 10, 1.1f, 17.25f, 0xE6E2DA);
    box(game, kPlain, 6.25f, 1.05f, 17.25f, 6.95f, 1.1f, 20, 0xE6E2DA);
    // Tiles stand just in front of the back wall, from kDadoTop to 2.4 m, behind the counter.
    wall_z(game, kWhiteTiles, kHallMaxZ - kDecal, 6.9f, 10, kDadoTop, 2.4f, -1, 0xFFFFFF, 2);
    for (float y : {1.45f, 1.85f}) box(game, kPlain, 7, y - 0.04f, 19.7f, 9.8f, y, 20, 0xA8A49C);
    static constexpr uint32_t kBottles[] = {0x2A6A2A, 0x6A3A1A, 0xB8D0C8, 0x8A1A2A, 0x2A6A2A,
                                            0xD8C070, 0x6A3A1A, 0xB8D0C8, 0x3A2A1A, 0x2A5A8A};
    // Ten bottles, five per shelf. i % 5 picks a slot 0.26 m apart, and i ≥ 5 moves to the upper
    // shelf and 1.3 m along: i = 7 stands at x = 7.2 + 0.52 + 1.3 = 9.02, y = 1.85. The count of
    // 10 is tied to kBottles' ten colours.
    for (int i = 0; i < 10; ++i) {
        const float x = 7.2f + 0.26f * static_cast<float>(i % 5) + (i >= 5 ? 1.3f : 0);
        const float y = i >= 5 ? 1.85f : 1.45f;
        box(game, kPlain, x - 0.035f, y, 19.8f, x + 0.035f, y + 0.24f, 19.87f, kBottles[i]);
        box(game, kPlain, x - 0.015f, y + 0.24f, 19.82f, x + 0.015f, y + 0.31f, 19.85f, kBottles[i]);
    }
    box(game, kPlain, 9.1f, 1.1f, 19.5f, 9.6f, 1.62f, 19.95f, 0x7A1A1A); // coffee machine
    box(game, kPlain, 7.0f, 0, 19.3f, 7.7f, 1.5f, 19.95f, 0xD8D8D4);     // fridge
    for (int i = 0; i < 4; ++i) // cakes and sandwiches in the display case
        box(game, kPlain, 7.35f + 0.4f * static_cast<float>(i), 1.14f, 16.8f,
            7.6f + 0.4f * static_cast<float>(i), 1.22f, 17.0f, i % 2 ? 0xE8C890 : 0xC07850);
    // The case's base plate; the glass box above it, 1.13..1.45, is drawn by glass().
    box(game, kPlain, 7.2f, 1.1f, 16.7f, 9.0f, 1.13f, 17.1f, kSteel);
}

void standing_table(GameState& game, float x, float z) {
    emit_cone(game, 10, 0x505458, x, 0, z, 0.03f, 0.26f, 0);
    emit_cylinder(game, {x, 0.03f, z}, {x, 1.02f, z}, 8, 0.04f, 0.04f, kChrome);
    emit_cylinder(game, {x, 1.02f, z}, {x, 1.05f, z}, 14, 0.38f, 0.38f, 0x8A8680);
    emit_cone(game, 14, 0xD8D2C6, x, 1.05f, z, 1.052f, 0.38f, 0);
}

void columns(GameState& game) {
    for (const Waypoint& c : kHallColumns) {
        // Columns 0.6 m square run to the ceiling at each kHallColumns point, on a plinth 0.66 m
        // square and 0.14 high.
        box(game, kLightPanel, c.x - 0.3f, 0, c.z - 0.3f, c.x + 0.3f, kHallCeiling, c.z + 0.3f, 0xE8E4DA,
            0.7f);
        box(game, kPlain, c.x - 0.33f, 0, c.z - 0.33f, c.x + 0.33f, 0.14f, c.z + 0.33f, 0x50545A);
    }
}

float plant_height(int i) {
    // (i × 37) % 10 scatters the plants over ten heights from 1.1 to 1.6 m. i = 0 gives 1.1; i = 1
    // gives 7, so 1.1 + 0.5 × 7/9 ≈ 1.49; i = 2 gives 4, so about 1.32.
    return 1.1f + 0.5f * static_cast<float>((i * 37) % 10) / 9;
}

void plant_pots(GameState& game) {
    for (const PlantSpot& p : kHallPlants) {
        // The pot has no top face. Four rim bars 6 cm wide border it and leave the middle open,
        // where a soil quad faces up at 0.42, level with the rim's underside.
        emit_box(game, kConcrete, p.x - 0.28f, 0, p.z - 0.28f, p.x + 0.28f, 0.45f, p.z + 0.28f, 0xA09C94,
                 1.5f, kAllFaces & ~FaceTop, false);
        for (float s : {-1.0f, 1.0f}) { // the rim, open in the middle
            box(game, kConcrete, p.x - 0.28f, 0.42f, p.z + s * 0.25f - 0.03f, p.x + 0.28f, 0.45f,
                p.z + s * 0.25f + 0.03f, 0xA8A49C);
            box(game, kConcrete, p.x + s * 0.25f - 0.03f, 0.42f, p.z - 0.28f, p.x + s * 0.25f + 0.03f, 0.45f,
                p.z + 0.28f, 0xA8A49C);
        }
        flat_quad(game, kPlain, p.x - 0.25f, p.z - 0.25f, p.x + 0.25f, p.z + 0.25f, 0.42f, 1, 0x3A2A1E, 0);
    }
}

void foliage(GameState& game) {
    // Each plant is three upright quads 1.1 m wide crossing at its centre, 60° apart, with the set
    // turned a further 0.3 rad per index. plant_height is also keyed on the index, so reordering
    // kHallPlants changes how each plant looks.
    for (int i = 0; i < static_cast<int>(kHallPlants.size()); ++i) {
        const PlantSpot& p = kHallPlants[static_cast<size_t>(i)];
        const float h = plant_height(i), r = 0.55f;
        for (int k = 0; k < 3; ++k) {
            const float a = kPi / 3 * static_cast<float>(k) + 0.3f * static_cast<float>(i);
            const float dx = std::cos(a) * r, dz = std::sin(a) * r;
            emit_quad(game, kFoliage, {p.x - dx, 0.4f, p.z - dz}, {p.x + dx, 0.4f, p.z + dz},
                      {p.x + dx, 0.4f + h, p.z + dz}, {p.x - dx, 0.4f + h, p.z - dz}, 0, 0, 1, 1, 0xE8F0E0, 1,
                      2, false);
        }
    }
}

void queue_lanes(GameState& game) {
    for (float x : kQueueLaneLines) {
        // Posts stand every kLanePostStep from kLaneStartZ to kLaneEndZ inclusive; the 0.01 slack
        // keeps the end post despite float steps. The tape between neighbouring posts is inset 3
        // cm from each and drawn only on its ±x faces.
        for (float z = kLaneStartZ; z <= kLaneEndZ + 0.01f; z += kLanePostStep) {
            emit_cone(game, 10, 0x4A4E54, x, 0, z, 0.025f, 0.16f, 0);
            emit_cylinder(game, {x, 0.02f, z}, {x, 0.95f, z}, 8, 0.03f, 0.03f, kChrome);
            emit_cone(game, 8, kChrome, x, 0.95f, z, 0.98f, 0.035f, 0);
        }
        for (float z = kLaneStartZ; z < kLaneEndZ - 0.01f; z += kLanePostStep)
            emit_box(game, kBand, x - 0.006f, 0.84f, z + 0.03f, x + 0.006f, 0.9f, z + kLanePostStep - 0.03f,
                     0xFFFFFF, 0, FacePlusX | FaceMinusX, false);
    }
    for (int side = 0; side < 2; ++side) {
        const float a = kQueueLaneLines[static_cast<size_t>(side == 0 ? 0 : 2)];
        const float b = kQueueLaneLines[static_cast<size_t>(side == 0 ? 1 : 3)];
        emit_box(game, kBand, a + 0.03f, 0.84f, kLaneEndZ - 0.006f, b - 0.03f, 0.9f, kLaneEndZ + 0.006f,
                 0xFFFFFF, 0, FacePlusZ | FaceMinusZ, false);
    }
}

void booth(GameState& game) {
    // The booth covers x ±1.7 and z -6.7..-4.3, on a 0.3 m platform with a counter at the front.
    // Its panes are drawn by glass().
    box(game, kPlain, -1.7f, 0, -6.7f, 1.7f, 0.3f, -4.5f, 0x6A6E74);
    box(game, kPanel, -1.7f, 0, -4.5f, 1.7f, 1.1f, -4.3f, 0x6A7C90, 0.8f);
    box(game, kPlain, -1.75f, 1.1f, -4.58f, 1.75f, 1.14f, -4.16f, 0xD8D4CC);
    for (float s : {-1.0f, 1.0f}) {
        const float x0 = std::fmin(s * 1.6f, s * 1.7f), x1 = std::fmax(s * 1.6f, s * 1.7f);
        box(game, kPlain, x0, 1.14f, -4.46f, x1, 2.4f, -4.34f, 0xA8B0B8);
        box(game, kPanel, x0, 0, -6.7f, x1, 1.1f, -4.5f, 0x6A7C90, 0.8f);
        box(game, kPlain, x0, 1.1f, -6.7f, x1, 2.4f, -6.6f, 0xA8B0B8);
    }
    box(game, kPlain, -0.07f, 1.18f, -4.42f, 0.07f, 1.25f, -4.38f, 0x303236); // speaking grille
    // The back wall is two quads: one at -6.7 facing out toward -z and one at -6.69 facing in, so
    // it shows from both sides.
    wall_z(game, kPanel, -6.7f, -1.7f, 1.7f, 0, 2.4f, -1, 0x6A7C90, 0.8f);
    wall_z(game, kPanel, -6.69f, -1.6f, 1.6f, 0.3f, 2.4f, 1, 0x8A96A4, 0.8f);
    box(game, kPlain, -1.75f, 2.4f, -6.75f, 1.75f, 2.65f, -4.25f, 0xF2F2EE);
    // A ceiling light under the booth roof, facing down and full-bright.
    flat_quad(game, 19, -0.6f, -5.9f, 0.6f, -5.3f, 2.39f, -1, 0xFFFCF0, 0, true);
    // The officer's desk, his monitor, the stamp and papers, his chair.
    box(game, kWood, -1.3f, 1.0f, -5.35f, 1.3f, 1.05f, -4.55f, 0xFFFFFF, 1);
    box(game, kWood, -1.3f, 0.3f, -4.6f, 1.3f, 1.0f, -4.55f, 0xD0C0B0, 1);
    box(game, kPlain, -1.05f, 1.05f, -5.3f, -0.62f, 1.42f, -4.9f, 0xD8D0B8);
    // The screen decal lies kDecal in front of the monitor's -z face, toward the chair, and is
    // full-bright.
    wall_z(game, kPlain, -5.3f - kDecal, -1.01f, -0.66f, 1.1f, 1.38f, -1, 0x203040, 0, true);
    box(game, kPlain, 0.55f, 1.05f, -4.85f, 0.65f, 1.14f, -4.75f, 0x7A1A1A);
    flat_quad(game, kPlain, -0.3f, -5.1f, 0.25f, -4.75f, 1.05f + kDecal, 1, 0xF4F4EE, 0);
    box(game, kPlain, -0.25f, 0.74f, -5.95f, 0.25f, 0.8f, -5.5f, 0x2A2C30);
    box(game, kPlain, -0.22f, 0.8f, -6.02f, 0.22f, 1.35f, -5.95f, 0x2A2C30);
    box(game, kPlain, -0.04f, 0.3f, -5.77f, 0.04f, 0.74f, -5.69f, kSteel);
}

void partition_frame(GameState& game) {
    // A low frame on each side of the booth, from x ±1.7 out to ±10 at z ≈ -5.5. It has base and
    // top rails and posts every 2 m from 1.7 to 9.7, the 0.01 slack keeping the last post; the
    // panes between are drawn by glass().
    for (float s : {-1.0f, 1.0f}) {
        const float a = s * 1.7f, b = s * 10;
        const float x0 = std::fmin(a, b), x1 = std::fmax(a, b);
        box(game, kPlain, x0, 0, -5.53f, x1, 0.08f, -5.47f, kRail);
        box(game, kPlain, x0, 1.7f, -5.53f, x1, 1.75f, -5.47f, kRail);
        for (float x = 1.7f; x <= 9.71f; x += 2)
            box(game, kPlain, s * x - 0.025f, 0.08f, -5.525f, s * x + 0.025f, 1.7f, -5.475f, kRail);
    }
}

// 36 cells of 0.18 m span 6.48 m along z, from -3.99 to 2.49.
constexpr float kBoardFront = 9.69f, kBoardStartZ = -3.99f, kBoardCell = 0.18f;

void arrivals_board(GameState& game) {
    box(game, kPlain, kBoardFront, 2.15f, -4.2f, 10, 4.32f, 2.7f, 0x1C2028);
    wall_x(game, kPlain, kBoardFront - kDecal, -4.15f, 2.65f, 3.9f, 4.28f, -1, 0x141C34, 0);
    // Six rows of 36 flap cells facing -x, with 6 mm gaps between cells along z. Row 0 is the top
    // row: r = 0 starts at y 3.485 and r = 5 at 2.385.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 36; ++c) {
            const float z = kBoardStartZ + kBoardCell * static_cast<float>(c);
            const float y = 2.38f + 0.22f * static_cast<float>(5 - r) + 0.005f;
            wall_x(game, kFlap, kBoardFront - kDecal, z + 0.006f, z + kBoardCell - 0.006f, y, y + 0.205f, -1,
                   0xD0D0D0, 0);
        }
}

// Two 24 mm rods rise from from_y to the ceiling. Equal x0 and x1 put both rods in one place, as
// for the single housing at x -7.4.
void hanging_rods(GameState& game, float x0, float x1, float z, float from_y) {
    for (float x : {x0, x1})
        box(game, kPlain, x - 0.012f, from_y, z - 0.012f, x + 0.012f, kHallCeiling, z + 0.012f, kChrome);
}

// Housings of the advertising surfaces; their pictures are dark placeholders until the billboards
// fill the picture slots.
void billboard_housings(GameState& game) {
    for (float s : {-1.0f, 1.0f}) {
        const float cx = s * 5;
        box(game, kPlain, cx - 0.56f, 2.17f, 5.78f, cx + 0.56f, 3.04f, 5.955f, 0x26282C);
        hanging_rods(game, cx - 0.35f, cx + 0.35f, 5.87f, 3.04f);
    }
    box(game, kPlain, -8.1f, 2.5f, 0.55f, -6.7f, 3.47f, 1.0f, 0x34363A);
    hanging_rods(game, -7.4f, -7.4f, 0.78f, 3.47f);
    box(game, kPlain, -2.46f, 3.4f, 0.9f, 2.46f, 4.05f, 1.0f, 0x2A2C30);
    for (float z0 : {3.25f, 5.35f})
        box(game, kPlain, 9.815f, 0.95f, z0 - 0.05f, 10, 2.4f, z0 + 0.95f, 0xC0C4C8);
    for (float x : kFreeLightboxX) {
        box(game, kPlain, x - 0.5f, 0.45f, -4.85f, x + 0.5f, 1.9f, -4.495f, 0xC0C4C8);
        for (float s : {-1.0f, 1.0f})
            box(game, kPlain, x + s * 0.4f - 0.05f, 0, -4.8f, x + s * 0.4f + 0.05f, 0.45f, -4.55f, 0x505458);
    }
    // Surfaces get textures kBillboardFirstTexture, +1, +2 and so on, in the order
    // hall_billboard_surfaces lists them, so reordering that list swaps the textures between
    // surfaces.
    int slot = 0;
    for (const BillboardSurface& b : hall_billboard_surfaces())
        emit_quad(game, kBillboardFirstTexture + slot++, b.a, b.b, b.c, b.d, 0, 0, 1, 1, 0xFFFFFF, 1, 1,
                  true);
}

void parked_carts(GameState& game) {
    // Each cart is built in its own frame, turned by its heading: four wheels, a base, a shelf at
    // 0.45, two uprights, a bar at 1.0 and a plate under it, all placed through Placement.
    for (const ParkedCart& cart : kParkedCarts) {
        const Placement at{cart.x, cart.z, cart.heading};
        for (float lx : {-0.26f, 0.26f})
            for (float lz : {-0.4f, 0.4f})
                placed_box(game, kPlain, at, lx - 0.03f, 0, lz - 0.05f, lx + 0.03f, 0.1f, lz + 0.05f,
                           0x1A1A1C);
        placed_box(game, kPlain, at, -0.3f, 0.1f, -0.45f, 0.3f, 0.14f, 0.45f, kChrome);
        placed_box(game, kPlain, at, -0.28f, 0.45f, -0.4f, 0.28f, 0.48f, 0.35f, 0xA8ACB0);
        for (float lx : {-0.28f, 0.26f})
            placed_box(game, kPlain, at, lx, 0.14f, -0.47f, lx + 0.02f, 1.02f, -0.44f, kChrome);
        placed_box(game, kPlain, at, -0.32f, 1.0f, -0.5f, 0.32f, 1.04f, -0.46f, 0x303236);
        placed_box(game, kPlain, at, -0.27f, 0.6f, -0.515f, 0.27f, 0.94f, -0.47f, 0xC8CCD0);
    }
}

// [Signs]

struct SignLine {
    // bottom is the line's lowest y and ink its letter height, so the line reaches bottom + ink;
    // both are measured and drawn with the large font.
    const char* text;
    float bottom, ink;
    uint32_t colour;
};

// Lettering on a plate: `front` is the plate's face, `normal` the way it faces (an axis), the text
// runs along the viewer's right and is centred on `along`.
struct Sign {
    std::array<SignLine, 2> lines;
    int line_count;
    float front, along; // the face's coordinate on the normal's axis, the centre on the other
    bool faces_x;       // the normal lies along x (else z)
    int normal;         // +1 or -1
    uint32_t plate;     // 0: no plate of its own
    bool hanging;       // rods up to the ceiling (signs across the hall only)
};

const std::vector<Sign>& hall_signs() {
    // Built once on first use and shared by sign_plates and sign_lettering, so each plate is sized
    // from the same lines its lettering draws. A plate of 0 means the text gets no plate of its
    // own.
    static const std::vector<Sign> signs{
        {{{{"ВЫХОД 7  /  GATE 7", 2.68f, 0.2f, 0xFFFFFF}}}, 1, 19.88f, 0, false, -1, 0x1A3A8A, false},
        {{{{"ВЫХОД В ГОРОД  /  EXIT", 2.68f, 0.2f, 0xFFFFFF}}}, 1, -11.88f, 0, false, 1, 0x1E7A3A, false},
        {{{{"ВЫДАЧА БАГАЖА", 3.42f, 0.2f, 0xFFFFFF}, {"BAGGAGE CLAIM  1", 3.12f, 0.16f, 0xFFD040}}},
         2,
         13.75f,
         -4.5f,
         false,
         1,
         0x1A2A5A,
         true},
        {{{{"ВЫДАЧА БАГАЖА", 3.42f, 0.2f, 0xFFFFFF}, {"BAGGAGE CLAIM  1", 3.12f, 0.16f, 0xFFD040}}},
         2,
         13.65f,
         -4.5f,
         false,
         -1,
         0x1A2A5A,
         false},
        {{{{"ТАКСОФОН", 2.3f, 0.16f, 0xFFFFFF}}}, 1, 9.96f, 14.15f, true, -1, 0x1A3A8A, false},
        {{{{"БУФЕТ", 2.62f, 0.26f, 0xFFE080}}}, 1, 16.74f, 8.1f, false, -1, 0xA01818, true},
        {{{{"ПАСПОРТНЫЙ КОНТРОЛЬ", 3.42f, 0.3f, 0xFFFFFF}, {"PASSPORT CONTROL", 3.1f, 0.2f, 0xC8D4E8}}},
         2,
         -4.35f,
         0,
         false,
         1,
         0x14285A,
         true},
        {{{{"ОКНО 1", 2.44f, 0.14f, 0x1A2A6A}}}, 1, -4.25f, 0, false, 1, 0, false},
        {{{{"ДОБРО ПОЖАЛОВАТЬ В DIALGRAD RUVI!", 3.3f, 0.3f, 0xFFFFFF}}},
         1,
         -9.975f,
         14,
         true,
         1,
         0x1C3C8C,
         false},
    };
    return signs;
}

// The direction the text runs: the viewer's right when facing the sign.
void sign_direction(const Sign& s, float& dx, float& dz) {
    // Example: faces_x false with normal +1 gives dx = 1, dz = 0; faces_x true with normal -1
    // gives dx = 0, dz = 1.
    dx = s.faces_x ? 0 : static_cast<float>(s.normal);
    dz = s.faces_x ? -static_cast<float>(s.normal) : 0;
}

void sign_plates(GameState& game) {
    constexpr float kMargin = 0.18f, kDepth = 0.05f;
    for (const Sign& s : hall_signs()) {
        if (s.plate == 0) continue;
        // The plate spans the widest line at its ink height plus 0.18 m on each side, and reaches
        // 0.1 m below the lowest bottom and above the highest top.
        float width = 0, bottom = 1e9f, top = -1e9f;
        for (int i = 0; i < s.line_count; ++i) {
            const SignLine& l = s.lines[static_cast<size_t>(i)];
            width = std::fmax(width, lettering_width(game.fonts.large, l.text, l.ink));
            bottom = std::fmin(bottom, l.bottom);
            top = std::fmax(top, l.bottom + l.ink);
        }
        const float a0 = s.along - width / 2 - kMargin, a1 = s.along + width / 2 + kMargin;
        // The plate runs 5 cm back from front, against the normal, so its face lies at front: with
        // front -4.35 and normal +1 it spans z -4.4..-4.35.
        const float b0 = s.front - static_cast<float>(s.normal) * kDepth;
        const float n0 = std::fmin(s.front, b0), n1 = std::fmax(s.front, b0);
        const float y0 = bottom - 0.1f, y1 = top + 0.1f;
        if (s.faces_x)
            box(game, kPlain, n0, y0, a0, n1, y1, a1, s.plate);
        else
            box(game, kPlain, a0, y0, n0, a1, y1, n1, s.plate);
        if (s.hanging) // only signs across the hall hang; those along x stand on walls
            for (float x : {a0 + 0.2f, a1 - 0.2f})
                box(game, kPlain, x - 0.012f, y1, n0, x + 0.012f, kHallCeiling, n1, kChrome);
    }
}

void sign_lettering(GameState& game) {
    for (const Sign& s : hall_signs()) {
        float dx = 0, dz = 0;
        sign_direction(s, dx, dz);
        // The lettering stands 6 mm out from front along the normal, clear of the plate face.
        const float lift = static_cast<float>(s.normal) * 0.006f;
        const float x = s.faces_x ? s.front + lift : s.along, z = s.faces_x ? s.along : s.front + lift;
        for (int i = 0; i < s.line_count; ++i) {
            const SignLine& l = s.lines[static_cast<size_t>(i)];
            end_batch(game);
            draw_lettering(game.fonts.large, l.text, x, l.bottom, z, dx, dz, l.ink, l.colour, Align::Centre);
        }
    }
}

// [Glass]

void glass(GameState& game) {
    // The large curtain pane at x -9.95, between the sill and the header of glass_wall_frame.
    wall_x(game, kGlass, -9.95f, kHallMinZ, 8, 0.43f, 4.2f, 1, 0xFFFFFF, 0);
    // Then the booth's front pane above the counter, its two side panes facing outward with s, the
    // partition panes at z -5.5, and the display case without its bottom face.
    wall_z(game, kGlass, -4.4f, -1.6f, 1.6f, 1.14f, 2.4f, 1, 0xFFFFFF, 0);
    for (float s : {-1.0f, 1.0f})
        wall_x(game, kGlass, s * 1.65f, -6.6f, -4.46f, 1.1f, 2.4f, static_cast<int>(s), 0xFFFFFF, 0);
    for (float s : {-1.0f, 1.0f}) {
        const float a = s * 1.7f, b = s * 10;
        wall_z(game, kGlass, -5.5f, std::fmin(a, b), std::fmax(a, b), 0.08f, 1.7f, 1, 0xFFFFFF, 0);
    }
    emit_box(game, kGlass, 7.2f, 1.13f, 16.7f, 9.0f, 1.45f, 17.1f, 0xFFFFFF, 0, kAllFaces & ~FaceBottom,
             false);
}

void set_hall_lights(GameState& game) {
    set_ambient(game, 0.5f, 0.5f, 0.52f);
    set_sun(game, 0.25f, -1, 0.15f, 0.24f, 0.24f, 0.23f);
    for (float x : kPanelX)
        for (float z : kPanelZ) add_point_light(game, x, kHallCeiling - 0.3f, z, 0.5f, 0.49f, 0.45f, 7.5f);
    add_point_light(game, 8.2f, 2.6f, 18.2f, 0.45f, 0.35f, 0.2f, 4);  // warm light over the buffet
    add_point_light(game, 0, 2.3f, -5.6f, 0.35f, 0.35f, 0.35f, 2.5f); // inside the booth
    add_point_light(game, 0, 3.0f, -10.5f, 0.3f, 0.3f, 0.32f, 5);     // over the exit
    set_outdoor_mode(game, false);
}

} // namespace

void build_hall(GameState& game, unsigned shell, unsigned cutouts, unsigned glass_list) {
    // shell, cutouts and glass_list are list ids passed in by the caller. Lights are set first,
    // and each list is closed before the next is begun.
    set_hall_lights(game);
    begin_list(game, shell);
    floor_and_ceiling(game);
    gate(game);
    exit_wall(game);
    // The wall at kHallMaxX is solid along its whole length and faces -1; the board, payphones and
    // buffet back onto it.
    solid_wall_x(game, kHallMaxX, kHallMinZ, kHallMaxZ, -1);
    glass_wall_frame(game);
    arrivals_board(game);
    billboard_housings(game);
    sign_plates(game);
    payphones(game);
    buffet(game);
    carousel(game);
    // One bench row per kHallBenchRows entry and one table per kStandingTables point.
    for (const BenchRow& row : kHallBenchRows) bench_row(game, row);
    for (const Waypoint& t : kStandingTables) standing_table(game, t.x, t.z);
    columns(game);
    plant_pots(game);
    queue_lanes(game);
    booth(game);
    partition_frame(game);
    parked_carts(game);
    end_list(game);

    begin_list(game, cutouts);
    foliage(game);
    // Reads the same hall_signs table that sign_plates used for the shell.
    sign_lettering(game);
    end_list(game);

    begin_list(game, glass_list);
    glass(game);
    end_list(game);
}
