// The furniture of the seven rooms, built on the footprints of flat_layout.h.
#include "game/game_state.h"
#include "game/world/airport_geometry.h"
#include "game/world/flat_geometry.h"
#include "game/world/flat_rooms.h"

#include <GL/gl.h>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// Used to turn angles into the 60-degree steps of the foliage quads and to turn a seat's yaw into
// a placement angle.
constexpr float kPi = 3.14159265f;
// Texture indices handed to box and the other emitters; kPlain matches flat_draw's kPlainTexture.
constexpr int kPlain = 42, kWood = 4, kFoliage = 9, kRug = 12, kPlaid = 13, kCloth = 22, kStripes = 30,
              kBathTiles = 32, kWallCarpet = 37, kChecker = 38, kSocket = 41, kClock = 49, kBooks = 50;
constexpr uint32_t kWhite = 0xF4F4F0, kChrome = 0xC4C8CC, kBrass = 0xC8A040, kDark = 0x3A2A1E;
constexpr uint32_t kPolished = 0x8A5634, kLightWood = 0xC89868, kCabinet = 0xE8DCC0;
constexpr float kGrain = 2.5f; // wood texture repeats per metre

// [Shapes]

void legs(GameState& game, float x0, float z0, float x1, float z1, float height, float t, uint32_t colour) {
    // Four square posts t wide, one per corner, kept inside the rectangle: x0 = 0, x1 = 1, t =
    // 0.05 gives posts over 0 to 0.05 and 0.95 to 1.
    for (float x : {x0, x1 - t})
        for (float z : {z0, z1 - t}) box(game, kPlain, x, 0, z, x + t, height, z + t, colour);
}

// An open vessel (bath, basin, sink, bowl): outer shell from `bottom`, rim, and the inside down to
// `inner_y`.
struct Vessel {
    // bottom is where the outer shell starts, inner_y the floor of the hollow, top the rim's
    // height and rim the rim's width.
    float bottom, inner_y, top, rim;
};
void tub(GameState& game, float x0, float z0, float x1, float z1, const Vessel& v, uint32_t colour,
         uint32_t inside) {
    const float top = v.top, rim = v.rim, inner_y = v.inner_y;
    // The shell stops 2 cm under top and has no top face, so the hollow is not capped.
    emit_box(game, kPlain, x0, v.bottom, z0, x1, top - 0.02f, z1, colour, 0, kAllFaces & ~FaceTop, false);
    // The two z-side rim strips run the full x width; the x-side strips fill only between them, so
    // no strips overlap.
    box(game, kPlain, x0, top - 0.02f, z0, x1, top, z0 + rim, colour);
    box(game, kPlain, x0, top - 0.02f, z1 - rim, x1, top, z1, colour);
    box(game, kPlain, x0, top - 0.02f, z0 + rim, x0 + rim, top, z1 - rim, colour);
    box(game, kPlain, x1 - rim, top - 0.02f, z0 + rim, x1, top, z1 - rim, colour);
    const float a = x0 + rim, b = x1 - rim, c = z0 + rim, d = z1 - rim, y = top - 0.02f;
    // Inside floor at inner_y and four inner walls from inner_y to the shell's top; the ±1
    // arguments turn each wall toward the centre. The bath's {0, 0.15, 0.6, 0.07} gives a hollow
    // 0.43 deep.
    flat_quad(game, kPlain, a, c, b, d, inner_y, 1, inside, 0);
    wall_x(game, kPlain, a, c, d, inner_y, y, 1, inside, 0);
    wall_x(game, kPlain, b, c, d, inner_y, y, -1, inside, 0);
    wall_z(game, kPlain, c, a, b, inner_y, y, 1, inside, 0);
    wall_z(game, kPlain, d, a, b, inner_y, y, -1, inside, 0);
}

// A tall cupboard over `r` whose doors look toward +x (front > 0) or -x.
void wardrobe(GameState& game, const FlatRect& r, int front, float height, uint32_t colour) {
    // fx is the door face; out is 12 mm toward the front, negative for front < 0.
    const float x0 = r.x0, x1 = r.x1;
    const float fx = front > 0 ? x1 : x0, out = static_cast<float>(front) * 0.012f;
    // Body starts at 0.06 over a dark plinth inset 2 cm; the cornice overhangs the body by 2 cm on
    // every side.
    box(game, kWood, x0, 0.06f, r.z0, x1, height, r.z1, colour, kGrain);
    box(game, kPlain, x0 + 0.02f, 0, r.z0 + 0.02f, x1 - 0.02f, 0.06f, r.z1 - 0.02f, kDark);
    box(game, kWood, x0 - 0.02f, height, r.z0 - 0.02f, x1 + 0.02f, height + 0.04f, r.z1 + 0.02f, colour,
        kGrain);
    const float mid = (r.z0 + r.z1) / 2;
    // fmin and fmax keep the box corners ordered whichever way the front faces; this strip is the
    // gap between the two doors.
    box(game, kPlain, std::fmin(fx, fx + out), 0.1f, mid - 0.004f, std::fmax(fx, fx + out), height - 0.04f,
        mid + 0.004f, kDark);
    // Handles stand out three times as far (36 mm), one each side of the gap, between heights 0.95
    // and 1.15.
    for (float z : {mid - 0.07f, mid + 0.05f})
        box(game, kPlain, std::fmin(fx, fx + 3 * out), 0.95f, z, std::fmax(fx, fx + 3 * out), 1.15f,
            z + 0.02f, kBrass);
}

void rug(GameState& game, const FlatRect& r) {
    // An 8 mm slab on the floor, its colour left to the rug texture.
    box(game, kRug, r.x0, 0, r.z0, r.x1, 0.008f, r.z1, 0xFFFFFF);
}

// A chair turned to `yaw` (the way the sitter looks), its seat centred on (x, z).
void chair(GameState& game, float x, float z, float yaw, uint32_t colour) {
    // Parts are given in the chair's own frame, with the back at negative local z, and placed at
    // (x, z) by the angle kPi - yaw.
    const Placement at{x, z, kPi - yaw};
    // Posts at -0.2 and 0.17, each 0.03 wide, span -0.2 to 0.2 under a seat at 0.42 to 0.45.
    for (float lx : {-0.2f, 0.17f})
        for (float lz : {-0.2f, 0.17f})
            placed_box(game, kPlain, at, lx, 0, lz, lx + 0.03f, 0.42f, lz + 0.03f, colour);
    placed_box(game, kWood, at, -0.22f, 0.42f, -0.22f, 0.22f, 0.45f, 0.22f, colour);
    // The two back posts rise to 0.92 behind the seat, and the backrest fills 0.62 to 0.9 between
    // them.
    for (float lx : {-0.2f, 0.17f})
        placed_box(game, kPlain, at, lx, 0.45f, -0.22f, lx + 0.03f, 0.92f, -0.19f, colour);
    placed_box(game, kWood, at, -0.2f, 0.62f, -0.225f, 0.2f, 0.9f, -0.195f, colour);
}

void stool(GameState& game, float x, float z) {
    // Legs are inset 2 cm from the seat's edge, which spans twice kStoolHalf.
    const float h = kStoolHalf;
    legs(game, x - h + 0.02f, z - h + 0.02f, x + h - 0.02f, z + h - 0.02f, 0.42f, 0.03f, 0x9A7048);
    box(game, kWood, x - h, 0.42f, z - h, x + h, 0.45f, z + h, kLightWood, kGrain);
}

void books(GameState& game, float x0, float y, float z0, float x1, float z1, float height) {
    // The whole row of books is one block carrying the books texture.
    box(game, kBooks, x0, y, z0, x1, y + height, z1, 0xFFFFFF);
}

// Foliage in crossed cut-out quads, drawn with the alpha test.
void foliage(GameState& game, float x, float y, float z, float radius, float height) {
    // The batch is flushed before the alpha test is turned on and again before it is turned off,
    // so only these quads are drawn with it.
    end_batch(game);
    glEnable(GL_ALPHA_TEST);
    for (int k = 0; k < 3; ++k) {
        // Three quads at 60-degree steps from 0.4 radians, each 2 × radius wide, cross at (x, z).
        const float a = kPi / 3 * static_cast<float>(k) + 0.4f;
        const float dx = std::cos(a) * radius, dz = std::sin(a) * radius;
        emit_quad(game, kFoliage, {x - dx, y, z - dz}, {x + dx, y, z + dz}, {x + dx, y + height, z + dz},
                  {x - dx, y + height, z - dz}, 0, 0, 1, 1, 0xE8F0E0, 1, 2, false);
    }
    end_batch(game);
    glDisable(GL_ALPHA_TEST);
}

void desk_lamp(GameState& game, float x, float z) {
    // A base disc on the desk top at 0.76, an arm tilting up to 1.12 and a tapering shade.
    emit_cylinder(game, {x, 0.76f, z}, {x, 0.79f, z}, 10, 0.07f, 0.07f, 0x303438);
    emit_cylinder(game, {x, 0.79f, z}, {x + 0.05f, 1.12f, z + 0.08f}, 6, 0.01f, 0.01f, 0x303438);
    emit_cylinder(game, {x + 0.02f, 1.0f, z + 0.14f}, {x + 0.06f, 1.14f, z + 0.06f}, 10, 0.08f, 0.03f,
                  0x2A6A3A);
}

// [My room]

void bed_mine(GameState& game) {
    // The bed runs along z: the headboard is at z1 and the footboard at z0.
    const FlatRect& b = kBedMine;
    const float x0 = b.x0, x1 = b.x1;
    box(game, kWood, x0, 0.1f, b.z0 + 0.05f, x1, 0.32f, b.z1 - 0.05f, 0xB08058, kGrain);
    legs(game, x0, b.z0 + 0.05f, x1, b.z1 - 0.05f, 0.1f, 0.05f, kDark);
    box(game, kWood, x0, 0, b.z1 - 0.05f, x1, 0.85f, b.z1, 0xA07048, kGrain);
    box(game, kWood, x0, 0, b.z0, x1, 0.6f, b.z0 + 0.05f, 0xA07048, kGrain);
    box(game, kCloth, x0 + 0.02f, 0.32f, b.z0 + 0.06f, x1 - 0.02f, 0.46f, b.z1 - 0.06f, 0xF0ECE4);
    // The pillow lies at the head end, from z1 - 0.42 to z1 - 0.1.
    box(game, kCloth, x0 + 0.1f, 0.46f, b.z1 - 0.42f, x1 - 0.1f, 0.6f, b.z1 - 0.1f, 0xFFFFFF);
    // The plaid covers the mattress from the foot up to the pillow and hangs down the x1 side to
    // 0.22.
    box(game, kPlaid, x0 + 0.01f, 0.46f, b.z0 + 0.06f, x1 - 0.01f, 0.53f, b.z1 - 0.45f, 0xFFFFFF, 1.5f);
    box(game, kPlaid, x1 - 0.01f, 0.22f, b.z0 + 0.06f, x1 + 0.005f, 0.53f, b.z1 - 0.45f, 0xFFFFFF, 1.5f);
    // The wall carpet's z -1.5 to 0.4 span is fixed and does not follow kBedMine.
    box(game, kWallCarpet, x0, 0.62f, -1.5f, x0 + 0.01f, 1.9f, 0.4f, 0xE8E0F0);
}

void desk(GameState& game) {
    const FlatRect& d = kDesk;
    // Top at 0.72 to 0.76; below it a drawer pedestal from x 0.74, a side panel at x0 and a back
    // panel along z0.
    box(game, kWood, d.x0, 0.72f, d.z0, d.x1, 0.76f, d.z1, kLightWood, kGrain);
    box(game, kWood, 0.74f, 0, d.z0 + 0.03f, d.x1 - 0.02f, 0.72f, d.z1 - 0.03f, 0xB88858, kGrain);
    box(game, kWood, d.x0 + 0.02f, 0, d.z0 + 0.03f, d.x0 + 0.06f, 0.72f, d.z1 - 0.03f, 0xB88858, kGrain);
    box(game, kWood, d.x0 + 0.06f, 0.3f, d.z0 + 0.03f, 0.74f, 0.72f, d.z0 + 0.06f, 0xB88858, kGrain);
    // Two seams at 0.24 and 0.48 split the pedestal front into three drawers, each with a handle
    // below.
    for (float y : {0.24f, 0.48f})
        box(game, kPlain, 0.76f, y, d.z1 - 0.031f, d.x1 - 0.04f, y + 0.006f, d.z1 - 0.024f, kDark);
    for (float y : {0.14f, 0.38f, 0.6f})
        box(game, kPlain, 0.88f, y, d.z1 - 0.03f, 0.96f, y + 0.02f, d.z1 - 0.01f, kBrass);
    desk_lamp(game, d.x0 + 0.12f, d.z0 + 0.15f);
    box(game, kPlain, 0.92f, 0.76f, d.z0 + 0.05f, 1.07f, 0.8f, d.z0 + 0.27f, 0x2A4A8A); // textbooks
    box(game, kPlain, 0.93f, 0.8f, d.z0 + 0.06f, 1.06f, 0.83f, d.z0 + 0.26f, 0x8A2A2A);
    // kSeats is indexed from SpotChair, so the desk chair takes kSeats[0].
    chair(game, kSpotPoints[SpotChair].x, kSpotPoints[SpotChair].z, kSeats[0].yaw, 0x8A6040);
}

void piggy_bank(GameState& game) {
    // Body, snout toward +z, ears and feet mirrored by s, and a coin slot on top, all placed from
    // the spot.
    const SpotPoint& p = kSpotPoints[SpotPiggyBank];
    constexpr uint32_t kPink = 0xE890A0;
    box(game, kPlain, p.x - 0.05f, p.y - 0.02f, p.z - 0.08f, p.x + 0.05f, p.y + 0.08f, p.z + 0.08f, kPink);
    box(game, kPlain, p.x - 0.025f, p.y + 0.01f, p.z + 0.08f, p.x + 0.025f, p.y + 0.05f, p.z + 0.1f,
        0xD87088);
    for (float s : {-1.0f, 1.0f}) {
        box(game, kPlain, p.x + s * 0.035f - 0.012f, p.y + 0.08f, p.z + 0.04f, p.x + s * 0.035f + 0.012f,
            p.y + 0.1f, p.z + 0.06f, 0xD87088);
        for (float z : {-0.06f, 0.05f})
            box(game, kPlain, p.x + s * 0.03f - 0.01f, p.y - 0.04f, p.z + z, p.x + s * 0.03f + 0.01f,
                p.y - 0.02f, p.z + z + 0.02f, kPink);
    }
    box(game, kPlain, p.x - 0.004f, p.y + 0.08f, p.z - 0.03f, p.x + 0.004f, p.y + 0.083f, p.z + 0.02f,
        0x401820);
}

void shelf_unit(GameState& game) {
    // x1 stops kPartitionHalf short of the footprint so the unit ends at the partition's face.
    const float x0 = kShelf.x0, x1 = kShelf.x1 - kPartitionHalf, z0 = kShelf.z0, z1 = kShelf.z1;
    constexpr uint32_t c = 0x9A6A40;
    box(game, kWood, x0, 0, z0, x0 + 0.025f, 1.8f, z1, c, kGrain);
    box(game, kWood, x1 - 0.025f, 0, z0, x1, 1.8f, z1, c, kGrain);
    box(game, kWood, x0 + 0.025f, 0, z0, x1 - 0.025f, 1.8f, z0 + 0.015f, c, kGrain);
    // The piggy bank's shelf follows its spot: the board's top is at the spot's height minus 0.06.
    const float piggy_shelf = kSpotPoints[SpotPiggyBank].y - 0.06f;
    // Each board is 2 cm thick and ends at its listed height; the side panels are 2.5 cm and the
    // back 1.5 cm.
    for (float y : {0.02f, 0.4f, piggy_shelf, 1.2f, 1.58f, 1.8f})
        box(game, kWood, x0 + 0.025f, y - 0.02f, z0 + 0.015f, x1 - 0.025f, y, z1, c, kGrain);
    books(game, x0 + 0.03f, 0.4f, z0 + 0.03f, x1 - 0.05f, z0 + 0.28f, 0.3f);
    books(game, x0 + 0.03f, 1.2f, z0 + 0.03f, x1 - 0.2f, z0 + 0.26f, 0.28f);
    books(game, x0 + 0.3f, 1.58f, z0 + 0.03f, x1 - 0.03f, z0 + 0.25f, 0.2f);
    box(game, kPlain, x1 - 0.3f, piggy_shelf, z0 + 0.1f, x1 - 0.1f, piggy_shelf + 0.22f, z0 + 0.3f, 0x3A5A9A);
    piggy_bank(game);
}

void posters(GameState& game) {
    // Light paper where the posters hang; their pictures are laid over these.
    struct Sheet {
        float y0, y1, z0, z1;
    };
    static constexpr Sheet kSheets[] = {
        {1.15f, 2.1f, -1.4f, -0.7f}, {1.05f, 2.2f, -0.3f, 0.55f}, {1.2f, 2.05f, 0.95f, 1.65f}};
    // Sheets at x 1.978 facing -x, with the wall they hang on behind them.
    for (const Sheet& s : kSheets) wall_x(game, kPlain, 1.978f, s.z0, s.z1, s.y0, s.y1, -1, 0xF2F0E8, 0);
}

void my_room(GameState& game) {
    bed_mine(game);
    desk(game);
    shelf_unit(game);
    const FlatRect& w = kWardrobeMine;
    // The wardrobe's z1 is shortened by kPartitionHalf and its doors face +x.
    wardrobe(game, {w.x0, w.z0, w.x1, w.z1 - kPartitionHalf}, 1, 2.0f, 0xA06A40);
    rug(game, kRugMine);
    posters(game);
}

// [Living room]

void sofa(GameState& game) {
    const FlatRect& s = kSofa;
    constexpr uint32_t kCover = 0x8A4A38, kCushion = 0x9A5A44;
    // x0 is pushed off the partition by half its thickness plus 5 mm.
    const float x0 = s.x0 + kPartitionHalf + 0.005f;
    legs(game, x0 + 0.03f, s.z0 + 0.03f, s.x1 - 0.03f, s.z1 - 0.03f, 0.1f, 0.05f, kDark);
    box(game, kCloth, x0, 0.1f, s.z0 + 0.17f, s.x1, 0.34f, s.z1 - 0.17f, kCover);
    // The arms fill 0.17 at each z end and rise to 0.64; the back is 0.26 deep and rises to 0.95.
    for (float z : {s.z0, s.z1 - 0.17f})
        box(game, kCloth, x0, 0.1f, z, s.x1 + 0.02f, 0.64f, z + 0.17f, kCover);
    box(game, kCloth, x0, 0.34f, s.z0 + 0.17f, x0 + 0.26f, 0.95f, s.z1 - 0.17f, kCover);
    // Two seat cushion sets 0.97 long each, one from z0 + 0.17 and one from 0.01, with back
    // cushions against the backrest.
    for (float z : {s.z0 + 0.17f, 0.01f}) {
        box(game, kCloth, x0 + 0.26f, 0.34f, z, s.x1 + 0.02f, 0.46f, z + 0.97f, kCushion);
        box(game, kCloth, x0 + 0.26f, 0.46f, z + 0.02f, x0 + 0.4f, 0.88f, z + 0.95f, kCushion);
    }
    const float wall = s.x0 + kPartitionHalf;
    box(game, kWallCarpet, wall, 0.95f, -1.1f, wall + 0.008f, 2.25f, 1.1f, 0xFFFFFF);
}

void armchair(GameState& game) {
    const SpotPoint& p = kSpotPoints[SpotArmchair];
    // kSeats is indexed from SpotChair, so the armchair takes entry SpotArmchair - SpotChair.
    const Placement at{p.x, p.z, kPi - kSeats[SpotArmchair - SpotChair].yaw};
    constexpr uint32_t kCover = 0x8A4A38, kCushion = 0x9A5A44;
    placed_box(game, kCloth, at, -0.36f, 0.08f, -0.42f, 0.36f, 0.34f, 0.3f, kCover);
    placed_box(game, kCloth, at, -0.27f, 0.34f, -0.28f, 0.27f, 0.45f, 0.3f, kCushion);
    placed_box(game, kCloth, at, -0.36f, 0.34f, -0.42f, 0.36f, 0.95f, -0.28f, kCover);
    for (float lx : {-0.36f, 0.27f})
        placed_box(game, kCloth, at, lx, 0.34f, -0.28f, lx + 0.09f, 0.62f, 0.3f, kCover);
    for (float lx : {-0.32f, 0.28f})
        for (float lz : {-0.38f, 0.24f})
            placed_box(game, kPlain, at, lx, 0, lz, lx + 0.04f, 0.08f, lz + 0.04f, kDark);
}

void television(GameState& game) {
    const FlatRect& s = kTvStand;
    // The stand's body spans 0.08 to 0.55 on short legs, with two door panels on its -x face.
    box(game, kWood, s.x0 + 0.01f, 0.08f, s.z0, s.x1 - 0.02f, 0.55f, s.z1, 0x5A3A24, kGrain);
    legs(game, s.x0 + 0.03f, s.z0 + 0.02f, s.x1 - 0.04f, s.z1 - 0.02f, 0.08f, 0.04f, kDark);
    for (float z : {s.z0 + 0.05f, 0.02f})
        wall_x(game, kPlain, s.x0 + 0.01f, z, z + 0.53f, 0.13f, 0.5f, -1, 0x2A2420, 0);
    // The set: a wooden case, a dark front panel around the screen, knobs on the right.
    box(game, kWood, 7.47f, 0.55f, -0.42f, 7.95f, 1.04f, 0.42f, 0x4A3020, kGrain);
    wall_x(game, kPlain, 7.47f, -0.4f, 0.4f, 0.57f, 1.03f, -1, 0x2A2A2C, 0);
    for (float y : {0.92f, 0.8f}) box(game, kPlain, 7.445f, y, 0.31f, 7.47f, y + 0.05f, 0.36f, 0xB0B0A8);
    // Four buttons stacked 3.5 cm apart from 0.62.
    for (int k = 0; k < 4; ++k) {
        const float y = 0.62f + 0.035f * static_cast<float>(k);
        box(game, kPlain, 7.455f, y, 0.3f, 7.47f, y + 0.025f, 0.37f, 0x808078);
    }
    box(game, kPlain, 7.7f, 1.04f, -0.05f, 7.82f, 1.07f, 0.05f, 0x202020);
    // Two antenna rods from a base on top, leaning out to z ±0.3.
    for (float s2 : {-1.0f, 1.0f})
        emit_cylinder(game, {7.76f, 1.06f, 0}, {7.72f, 1.55f, s2 * 0.3f}, 5, 0.006f, 0.004f, kChrome);
}

void stenka(GameState& game) {
    const FlatRect& s = kStenka;
    // z1 is shortened by kPartitionHalf.
    const float z0 = s.z0, z1 = s.z1 - kPartitionHalf;
    box(game, kPlain, s.x0 + 0.02f, 0, z0 + 0.03f, s.x1 - 0.02f, 0.06f, z1, kDark);
    box(game, kWood, s.x0, 0.06f, z0, s.x1, 0.85f, z1, kPolished, kGrain);
    // The upper part has columns from x0 to 6.0 and from 6.8 to x1, a header above 1.9 and an open
    // niche between them with a shelf at 1.34 to 1.37.
    box(game, kWood, s.x0, 0.85f, z0, 6.0f, 2.25f, z1, kPolished, kGrain);
    box(game, kWood, 6.8f, 0.85f, z0, s.x1, 2.25f, z1, kPolished, kGrain);
    box(game, kWood, 6.0f, 1.9f, z0, 6.8f, 2.25f, z1, kPolished, kGrain);
    box(game, kWood, 6.0f, 0.85f, z1 - 0.06f, 6.8f, 1.9f, z1, 0x6A4028, kGrain);
    box(game, kWood, 6.0f, 1.34f, z0 + 0.02f, 6.8f, 1.37f, z1 - 0.06f, kPolished, kGrain);
    books(game, 6.03f, 0.85f, z0 + 0.1f, 6.77f, z1 - 0.07f, 0.3f);
    // Plates at the niche's back alternate between 1.6 and 1.64 tall by k % 2; glasses stand 0.2
    // in from the front.
    for (int k = 0; k < 4; ++k) { // crystal and plates behind the glass
        const float x = 6.08f + 0.18f * static_cast<float>(k);
        box(game, kPlain, x, 1.37f, z1 - 0.12f, x + 0.14f, 1.6f + 0.04f * static_cast<float>(k % 2),
            z1 - 0.1f, 0xE4ECF2);
        emit_cylinder(game, {x + 0.07f, 1.37f, z0 + 0.2f}, {x + 0.07f, 1.52f, z0 + 0.2f}, 8, 0.03f, 0.05f,
                      0xD8E4EC);
    }
    // Thin dark strips 8 mm in front of z0 mark door seams, with brass handles on the upper doors
    // and drawer pulls below.
    for (float x : {5.85f, 6.4f, 6.95f})
        box(game, kPlain, x - 0.004f, 0.1f, z0 - 0.008f, x + 0.004f, 0.8f, z0, kDark);
    for (float x : {5.65f, 7.15f}) {
        box(game, kPlain, x - 0.004f, 0.9f, z0 - 0.008f, x + 0.004f, 2.2f, z0, kDark);
        box(game, kPlain, x - 0.06f, 1.35f, z0 - 0.02f, x - 0.04f, 1.5f, z0, kBrass);
        box(game, kPlain, x + 0.04f, 1.35f, z0 - 0.02f, x + 0.06f, 1.5f, z0, kBrass);
    }
    for (float x : {5.6f, 6.15f, 6.7f, 7.25f})
        box(game, kPlain, x, 0.72f, z0 - 0.02f, x + 0.06f, 0.74f, z0, kBrass);
}

void telephone_corner(GameState& game) {
    const FlatRect& t = kPhoneTable;
    // x0 starts 1 cm clear of the partition's face.
    const float x0 = t.x0 + kPartitionHalf + 0.01f;
    box(game, kWood, x0, 0.6f, t.z0 + 0.02f, t.x1, 0.63f, t.z1, kPolished, kGrain);
    legs(game, x0 + 0.02f, t.z0 + 0.04f, t.x1 - 0.02f, t.z1 - 0.02f, 0.6f, 0.035f, kPolished);
    box(game, kWood, x0 + 0.02f, 0.2f, t.z0 + 0.04f, t.x1 - 0.02f, 0.22f, t.z1 - 0.02f, kPolished, kGrain);
    box(game, kPlain, x0 + 0.1f, 0.22f, t.z0 + 0.1f, x0 + 0.34f, 0.27f, t.z0 + 0.4f, 0x6A7A5A); // directory
    const SpotPoint& p = kSpotPoints[SpotTelephone];
    // The phone's body, its handset and its dial plate, placed from the telephone spot.
    box(game, kPlain, p.x - 0.11f, 0.63f, p.z - 0.09f, p.x + 0.11f, 0.7f, p.z + 0.09f, 0x8A1A1A);
    box(game, kPlain, p.x - 0.12f, 0.7f, p.z - 0.09f, p.x + 0.12f, 0.75f, p.z - 0.03f, 0x7A1414);
    flat_quad(game, kPlain, p.x - 0.045f, p.z - 0.01f, p.x + 0.045f, p.z + 0.08f, 0.7f, 1, 0xE8E4D8, 0);
    // The line along the skirting to the socket.
    const SpotPoint& s = kSpotPoints[SpotSocket];
    // The cord's two z bounds keep it just in front of the skirting.
    const float c0 = t.z0 + 0.016f, c1 = t.z0 + 0.024f; // in front of the skirting
    // The cord drops from the table at p.x + 0.09, runs along the floor to the socket's x and
    // climbs to the socket.
    box(game, kPlain, p.x + 0.1f, 0.01f, c0, s.x - 0.03f, 0.02f, c1, 0xE0DCD0);
    box(game, kPlain, p.x + 0.09f, 0.02f, c0, p.x + 0.1f, 0.63f, c1, 0xE0DCD0);
    box(game, kPlain, s.x - 0.04f, 0.01f, c0, s.x - 0.03f, s.y - 0.04f, c1, 0xE0DCD0);
    box(game, kSocket, s.x - 0.06f, s.y - 0.06f, t.z0, s.x + 0.06f, s.y + 0.06f, t.z0 + 0.012f, 0xFFFFFF);
}

void floor_lamp(GameState& game) {
    // Centred on the kFloorLamp footprint.
    const float x = (kFloorLamp.x0 + kFloorLamp.x1) / 2, z = (kFloorLamp.z0 + kFloorLamp.z1) / 2;
    emit_cylinder(game, {x, 0, z}, {x, 0.03f, z}, 12, 0.16f, 0.16f, 0x303030);
    emit_cylinder(game, {x, 0.03f, z}, {x, 1.45f, z}, 6, 0.012f, 0.012f, kBrass);
    // The shade narrows from 0.24 to 0.17 between heights 1.3 and 1.62, around the bulb box.
    emit_cylinder(game, {x, 1.3f, z}, {x, 1.62f, z}, 14, 0.24f, 0.17f, 0xE8D098);
    emit_box(game, kPlain, x - 0.03f, 1.38f, z - 0.03f, x + 0.03f, 1.46f, z + 0.03f, 0xFFF0C8, 0, kAllFaces,
             true);
}

void ficus(GameState& game) {
    // Centred on the kPlant footprint, nudged 2 cm along x.
    const float x = (kPlant.x0 + kPlant.x1) / 2 + 0.02f, z = (kPlant.z0 + kPlant.z1) / 2;
    emit_cylinder(game, {x, 0, z}, {x, 0.34f, z}, 12, 0.13f, 0.17f, 0xA0522D);
    // Soil quad 3 cm under the pot's rim at 0.34.
    flat_quad(game, kPlain, x - 0.14f, z - 0.14f, x + 0.14f, z + 0.14f, 0.31f, 1, 0x3A2A1E, 0);
    emit_cylinder(game, {x, 0.31f, z}, {x + 0.03f, 1.0f, z}, 6, 0.015f, 0.01f, 0x5A4030);
    foliage(game, x, 0.45f, z, 0.32f, 0.95f);
}

void wall_clock(GameState& game) {
    // Fixed on the living room's z0 wall; the hands never move.
    const float x = 3.7f, y = 1.86f, z = kRoomRects[RoomLiving].z0;
    box(game, kClock, x - 0.16f, y - 0.16f, z, x + 0.16f, y + 0.16f, z + 0.025f, 0xFFFFFF);
    box(game, kPlain, x - 0.006f, y - 0.01f, z + 0.025f, x + 0.006f, y + 0.1f, z + 0.03f, 0x202020);
    box(game, kPlain, x - 0.01f, y - 0.006f, z + 0.025f, x + 0.07f, y + 0.006f, z + 0.03f, 0x202020);
}

void living_room(GameState& game) {
    sofa(game);
    armchair(game);
    television(game);
    stenka(game);
    telephone_corner(game);
    floor_lamp(game);
    ficus(game);
    wall_clock(game);
    rug(game, kRugLiving);
}

// [Corridor]

void coats_and_boots(GameState& game) {
    const FlatRect& r = kShoeRack;
    // Everything hangs off the wall kPartitionHalf inside the rack's z1.
    const float wall = r.z1 - kPartitionHalf;
    box(game, kWood, r.x0 + 0.02f, 0, wall - 0.24f, r.x1 - 0.05f, 0.3f, wall, 0x6A4A30, kGrain);
    for (float x : {6.45f, 6.62f, 7.05f, 7.22f})
        box(game, kPlain, x, 0.3f, wall - 0.22f, x + 0.1f, 0.36f, wall - 0.02f, 0x2A2420);
    // The boots stand on hiding place 9.
    const SpotPoint& boots = kHidingPlaces[9].at;
    for (float dx : {-0.08f, 0.08f}) {
        const float x = boots.x + dx;
        box(game, kPlain, x - 0.05f, 0, boots.z - 0.12f, x + 0.05f, 0.08f, boots.z + 0.06f, 0x2A1E18);
        box(game, kPlain, x - 0.045f, 0.08f, boots.z - 0.04f, x + 0.045f, 0.46f, boots.z + 0.035f, 0x2A1E18);
    }
    // A hook rail at 1.62 to 1.72 and a hat shelf at 1.9.
    box(game, kWood, 6.2f, 1.62f, wall - 0.02f, 7.6f, 1.72f, wall, 0x6A4A30, kGrain);
    box(game, kWood, 6.2f, 1.9f, wall - 0.28f, 7.6f, 1.93f, wall, 0x6A4A30, kGrain);
    struct Coat {
        float x;
        uint32_t colour;
        float bottom;
    };
    static constexpr Coat kCoats[] = {
        {6.45f, 0x3A3A46, 0.85f}, {6.95f, 0x6A2A2A, 1.0f}, {7.35f, 0x4A5A3A, 1.1f}};
    // Each coat hangs from its bottom up to 1.55, with a narrower shoulder block to 1.68.
    for (const Coat& c : kCoats) {
        box(game, kCloth, c.x - 0.2f, c.bottom, wall - 0.2f, c.x + 0.2f, 1.55f, wall - 0.03f, c.colour);
        box(game, kCloth, c.x - 0.16f, 1.55f, wall - 0.16f, c.x + 0.16f, 1.68f, wall - 0.03f, c.colour);
    }
    box(game, kCloth, 6.6f, 1.93f, wall - 0.24f, 6.85f, 2.05f, wall - 0.04f, 0x5A4A3A); // a fur hat
}

void dresser(GameState& game) {
    const FlatRect& d = kDresser;
    box(game, kWood, d.x0, 0.05f, d.z0, d.x1, 0.8f, d.z1, kPolished, kGrain);
    box(game, kPlain, d.x0 + 0.02f, 0, d.z0 + 0.02f, d.x1 - 0.02f, 0.05f, d.z1 - 0.02f, kDark);
    // Drawer seams on the x1 face.
    for (float y : {0.3f, 0.55f})
        box(game, kPlain, d.x1, y, d.z0 + 0.05f, d.x1 + 0.006f, y + 0.006f, d.z1 - 0.05f, kDark);
    // A 3 cm mirror frame from 0.9 to 1.9 at x0, its glass quad facing +x.
    box(game, kWood, d.x0, 0.9f, d.z0 + 0.1f, d.x0 + 0.03f, 1.9f, d.z1 - 0.1f, kPolished, kGrain);
    wall_x(game, kPlain, d.x0 + 0.03f, d.z0 + 0.14f, d.z1 - 0.14f, 0.94f, 1.86f, 1, 0xB8C8D4, 0, true);
    emit_cylinder(game, {-1.78f, 0.8f, 3.5f}, {-1.78f, 1.05f, 3.5f}, 10, 0.05f, 0.07f, 0x3A6A8A); // vase
}

void corridor(GameState& game) {
    coats_and_boots(game);
    dresser(game);
    // The meters box is fixed just past kArchZ + kPartitionHalf.
    box(game, kPlain, 7.45f, 1.85f, kArchZ + kPartitionHalf, 7.75f, 2.3f, kArchZ + 0.1f, 0x8A9088); // meters
    // A striped runner along the corridor.
    const float z0 = 2.95f, z1 = 3.55f, x0 = -1.2f, x1 = 7.3f;
    // The texture runs (x1 - x0) / 0.6 times along the runner, one stripe pattern per 0.6 m: 8.5 m
    // gives about 14.2 repeats.
    emit_quad(game, kStripes, {x0, 0.004f, z0}, {x0, 0.004f, z1}, {x1, 0.004f, z1}, {x1, 0.004f, z0}, 0, 0, 1,
              (x1 - x0) / 0.6f, 0xFFFFFF, 0, 0, false);
}

// [Mother's room]

void mother_bed(GameState& game) {
    const FlatRect& b = kBedMother;
    // The headboard is at x1 (0.95 high) and the footboard at x0 (0.55).
    box(game, kWood, b.x0, 0.1f, b.z0, b.x1, 0.3f, b.z1, 0x9A6A44, kGrain);
    legs(game, b.x0, b.z0, b.x1, b.z1, 0.1f, 0.05f, kDark);
    box(game, kWood, b.x1 - 0.05f, 0, b.z0, b.x1, 0.95f, b.z1, 0x8A5A38, kGrain);
    box(game, kWood, b.x0, 0, b.z0, b.x0 + 0.05f, 0.55f, b.z1, 0x8A5A38, kGrain);
    box(game, kCloth, b.x0 + 0.05f, 0.3f, b.z0 + 0.02f, b.x1 - 0.05f, 0.45f, b.z1 - 0.02f, 0xF0ECE4);
    // The blanket overhangs z by 1 cm and drapes down the z0 side to 0.2; the pillow lies at the
    // x1 end.
    box(game, kCloth, b.x0 + 0.05f, 0.45f, b.z0 - 0.01f, b.x1 - 0.42f, 0.5f, b.z1 + 0.01f, 0xB06070);
    box(game, kCloth, b.x0 + 0.05f, 0.2f, b.z0 - 0.02f, b.x1 - 0.42f, 0.5f, b.z0, 0xB06070);
    box(game, kCloth, b.x1 - 0.4f, 0.45f, b.z0 + 0.1f, b.x1 - 0.1f, 0.6f, b.z1 - 0.1f, 0xFFFFFF);
}

void mother_room(GameState& game) {
    mother_bed(game);
    const FlatRect& w = kWardrobeMother;
    // The wardrobe's x1 is shortened by kPartitionHalf and its doors face -x.
    wardrobe(game, {w.x0, w.z0, w.x1 - kPartitionHalf, w.z1}, -1, 2.1f, kPolished);
    const FlatRect& d = kDrawers;
    box(game, kWood, d.x0, 0.05f, d.z0, d.x1, 0.82f, d.z1, kPolished, kGrain);
    for (float y : {0.3f, 0.56f})
        box(game, kPlain, d.x1, y, d.z0 + 0.04f, d.x1 + 0.006f, y + 0.006f, d.z1 - 0.04f, kDark);
    // The handle z span 4.86 to 4.94 is fixed, not taken from kDrawers.
    for (float y : {0.18f, 0.44f, 0.7f})
        box(game, kPlain, d.x1, y, 4.86f, d.x1 + 0.02f, y + 0.02f, 4.94f, kBrass);
    box(game, kWood, d.x0, 0.82f, d.z0 + 0.15f, d.x0 + 0.04f, 1.6f, d.z1 - 0.15f, kPolished, kGrain);
    wall_x(game, kPlain, d.x0 + 0.04f, d.z0 + 0.19f, d.z1 - 0.19f, 0.86f, 1.56f, 1, 0xB8C8D4, 0, true);
    const FlatRect& n = kNightstand;
    box(game, kWood, n.x0, 0.05f, n.z0, n.x1 - kPartitionHalf, 0.5f, n.z1, kPolished, kGrain);
    const float lx = (n.x0 + n.x1) / 2, lz = (n.z0 + n.z1) / 2;
    emit_cylinder(game, {lx, 0.5f, lz}, {lx, 0.72f, lz}, 8, 0.05f, 0.02f, 0xC8B890);
    emit_cylinder(game, {lx, 0.68f, lz}, {lx, 0.86f, lz}, 12, 0.14f, 0.09f, 0xE8C8A0);
    // The rug's rectangle is fixed here rather than taken from a layout constant.
    rug(game, {-0.6f, 5.45f, 0.7f, 6.05f});
}

// [Bathroom and toilet]

void bathroom(GameState& game) {
    const FlatRect& b = kBath;
    constexpr uint32_t kInside = 0xDCE8EE;
    // The bath is inset by kPartitionHalf on three sides: floor at 0.15, rim 7 cm wide at 0.6.
    tub(game, b.x0 + kPartitionHalf, b.z0, b.x1 - kPartitionHalf, b.z1 - kPartitionHalf,
        {0, 0.15f, 0.6f, 0.07f}, kWhite, kInside);
    const float back = b.z1 - kPartitionHalf;
    const SpotPoint& spot = kSpotPoints[SpotBath];
    // Tap and valves on the back wall at the bath spot; the hose rises 0.5 to -x to the head at
    // 1.75.
    box(game, kPlain, spot.x - 0.03f, 0.72f, back - 0.14f, spot.x + 0.03f, 0.75f, back, kChrome);
    for (float dx : {-0.12f, 0.12f})
        box(game, kPlain, spot.x + dx - 0.02f, 0.78f, back - 0.05f, spot.x + dx + 0.02f, 0.82f, back,
            kChrome);
    emit_cylinder(game, {spot.x, 0.78f, back - 0.04f}, {spot.x - 0.5f, 1.75f, back - 0.03f}, 5, 0.008f,
                  0.008f, kChrome);
    box(game, kPlain, spot.x - 0.55f, 1.72f, back - 0.06f, spot.x - 0.45f, 1.82f, back - 0.01f, kChrome);
    box(game, kPlain, 1.9f, 1.3f, back - 0.12f, 2.7f, 1.32f, back, 0xD8E8EC); // a glass shelf with bottles
    // Bottles at x under 2.1 take the first colour, the others the second.
    for (float x : {1.98f, 2.18f, 2.42f})
        box(game, kPlain, x, 1.32f, back - 0.09f, x + 0.08f, 1.5f, back - 0.03f,
            x < 2.1f ? 0x3A8A6A : 0xE8D8A0);

    const FlatRect& w = kWashbasin;
    const float wall = w.x1 - kPartitionHalf, cz = (w.z0 + w.z1) / 2;
    const SpotPoint& basin = kSpotPoints[SpotWashbasin];
    // The basin's pedestal reaches 0.72, under the basin whose rim sits at the spot's height.
    emit_cylinder(game, {basin.x, 0, cz}, {basin.x, 0.72f, cz}, 10, 0.1f, 0.07f, kWhite);
    tub(game, w.x0, w.z0, wall, w.z1, {0.7f, 0.76f, basin.y, 0.04f}, kWhite, kInside);
    box(game, kPlain, wall - 0.12f, 0.9f, cz - 0.02f, wall, 0.93f, cz + 0.02f, kChrome);
    const SpotPoint& cab = kHidingPlaces[4].at;
    // The mirror cabinet runs from hiding place 4's x to the wall, 1.2 to 1.8 high.
    box(game, kPlain, cab.x, 1.2f, w.z0, wall, 1.8f, w.z1, 0xF0F0EC);
    wall_x(game, kPlain, cab.x, w.z0 + 0.03f, w.z1 - 0.03f, 1.23f, 1.77f, -1, 0xB8C8D4, 0, true);
    box(game, kPlain, wall - 0.1f, 1.08f, w.z0 + 0.05f, wall, 1.1f, w.z1 - 0.05f, 0xD8E8EC);
    // The heated towel rail and a towel on the opposite wall.
    const float left = kRoomRects[RoomBath].x0 + kPartitionHalf;
    for (float y : {1.0f, 1.5f})
        emit_cylinder(game, {left + 0.06f, y, 4.8f}, {left + 0.06f, y, 5.4f}, 6, 0.016f, 0.016f, kChrome);
    // The rail and towel hang on the opposite wall, kPartitionHalf in from the room's x0.
    box(game, kCloth, left + 0.03f, 1.02f, 4.85f, left + 0.08f, 1.5f, 5.3f, 0xE8A050);
}

void toilet(GameState& game) {
    const FlatRect& t = kToiletBowl;
    const float back = t.z1 - kPartitionHalf;
    // Pedestal under the bowl, whose rim is at 0.39.
    box(game, kPlain, 3.56f, 0, 5.98f, 3.74f, 0.34f, 6.33f, kWhite);
    tub(game, t.x0 + 0.02f, t.z0, t.x1 - 0.02f, 6.3f, {0.2f, 0.24f, 0.39f, 0.05f}, kWhite, 0xD8E4E8);
    // Seat ring: a front strip and two side strips, 2 cm thick over the rim.
    for (const FlatRect& r :
         {FlatRect{t.x0 + 0.02f, t.z0, t.x1 - 0.02f, t.z0 + 0.06f},
          FlatRect{t.x0 + 0.02f, t.z0, t.x0 + 0.08f, 6.3f}, FlatRect{t.x1 - 0.08f, t.z0, t.x1 - 0.02f, 6.3f}})
        box(game, kPlain, r.x0, 0.39f, r.z0, r.x1, 0.41f, r.z1, 0xE8E0D0);
    // The raised lid stands upright at the back of the seat.
    box(game, kPlain, t.x0 + 0.03f, 0.41f, 6.27f, t.x1 - 0.03f, 0.82f, 6.3f, 0xE8E0D0);
    const SpotPoint& tank = kHidingPlaces[5].at;
    // The tank reaches 2 cm past hiding place 5's z.
    box(game, kPlain, t.x0, 0.5f, 6.3f, t.x1, 0.9f, tank.z + 0.02f, kWhite);
    box(game, kPlain, tank.x - 0.03f, 0.9f, 6.36f, tank.x + 0.03f, 0.92f, 6.42f, kChrome);
    box(game, kPlain, tank.x - 0.02f, 0.3f, tank.z + 0.02f, tank.x + 0.02f, 0.55f, back, 0x9A9A94);
    const float corner = kRoomRects[RoomToilet].x1 - kPartitionHalf;
    // Two risers in the back corner run floor to kCeiling.
    emit_cylinder(game, {corner - 0.07f, 0, back - 0.07f}, {corner - 0.07f, kCeiling, back - 0.07f}, 10,
                  0.055f, 0.055f, 0x8A8A84);
    emit_cylinder(game, {corner - 0.2f, 0, back - 0.04f}, {corner - 0.2f, kCeiling, back - 0.04f}, 8, 0.016f,
                  0.016f, 0x9A9A94);
    box(game, kWood, kRoomRects[RoomToilet].x0 + kPartitionHalf, 1.9f, back - 0.24f, corner, 1.93f, back,
        0x8A6A48, kGrain);
    box(game, kPlain, 3.3f, 1.93f, back - 0.2f, 3.42f, 2.15f, back - 0.06f, 0x4A6A9A);
    box(game, kPlain, kRoomRects[RoomToilet].x0 + kPartitionHalf, 0.8f, 5.4f, 3.3f, 0.92f, 5.52f,
        0xF4F4EE); // paper
}

// [Kitchen]

void fridge(GameState& game) {
    // An open box: side, top, bottom and back walls, no door; x0 starts at the partition's face.
    const float x0 = kFridge.x0 + kPartitionHalf, x1 = kFridge.x1, z0 = kFridge.z0, z1 = kFridge.z1;
    constexpr float t = 0.03f;
    box(game, kPlain, x0, 0, z0, x0 + 0.05f, 1.65f, z1, kWhite);
    box(game, kPlain, x0, 0, z0, x1, 1.65f, z0 + t, kWhite);
    box(game, kPlain, x0, 0, z1 - t, x1, 1.65f, z1, kWhite);
    box(game, kPlain, x0, 1.57f, z0 + t, x1, 1.65f, z1 - t, kWhite);
    box(game, kPlain, x0, 0, z0 + t, x1, 0.12f, z1 - t, kWhite);
    // Each shelf board is 12 mm thick and ends at its kFridgeShelfTops height, the same heights
    // food_position puts foods on.
    for (float y : kFridgeShelfTops)
        box(game, kPlain, x0 + 0.05f, y - 0.012f, z0 + t, x1 - 0.05f, y, z1 - t, 0xD8E4EA);
    // Freezer compartment under the top, plus a small lamp box.
    box(game, kPlain, x0 + 0.05f, 1.42f, z0 + 0.04f, 4.45f, 1.56f, z1 - 0.04f, 0xD0D8DC); // freezer
    emit_box(game, kPlain, 4.5f, 1.53f, 4.88f, 4.56f, 1.57f, 4.96f, 0xFFFCE8, 0, kAllFaces, true);
}

void counters(GameState& game) {
    const FlatRect& c = kCounters;
    const float x0 = c.x0 + 0.005f, x1 = c.x1;
    const SpotPoint& stove = kSpotPoints[SpotStove];
    // The stove is 0.6 wide and the sink 0.7, both centred on their spots along z.
    const float stove_z0 = stove.z - 0.3f, stove_z1 = stove.z + 0.3f;
    const SpotPoint& sink = kSpotPoints[SpotSink];
    const float sink_z0 = sink.z - 0.35f, sink_z1 = sink.z + 0.35f;
    // Cupboards with a worktop between the stove and the sink.
    for (const auto& [a, b] :
         {std::pair{c.z0, stove_z0}, std::pair{stove_z1, sink_z0}, std::pair{sink_z1, c.z1}}) {
        box(game, kPlain, x0 + 0.04f, 0, a, x1, 0.08f, b, 0x4A4A48);
        box(game, kPlain, x0, 0.08f, a, x1, 0.86f, b, kCabinet);
        box(game, kWood, x0 - 0.02f, 0.86f, a, x1, 0.9f, b, 0x9A8A7A, kGrain);
    }
    for (float z : {sink_z0, sink_z1, stove_z1 + 0.3f})
        box(game, kPlain, x0 - 0.006f, 0.12f, z - 0.003f, x0, 0.82f, z + 0.003f, 0x9A9080);
    // The stove: white enamel, four burners, the oven door with its window.
    box(game, kPlain, x0, 0, stove_z0, x1, 0.86f, stove_z1, kWhite);
    box(game, kPlain, x0, 0.86f, stove_z0, x1, 0.88f, stove_z1, 0xE0E0DC);
    // Four burners, two rows across x by two along z, 15 cm in from the stove's z ends.
    for (float bx : {x0 + 0.16f, x0 + 0.4f})
        for (float bz : {stove_z0 + 0.15f, stove_z1 - 0.15f})
            emit_cylinder(game, {bx, 0.88f, bz}, {bx, 0.9f, bz}, 10, 0.075f, 0.06f, 0x1A1A1C);
    box(game, kPlain, x1 - 0.08f, 0.88f, stove_z0, x1, 1.05f, stove_z1, kWhite);
    box(game, kPlain, x0 - 0.015f, 0.12f, stove_z0 + 0.04f, x0, 0.68f, stove_z1 - 0.04f, 0xE4E4E0);
    wall_x(game, kPlain, x0 - 0.015f, stove_z0 + 0.14f, stove_z1 - 0.14f, 0.3f, 0.56f, -1, 0x1A1A1C, 0);
    box(game, kPlain, x0 - 0.045f, 0.62f, stove_z0 + 0.07f, x0 - 0.025f, 0.64f, stove_z1 - 0.07f, kChrome);
    // Four knobs 12 cm apart from stove_z0 + 0.12.
    for (int k = 0; k < 4; ++k) {
        const float z = stove_z0 + 0.12f + 0.12f * static_cast<float>(k);
        box(game, kPlain, x0 - 0.025f, 0.74f, z - 0.02f, x0, 0.78f, z + 0.02f, 0x303030);
    }
    // The gas pipe, painted yellow.
    box(game, kPlain, x1 - 0.06f, 1.3f, c.z0, x1 - 0.02f, 1.34f, stove.z, 0xD8B020);
    box(game, kPlain, x1 - 0.06f, 1.05f, stove.z - 0.04f, x1 - 0.02f, 1.34f, stove.z, 0xD8B020);
    // The sink, its tap, and the breadbox.
    box(game, kPlain, x0 + 0.04f, 0, sink_z0, x1, 0.08f, sink_z1, 0x4A4A48);
    box(game, kPlain, x0, 0.08f, sink_z0, x1, 0.7f, sink_z1, kCabinet);
    // The sink cabinet stops at 0.7 under the basin, whose rim is at 0.9.
    tub(game, x0 - 0.02f, sink_z0, x1, sink_z1, {0.7f, 0.72f, 0.9f, 0.06f}, 0xB8BCC0, 0x9CA0A4);
    emit_cylinder(game, {x1 - 0.06f, 0.9f, sink.z}, {x1 - 0.06f, 1.12f, sink.z}, 8, 0.015f, 0.015f, kChrome);
    emit_cylinder(game, {x1 - 0.06f, 1.12f, sink.z}, {sink.x, 1.08f, sink.z}, 8, 0.013f, 0.013f, kChrome);
    const SpotPoint& bread = kHidingPlaces[6].at;
    // The breadbox sits on the worktop at hiding place 6, its lid seam at the spot's height.
    box(game, kWood, bread.x - 0.17f, 0.9f, bread.z - 0.16f, bread.x + 0.18f, bread.y + 0.1f, bread.z + 0.16f,
        0xB07848, kGrain);
    box(game, kPlain, bread.x - 0.175f, bread.y - 0.02f, bread.z - 0.12f, bread.x - 0.17f, bread.y,
        bread.z + 0.12f, kDark);
    // Wall cabinets and the tiled splashback.
    box(game, kPlain, x1 - 0.32f, 1.5f, stove_z1 + 0.1f, x1, 2.2f, c.z1, kCabinet);
    for (float z : {6.1f, 6.6f})
        box(game, kPlain, x1 - 0.326f, 1.52f, z - 0.003f, x1 - 0.32f, 2.18f, z + 0.003f, 0x9A9080);
    wall_x(game, kBathTiles, x1, c.z0, c.z1, 0.9f, 1.5f, -1, 0xFFFFFF, 3);
}

void kitchen_table(GameState& game) {
    const FlatRect& t = kKitchenTable;
    // z1 is pulled in 2 cm.
    const float z1 = t.z1 - 0.02f;
    legs(game, t.x0 + 0.03f, t.z0 + 0.03f, t.x1 - 0.03f, z1, 0.72f, 0.04f, 0x9A7048);
    box(game, kWood, t.x0, 0.72f, t.z0, t.x1, 0.76f, z1, kLightWood, kGrain);
    // The cloth overhangs the top by 2 cm and drops at the z0 edge to 0.66.
    box(game, kChecker, t.x0 - 0.02f, 0.76f, t.z0 - 0.02f, t.x1 + 0.02f, 0.765f, z1, 0xFFFFFF, 3);
    box(game, kChecker, t.x0 - 0.02f, 0.66f, t.z0 - 0.025f, t.x1 + 0.02f, 0.765f, t.z0 - 0.02f, 0xFFFFFF, 3);
    emit_cylinder(game, {5.95f, 0.765f, 7.7f}, {5.95f, 0.93f, 7.7f}, 12, 0.09f, 0.07f, 0xE8E8E0); // teapot
    emit_cylinder(game, {6.04f, 0.85f, 7.7f}, {6.12f, 0.92f, 7.66f}, 5, 0.012f, 0.008f, 0xE8E8E0);
    for (float x : {5.5f, 5.7f})
        emit_cylinder(game, {x, 0.765f, 7.5f}, {x, 0.84f, 7.5f}, 10, 0.035f, 0.04f, 0xD84040);
}

void cupboard(GameState& game) {
    const FlatRect& c = kCupboard;
    const float x0 = c.x0 + kPartitionHalf;
    box(game, kPlain, x0, 0.06f, c.z0, c.x1, 0.85f, c.z1, kCabinet);
    box(game, kPlain, x0, 0, c.z0 + 0.02f, c.x1 - 0.03f, 0.06f, c.z1 - 0.02f, 0x4A4A48);
    box(game, kWood, x0, 0.85f, c.z0, c.x1 + 0.02f, 0.89f, c.z1, 0x9A8A7A, kGrain);
    // The upper cabinet is 0.3 deep, set against the partition.
    box(game, kPlain, x0, 1.3f, c.z0, x0 + 0.3f, 2.1f, c.z1, kCabinet);
    const float mid = (c.z0 + c.z1) / 2;
    for (float y0 : {0.1f, 1.34f}) {
        // y0 below 1 picks the lower door's seam on the x1 face; otherwise the upper door's seam
        // at x0 + 0.3.
        const float y1 = y0 < 1 ? 0.8f : 2.06f, fx = y0 < 1 ? c.x1 : x0 + 0.3f;
        box(game, kPlain, fx, y0, mid - 0.003f, fx + 0.006f, y1, mid + 0.003f, 0x9A9080);
    }
    for (float z : {mid - 0.2f, mid + 0.12f})
        emit_cylinder(game, {x0 + 0.18f, 0.89f, z}, {x0 + 0.18f, 1.05f, z}, 10, 0.06f, 0.06f, 0xC8A070);
}

void kitchen(GameState& game) {
    fridge(game);
    counters(game);
    kitchen_table(game);
    cupboard(game);
    // A stool at each of the three stool spots.
    for (int spot : {SpotStoolLeft, SpotStoolRight, SpotStoolEnd})
        stool(game, kSpotPoints[static_cast<size_t>(spot)].x, kSpotPoints[static_cast<size_t>(spot)].z);
}

} // namespace

void build_room_furniture(GameState& game, int room) {
    // Room numbers without a case get no furniture.
    switch (room) {
        case RoomMine:
            my_room(game);
            break;
        case RoomLiving:
            living_room(game);
            break;
        case RoomCorridor:
            corridor(game);
            break;
        case RoomMother:
            mother_room(game);
            break;
        case RoomBath:
            bathroom(game);
            break;
        case RoomToilet:
            toilet(game);
            break;
        case RoomKitchen:
            kitchen(game);
            break;
        default:
            break;
    }
}
