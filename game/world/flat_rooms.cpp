// The rooms' shells: walls with their openings, floors, ceilings, skirting, door frames, windows
// with their sills, radiators and curtains, and the ceiling lamps.
#include "game/world/flat_rooms.h"

#include "game/game_state.h"
#include "game/world/airport_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Texture indices handed to the box, quad and cylinder helpers; every shell surface below picks
// one of these.
constexpr int kFloorTiles = 0, kWood = 4, kBeigeWallpaper = 17, kCloth = 22, kParquet = 31, kBathTiles = 32,
              kPinkWallpaper = 35, kPlanks = 36, kQuilted = 40, kPlain = 42;
constexpr float kGrain = 2.5f; // wood texture repeats per metre
constexpr uint32_t kFrameWhite = 0xECEAE2, kVeneer = 0xE8C89A, kSkirting = 0x6A4A30;

// How one room's walls and floor look: below dado_top a wall piece uses `dado`, above it `wall`,
// and `skirting` adds the low strip along every wall piece that reaches the floor.
struct RoomLook {
    Surface wall, dado;
    float dado_top; // 0: no dado
    Surface floor;
    bool skirting;
};

// Indexed by FlatRoom, so the entries must stay in the enum's order. Only the bathroom and toilet
// have a tiled dado, up to 1.7 m and 1.5 m, and only those two go without skirting.
constexpr std::array<RoomLook, kFlatRooms> kLooks{{
    {{kBeigeWallpaper, 0xC4D4EC, 1.6f}, {}, 0, {kParquet, 0xF0E0D0, 1.2f}, true}, // mine
    {{kBeigeWallpaper, 0xFFF2DC, 1.6f}, {}, 0, {kParquet, 0xFFFFFF, 1.2f}, true}, // living room
    {{kBeigeWallpaper, 0xC8AE88, 1.6f}, {}, 0, {kPlanks, 0xB88458, 1}, true},     // corridor
    {{kPinkWallpaper, 0xFFFFFF, 1.6f}, {}, 0, {kParquet, 0xE8D8C8, 1.2f}, true},  // mother's
    {{kPlain, 0xF0F0E8, 1},
     {kBathTiles, 0xC8E0F0, 3},
     1.7f,
     {kFloorTiles, 0xD8D8D8, 2.5f},
     false}, // bathroom
    {{kPlain, 0xE0EAD8, 1}, {kBathTiles, 0xD8ECD8, 3}, 1.5f, {kFloorTiles, 0xD0D0D0, 2.5f}, false}, // toilet
    {{kPlain, 0xE4EED4, 1}, {}, 0, {kFloorTiles, 0xE8D8C0, 1.5f}, true},                            // kitchen
}};
// One ceiling surface serves every room, repeating once per metre.
constexpr Surface kCeilingSurface{kPlain, 0xF6F4EE, 1};

// [Walls]

// One rectangle of a room's side, textured in absolute coordinates so that pieces meet seamlessly.
void wall_band(GameState& game, const RoomSide& side, float a, float b, float y0, float y1,
               const Surface& s) {
    // Empty pieces are dropped. For example, an opening that starts right at the side's start
    // leaves a zero-width piece before it, and a room without a dado makes a zero-height dado
    // band.
    if (b - a < 1e-3f || y1 - y0 < 1e-3f) return;
    // Texture coordinates come from absolute position times repeats, not from the piece's own
    // extent. With repeats 1.6, a band from a = 1 to b = 2 runs u from 1.6 to 3.2, and the next
    // band from 2 starts again at 3.2, so pieces cut around openings line up.
    const float r = s.repeats, t0 = y0 * r, t1 = y1 * r, f = side.face;
    // The corner order sets which way the quad faces. For the opposite facing the corners are
    // reversed and u is negated (-b*r to -a*r), so u still grows from the first corner to the
    // second.
    if (side.along_x) {
        if (side.facing > 0)
            emit_quad(game, s.texture, {a, y0, f}, {b, y0, f}, {b, y1, f}, {a, y1, f}, a * r, t0, b * r, t1,
                      s.colour, 0, 0, false);
        else
            emit_quad(game, s.texture, {b, y0, f}, {a, y0, f}, {a, y1, f}, {b, y1, f}, -b * r, t0, -a * r, t1,
                      s.colour, 0, 0, false);
    } else if (side.facing > 0) {
        emit_quad(game, s.texture, {f, y0, b}, {f, y0, a}, {f, y1, a}, {f, y1, b}, -b * r, t0, -a * r, t1,
                  s.colour, 0, 0, false);
    } else {
        emit_quad(game, s.texture, {f, y0, a}, {f, y0, b}, {f, y1, b}, {f, y1, a}, a * r, t0, b * r, t1,
                  s.colour, 0, 0, false);
    }
}

void wall_piece(GameState& game, const RoomSide& side, float a, float b, float y0, float y1,
                const RoomLook& look) {
    // The dado line is clamped into the piece. For a piece above a doorway starting at 2.0 m, the
    // bathroom's 1.7 m line clamps to 2.0, and the whole piece is wallpaper. With no dado the
    // split sits at y0.
    const float split = look.dado_top > 0 ? std::clamp(look.dado_top, y0, y1) : y0;
    wall_band(game, side, a, b, y0, split, look.dado);
    wall_band(game, side, a, b, split, y1, look.wall);
}

void skirting(GameState& game, const RoomSide& side, float a, float b, const RoomLook& look) {
    // The strip is 0.07 m tall and stands 0.014 m out from the wall face. It is drawn only for
    // rooms whose look asks for it and for pieces wider than 1 mm.
    if (look.skirting && b - a > 1e-3f) side_box(game, kPlain, side, a, b, 0, 0.07f, 0, 0.014f, kSkirting);
}

// The reveal of a window: the opening's sides, head and outer sill through the outer wall.
void window_reveal(GameState& game, const RoomSide& side, const Opening& o) {
    constexpr uint32_t kPlaster = 0xE8E6DE;
    // The reveal spans from the room face outward through the outer wall, against `facing`. The
    // ends are sorted because the sign of `facing` decides which one is smaller.
    const float inner = side.face, outer = side.face - static_cast<float>(side.facing) * kOuterWall;
    const float n0 = std::fmin(inner, outer), n1 = std::fmax(inner, outer);
    // Two jambs face inward at the opening's ends, the head faces down and the outer sill faces
    // up.
    wall_x(game, kPlain, o.from, n0, n1, o.bottom, o.top, 1, kPlaster, 0);
    wall_x(game, kPlain, o.to, n0, n1, o.bottom, o.top, -1, kPlaster, 0);
    flat_quad(game, kPlain, o.from, n0, o.to, n1, o.top, -1, kPlaster, 0);
    flat_quad(game, kPlain, o.from, n0, o.to, n1, o.bottom, 1, kPlaster, 0);
}

// Walks the side's openings in the order wall_openings gives them, with `at` marking the end of
// the last one. Full-height wall fills the gaps between openings, and shorter pieces fill below
// and above each opening.
void side_walls(GameState& game, const RoomSide& side, const RoomLook& look) {
    float at = side.from;
    for (const Opening& o : wall_openings(side.along_x, side.line, side.from, side.to)) {
        wall_piece(game, side, at, o.from, 0, kCeiling, look);
        skirting(game, side, at, o.from, look);
        wall_piece(game, side, o.from, o.to, 0, o.bottom, look);
        wall_piece(game, side, o.from, o.to, o.top, kCeiling, look);
        // Only openings raised off the floor (windows) get skirting beneath them and a reveal, so
        // the skirting breaks at doorways.
        if (o.bottom > 0) {
            skirting(game, side, o.from, o.to, look);
            window_reveal(game, side, o);
        }
        at = o.to;
    }
    wall_piece(game, side, at, side.to, 0, kCeiling, look);
    skirting(game, side, at, side.to, look);
}

void floor_and_ceiling(GameState& game, const std::array<RoomSide, 4>& sides, const RoomLook& look) {
    // The floor's x extent comes from sides[0] and its z extent from sides[2], so room_sides must
    // put an along-x side first and an along-z side third.
    const float x0 = sides[0].from, x1 = sides[0].to, z0 = sides[2].from, z1 = sides[2].to;
    flat_quad(game, look.floor.texture, x0, z0, x1, z1, 0, 1, look.floor.colour, look.floor.repeats);
    flat_quad(game, kCeilingSurface.texture, x0, z0, x1, z1, kCeiling, -1, kCeilingSurface.colour,
              kCeilingSurface.repeats);
}

// [Door frames]: jambs and head around a gap in an inner wall, proud of both faces.
void door_frame(GameState& game, bool along_x, float line, float a, float b, float top) {
    // The frame stands 0.015 m proud of each partition face. Each jamb sits kWidth outside a..b
    // and rises to top + kWidth so it meets the head.
    constexpr float kWidth = 0.07f, kProud = kPartitionHalf + 0.015f;
    line_box(game, kWood, along_x, line, a - kWidth, a, 0, top + kWidth, -kProud, kProud, kVeneer, kGrain);
    line_box(game, kWood, along_x, line, b, b + kWidth, 0, top + kWidth, -kProud, kProud, kVeneer, kGrain);
    line_box(game, kWood, along_x, line, a, b, top, top + kWidth, -kProud, kProud, kVeneer, kGrain);
    // The threshold across the wall's thickness.
    line_box(game, kWood, along_x, line, a, b, 0, 0.012f, -kPartitionHalf, kPartitionHalf, 0x8A6A48, kGrain);
}

void front_door(GameState& game) {
    // The door is set at x 7.9–8 on the outer wall, with its z span from kFrontDoor. The handle
    // and lock are placed from d.z0, while the peephole uses fixed z values.
    const FlatRect& d = kFrontDoor;
    // Quilted leatherette with brass studs, set into the outer wall.
    box(game, kQuilted, 7.93f, 0, d.z0, 8, kDoorTop, d.z1, 0xFFFFFF, 2.2f);
    box(game, kWood, 7.9f, 0, d.z0 - 0.08f, 8, kDoorTop + 0.08f, d.z0, kVeneer, kGrain);
    box(game, kWood, 7.9f, 0, d.z1, 8, kDoorTop + 0.08f, d.z1 + 0.08f, kVeneer, kGrain);
    box(game, kWood, 7.9f, kDoorTop, d.z0, 8, kDoorTop + 0.08f, d.z1, kVeneer, kGrain);
    box(game, kPlain, 7.88f, 0.98f, d.z0 + 0.08f, 7.93f, 1.01f, d.z0 + 0.22f, 0xC8A040); // handle
    box(game, kPlain, 7.915f, 1.12f, d.z0 + 0.1f, 7.93f, 1.2f, d.z0 + 0.14f, 0xB08A30);  // lock
    box(game, kPlain, 7.915f, 1.55f, 3.23f, 7.93f, 1.59f, 3.27f, 0x202020);              // peephole
}

// [Windows]

void window_frame(GameState& game, const RoomSide& side, const Opening& o, float depth0, float depth1) {
    const float f = static_cast<float>(side.facing);
    // Depths are measured outward from the room face (hence minus `facing`) and turned into
    // offsets from the wall line, which is what line_box expects. The bar is always built along x,
    // and build_room_shell only calls this for along-x sides.
    const float n0 = side.face - f * depth0 - side.line, n1 = side.face - f * depth1 - side.line;
    const float lo = std::fmin(n0, n1), hi = std::fmax(n0, n1);
    constexpr float kBar = 0.06f;
    const auto bar = [&](float a, float b, float y0, float y1) {
        line_box(game, kPlain, true, side.line, a, b, y0, y1, lo, hi, kFrameWhite);
    };
    bar(o.from, o.from + kBar, o.bottom, o.top);
    bar(o.to - kBar, o.to, o.bottom, o.top);
    bar(o.from + kBar, o.to - kBar, o.bottom, o.bottom + kBar);
    bar(o.from + kBar, o.to - kBar, o.top - kBar, o.top);
    // Openings wider than 1.6 m get three sashes, others two. A 1.8 m opening gives 0.6 m sashes,
    // with mullions at from + 0.6 and from + 1.2.
    const int sashes = o.to - o.from > 1.6f ? 3 : 2;
    const float sash = (o.to - o.from) / static_cast<float>(sashes);
    for (int k = 1; k < sashes; ++k) {
        const float x = o.from + sash * static_cast<float>(k);
        bar(x - kBar / 2, x + kBar / 2, o.bottom + kBar, o.top - kBar);
    }
    // The small ventilation pane in the first sash.
    bar(o.from + kBar, o.from + sash - kBar / 2, o.top - 0.5f, o.top - 0.5f + kBar * 0.8f);
}

void radiator(GameState& game, const RoomSide& side, float centre) {
    constexpr uint32_t kPaint = 0xE8E6DE;
    const float a = centre - kRadiatorHalfWidth, b = centre + kRadiatorHalfWidth;
    // Fins are 0.06 m wide at a 0.08 m pitch and stop once x reaches b − 0.05. On a 1 m span they
    // start at 0, 0.08, … 0.88, twelve in all.
    for (float x = a; x < b - 0.05f; x += 0.08f)
        side_box(game, kPlain, side, x, x + 0.06f, 0.12f, 0.68f, 0.04f, kRadiatorDepth, kPaint);
    // Two horizontal bars near the bottom and top tie the fins together.
    side_box(game, kPlain, side, a, b, 0.17f, 0.21f, 0.06f, 0.1f, kPaint);
    side_box(game, kPlain, side, a, b, 0.59f, 0.63f, 0.06f, 0.1f, kPaint);
    side_box(game, kPlain, side, b, b + 0.2f, 0.6f, 0.63f, 0.02f, 0.05f, 0xD0CEC6); // the supply pipe
}

// Heavy curtains gathered at both sides, in pleats, on a rail above the opening.
void curtains(GameState& game, const RoomSide& side, const Opening& o, uint32_t colour) {
    // The rail is built for every window, including those of rooms whose curtain colour is 0,
    // which get only the rail.
    side_box(game, kWood, side, o.from - 0.45f, o.to + 0.45f, 2.42f, 2.46f, 0.03f, 0.08f, 0x6A4A2E, kGrain);
    if (colour == 0) return;
    for (int pleat = 0; pleat < 3; ++pleat) {
        // Alternate pleats sit at depths 0.08 and 0.1. Three 0.13 m pleats run from from − 0.38 to
        // from + 0.01, and the right-hand gather mirrors them about `to`.
        const float d = pleat % 2 ? 0.1f : 0.08f, w = 0.13f, p = static_cast<float>(pleat);
        side_box(game, kCloth, side, o.from - 0.38f + w * p, o.from - 0.38f + w * (p + 1), 0.05f, 2.42f, d,
                 d + 0.05f, colour);
        side_box(game, kCloth, side, o.to + 0.38f - w * (p + 1), o.to + 0.38f - w * p, 0.05f, 2.42f, d,
                 d + 0.05f, colour);
    }
}

// Indexed by FlatRoom; 0 means no curtains, just the rail.
constexpr std::array<uint32_t, kFlatRooms> kCurtainColours{0x4A6A8A, 0x8A3A2A, 0, 0x7A5A8A, 0, 0, 0};

void window_fittings(GameState& game, const RoomSide& side, const Opening& o, int room) {
    // Two frames sit at different depths in the reveal: 0.06–0.11 m and 0.2–0.25 m out from the
    // face.
    window_frame(game, side, o, 0.06f, 0.11f);
    window_frame(game, side, o, 0.2f, 0.25f);
    const float f = static_cast<float>(side.facing);
    // The inner sill reaches 0.14 m into the room and 0.06 m into the reveal, overhangs the
    // opening by 0.06 m on each side, and sits in the 0.04 m just below o.bottom.
    const float n0 = side.face + f * 0.14f - side.line, n1 = side.face - f * 0.06f - side.line;
    line_box(game, kPlain, true, side.line, o.from - 0.06f, o.to + 0.06f, o.bottom - 0.04f, o.bottom,
             std::fmin(n0, n1), std::fmax(n0, n1), 0xF0EEE8);
    // Every fitted window gets a radiator centred under it.
    radiator(game, side, (o.from + o.to) / 2);
    curtains(game, side, o, kCurtainColours[static_cast<size_t>(room)]);
}

// [Lamps]

void plafond(GameState& game, float x, float z) {
    constexpr float h = 0.18f;
    // The same box is emitted twice. The sides use the final flag off, and the underside uses it
    // on with a warmer colour, the same flag the other lamps set on their bulbs.
    emit_box(game, kPlain, x - h, kCeiling - 0.1f, z - h, x + h, kCeiling, z + h, 0xF0EEE8, 0,
             FacePlusX | FaceMinusX | FacePlusZ | FaceMinusZ, false);
    emit_box(game, kPlain, x - h, kCeiling - 0.1f, z - h, x + h, kCeiling, z + h, 0xFFF6E0, 0, FaceBottom,
             true);
}

void shade_lamp(GameState& game, float x, float z, uint32_t colour) {
    box(game, kPlain, x - 0.006f, 2.38f, z - 0.006f, x + 0.006f, kCeiling, z + 0.006f, 0x303030);
    // A shade from 2.12 m to 2.38 m hangs on a thin cord, with a flagged bulb box inside it.
    emit_cylinder(game, {x, 2.12f, z}, {x, 2.38f, z}, 14, 0.23f, 0.08f, colour);
    emit_box(game, kPlain, x - 0.035f, 2.19f, z - 0.035f, x + 0.035f, 2.27f, z + 0.035f, 0xFFF4D0, 0,
             kAllFaces, true);
}

void chandelier(GameState& game, float x, float z) {
    constexpr float kPi = 3.14159265f;
    box(game, kPlain, x - 0.012f, 2.1f, z - 0.012f, x + 0.012f, kCeiling, z + 0.012f, 0xC8A040);
    emit_cylinder(game, {x, 2.02f, z}, {x, 2.12f, z}, 10, 0.05f, 0.12f, 0xC8A040);
    // Five arms are spaced 72° apart at a 0.32 m radius, each ending in a cup with a flagged bulb
    // box.
    for (int arm = 0; arm < 5; ++arm) {
        const float a = 2 * kPi * static_cast<float>(arm) / 5;
        const float ax = x + 0.32f * std::cos(a), az = z + 0.32f * std::sin(a);
        emit_cylinder(game, {x, 2.08f, z}, {ax, 2.1f, az}, 6, 0.01f, 0.01f, 0xC8A040);
        emit_cylinder(game, {ax, 2.1f, az}, {ax, 2.24f, az}, 10, 0.04f, 0.08f, 0xF4ECD8);
        emit_box(game, kPlain, ax - 0.025f, 2.13f, az - 0.025f, ax + 0.025f, 2.2f, az + 0.025f, 0xFFF4D0, 0,
                 kAllFaces, true);
    }
}

void lamps(GameState& game, int room) {
    // A room may have several entries in kLamps. Each one's kind is chosen by the room, and rooms
    // not named here get the flush plafond.
    for (const CeilingLamp& l : kLamps) {
        if (l.room != room) continue;
        if (room == RoomLiving)
            chandelier(game, l.x, l.z);
        else if (room == RoomMine)
            shade_lamp(game, l.x, l.z, 0xD88A3A);
        else if (room == RoomMother)
            shade_lamp(game, l.x, l.z, 0xE8C8A0);
        else
            plafond(game, l.x, l.z);
    }
}

} // namespace

// [Shared wall-mounted boxes]

void line_box(GameState& game, int texture, bool along_x, float line, float a, float b, float y0, float y1,
              float n0, float n1, uint32_t colour, float repeats) {
    // along_x puts a..b on x and the wall's normal on z; otherwise the axes swap. In both cases
    // the n offsets are added to `line`.
    if (along_x)
        box(game, texture, a, y0, line + n0, b, y1, line + n1, colour, repeats);
    else
        box(game, texture, line + n0, y0, a, line + n1, y1, b, colour, repeats);
}

void side_box(GameState& game, int texture, const RoomSide& side, float a, float b, float y0, float y1,
              float d0, float d1, uint32_t colour, float repeats) {
    const float f = static_cast<float>(side.facing);
    // This converts depths into the room into offsets from the line. If the face is 0.05 m on the
    // minus side of the line and facing is −1, depths 0.04..0.1 become −0.09 and −0.15, which are
    // sorted to −0.15..−0.09.
    const float n0 = side.face - side.line + f * d0, n1 = side.face - side.line + f * d1;
    line_box(game, texture, side.along_x, side.line, a, b, y0, y1, std::fmin(n0, n1), std::fmax(n0, n1),
             colour, repeats);
}

// The floor and ceiling come first, then every side's walls. Window fittings go only on outer
// sides running along x.
void build_room_shell(GameState& game, int room) {
    const RoomLook& look = kLooks[static_cast<size_t>(room)];
    const std::array<RoomSide, 4> sides = room_sides(room);
    floor_and_ceiling(game, sides, look);
    for (const RoomSide& side : sides) {
        side_walls(game, side, look);
        if (!side.outer || !side.along_x) continue;
        for (const Opening& o : wall_openings(true, side.line, side.from, side.to))
            if (o.bottom > 0) window_fittings(game, side, o, room);
    }
    // Each door frame is built by the room the door leads into, so a shared doorway is framed
    // once.
    for (const FlatDoorPlan& d : kDoorPlans)
        if (d.room == room) {
            const Opening o = door_opening(d);
            door_frame(game, true, d.wall_z, o.from, o.to, o.top);
        }
    // The arch between the living room and the corridor is framed with the living room, and the
    // front door is built with the corridor.
    if (room == RoomLiving) door_frame(game, true, kArchZ, kArchX0, kArchX1, kArchTop);
    if (room == RoomCorridor) front_door(game);
    lamps(game, room);
}
