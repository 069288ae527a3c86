/*
 * Builds and draws the flat. fill_flat_obstacles turns the partitions, outer walls, shaft,
 * furniture, stools and radiators into rectangles, and obstacle_hit tests a walking circle against
 * them. flat_build compiles one GL display list per room once, and the outside's two lists again
 * whenever the season changes; flat_release deletes them and resets the state so the next build
 * starts over. flat_draw_static replays the masked rooms in view, and the outside only if a shown
 * room's window is in view, before tinting panes, adding night lights and curtains. All of this
 * shares game.flat.geometry, and drawing waits for flat_build to set built.
 */
#include "game/world/flat_geometry.h"

#include "game/game_state.h"
#include "game/life/clock.h"
#include "game/world/airport.h"
#include "game/world/airport_geometry.h"
#include "game/world/flat_layout.h"
#include "game/world/television.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {
// Texture catalogue indices used by the moving parts.
constexpr int kWood = 4, kPlain = 8, kNet = 39, kSmooth = 42;
} // namespace

// [Obstacles]

void add_obstacle(FlatGeometry& g, FlatRect r) {
    // Once the array is full, further rectangles are dropped silently and the count stays at its
    // size.
    if (g.obstacle_count >= static_cast<int>(g.obstacles.size())) return;
    g.obstacles[static_cast<size_t>(g.obstacle_count++)] = r;
}

bool obstacle_hit(const FlatGeometry& g, float x, float z, float radius) {
    for (int i = 0; i < g.obstacle_count; ++i) {
        const FlatRect& r = g.obstacles[static_cast<size_t>(i)];
        // Clamping the centre into the rectangle gives its nearest point. Example: for rectangle
        // 0..1, (1.2, 0.5) clamps to (1, 0.5), so dx is 0.2 and 0.04 < 0.0625 for radius 0.25. A
        // centre inside gives distance zero.
        const float dx = x - std::clamp(x, r.x0, r.x1), dz = z - std::clamp(z, r.z0, r.z1);
        // The strict comparison means a circle that only touches the edge does not count as a hit.
        if (dx * dx + dz * dz < radius * radius) return true;
    }
    return false;
}

namespace {

// The pieces of an inner wall between its floor-level gaps.
void add_partition(FlatGeometry& g, const Partition& p) {
    const auto piece = [&](float a, float b) {
        // Drops slivers under a millimetre, such as where an opening begins at the partition's
        // start. It also drops the negative spans that overlapping openings would produce.
        if (b - a < 1e-3f) return;
        if (p.along_x)
            add_obstacle(g, {a, p.at - kPartitionHalf, b, p.at + kPartitionHalf});
        else
            add_obstacle(g, {p.at - kPartitionHalf, a, p.at + kPartitionHalf, b});
    };
    // Walks along the wall, emitting the solid stretch before each opening and resuming past its
    // end.
    float at = p.from;
    for (const Opening& o : wall_openings(p.along_x, p.at, p.from, p.to)) {
        piece(at, o.from);
        at = o.to;
    }
    piece(at, p.to);
}

} // namespace

void fill_flat_obstacles(FlatGeometry& g) {
    // Resetting the count lets a refill replace the list instead of appending duplicates.
    g.obstacle_count = 0;
    for (const Partition& p : kPartitions) add_partition(g, p);
    // The outer walls; the front door stays shut (leaving is an action, not a walk).
    const FlatRect outline{kRoomRects[RoomMine].x0, kRoomRects[RoomMine].z0, kRoomRects[RoomLiving].x1,
                           kRoomRects[RoomMother].z1};
    // The four strips lie just outside the outline so the floor inside stays free. The two z
    // strips reach kOuterWall past the x edges to close the corners.
    add_obstacle(g, {outline.x0 - kOuterWall, outline.z0 - kOuterWall, outline.x1 + kOuterWall, outline.z0});
    add_obstacle(g, {outline.x0 - kOuterWall, outline.z1, outline.x1 + kOuterWall, outline.z1 + kOuterWall});
    add_obstacle(g, {outline.x0 - kOuterWall, outline.z0, outline.x0, outline.z1});
    add_obstacle(g, {outline.x1, outline.z0, outline.x1 + kOuterWall, outline.z1});
    add_obstacle(g, kShaft);
    for (const FlatRect& r : kFurniture) add_obstacle(g, r);
    // Each stool is a square of side 2*kStoolHalf centred on its seat spot.
    for (int spot : {SpotStoolLeft, SpotStoolRight, SpotStoolEnd}) {
        const SpotPoint& p = kSpotPoints[static_cast<size_t>(spot)];
        add_obstacle(g, {p.x - kStoolHalf, p.z - kStoolHalf, p.x + kStoolHalf, p.z + kStoolHalf});
    }
    for (const FlatWindow& w : kWindows) {
        const float c = window_centre(w), z = window_wall(w);
        // The radiator runs kRadiatorDepth from the window wall into the room. fmin and fmax order
        // its z edges whichever way inward points.
        const float into = z + static_cast<float>(window_inward(w)) * kRadiatorDepth;
        add_obstacle(
            g, {c - kRadiatorHalfWidth, std::fmin(z, into), c + kRadiatorHalfWidth, std::fmax(z, into)});
    }
}

int season_of_month(int month) {
    // Snow lies from November to February; March to May is spring, autumn is September and October.
    static constexpr int kSeasons[12] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 0, 0};
    // The double modulo wraps any month into 0..11. Month 0 gives index 11 (winter), month 13
    // gives index 0, and month -1 gives -2 + 12 = 10 (November).
    return kSeasons[(((month - 1) % 12) + 12) % 12];
}

// [Lighting]

void set_flat_lights(GameState& game, int room) {
    set_ambient(game, 0.5f, 0.47f, 0.44f);
    set_sun(game, 0.25f, -1, 0.35f, 0.16f, 0.15f, 0.13f);
    set_outdoor_mode(game, false);
    // With a negative room every lamp is added; otherwise only that room's lamps, as used while
    // compiling each room.
    for (const CeilingLamp& l : kLamps)
        if (room < 0 || l.room == room)
            add_point_light(game, l.x, kCeiling - 0.45f, l.z, 0.78f, 0.68f, 0.5f, l.radius);
}

// [Building]

void flat_build(GameState& game) {
    FlatGeometry& g = game.flat.geometry;
    const int season = season_of_month(calendar(clock_day(game)).month);
    // Room lists and obstacles are made only while room_lists is zero, meaning on the first build
    // or after a release.
    if (g.room_lists == 0) {
        fill_flat_obstacles(g);
        g.room_lists = glGenLists(kFlatRooms);
        for (int room = 0; room < kFlatRooms; ++room) {
            set_flat_lights(game, room);
            // Each room's list id is the base from glGenLists plus the room index.
            begin_list(game, g.room_lists + static_cast<unsigned>(room));
            build_room_shell(game, room);
            build_room_furniture(game, room);
            end_list(game);
        }
    }
    // The outside pair is rebuilt when it is missing or the season moved on, and the old pair is
    // deleted first.
    if (g.outside_list == 0 || g.outside_season != season) {
        if (g.outside_list != 0) glDeleteLists(g.outside_list, kOutsideLists);
        g.outside_list = glGenLists(kOutsideLists);
        // The day view goes in the first list and the night lights in the second.
        build_outside(game, g.outside_list, g.outside_list + 1, season);
        g.outside_season = season;
    }
    // Building left the last room's lamps set, so every lamp is restored.
    set_flat_lights(game, -1);
    g.built = true;
}

void flat_release(GameState& game) {
    FlatGeometry& g = game.flat.geometry;
    if (g.room_lists != 0) glDeleteLists(g.room_lists, kFlatRooms);
    if (g.outside_list != 0) glDeleteLists(g.outside_list, kOutsideLists);
    // Zero ids and season -1 make the next flat_build redo everything.
    g.room_lists = g.outside_list = 0;
    g.outside_season = -1;
    g.built = false;
}

// [Drawing]

namespace {

Box window_box(const FlatWindow& w) {
    const float c = window_centre(w), z = window_wall(w);
    // The box reaches out through the wall by kOuterWall, opposite to inward, so the frustum test
    // covers the opening.
    const float out = z - static_cast<float>(window_inward(w)) * kOuterWall;
    return {c - w.width / 2, kSillY, std::fmin(z, out), c + w.width / 2, kWindowTop, std::fmax(z, out)};
}

Box room_box(int room) {
    const FlatRect& r = kRoomRects[static_cast<size_t>(room)];
    // Padded 0.1 on each side to take in the walls, floor to ceiling.
    return {r.x0 - 0.1f, 0, r.z0 - 0.1f, r.x1 + 0.1f, kCeiling, r.z1 + 0.1f};
}

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// The panes darken what lies behind them by the daylight: a multiplying quad just inside the outer
// frame, drawn after the rooms so that only the outside seen through it is touched.
void window_panes(GameState& game, float night) {
    // Full cloudiness scales the tint by 0.8.
    const float cloud = 1 - 0.2f * game.weather.cloudiness();
    // Example: at night 0.5 with no cloud, red is mix(0.9, 0.2, 0.5) = 0.55.
    const float r = mix(0.9f, 0.2f, night) * cloud, g = mix(0.93f, 0.23f, night) * cloud,
                b = mix(0.95f, 0.38f, night) * cloud;
    end_batch(game);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // GL_ZERO with GL_SRC_COLOR multiplies what is already drawn by the quad colour, so only
    // colour already behind the pane changes.
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    // With depth writes off, the panes do not hide the night lights and curtains drawn after them.
    glDepthMask(GL_FALSE);
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    for (const FlatWindow& w : kWindows) {
        const float c = window_centre(w), half = w.width / 2;
        // Set 0.26 out from the wall line, against the inward direction.
        const float z = window_wall(w) - static_cast<float>(window_inward(w)) * 0.26f;
        glVertex3f(c - half, kSillY, z);
        glVertex3f(c + half, kSillY, z);
        glVertex3f(c + half, kWindowTop, z);
        glVertex3f(c - half, kWindowTop, z);
    }
    glEnd();
    // Restores the usual alpha blend function before switching blending off.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_TEXTURE_2D);
}

// Net curtains gathered over both edges of each window, in front of the glass.
void net_curtains(GameState& game) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const FlatWindow& w : kWindows) {
        const float c = window_centre(w), half = w.width / 2;
        const int inward = window_inward(w);
        // Curtains hang 0.07 from the wall toward the room, inside the glass.
        const float z = window_wall(w) + static_cast<float>(inward) * 0.07f;
        // Each strip covers 30% of the width and runs 0.1 past its window edge.
        for (const auto& [a, b] : {std::pair{c - half - 0.1f, c - half + 0.3f * w.width},
                                   std::pair{c + half - 0.3f * w.width, c + half + 0.1f}})
            wall_z(game, kNet, z, a, b, kSillY + 0.02f, 2.42f, inward, 0xFFFFFF, 2.5f);
    }
    // The batch is ended before blending and depth writes are restored, so the curtain quads are
    // closed out under those settings.
    end_batch(game);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

} // namespace

void flat_draw_static(GameState& game, float hour, unsigned rooms) {
    FlatGeometry& g = game.flat.geometry;
    if (!g.built) return;
    end_batch(game);
    glDisable(GL_FOG);
    frustum_update(game);
    // Bit n selects room n. For example, mask 0b101 shows rooms 0 and 2.
    const auto shown = [rooms](int room) { return (rooms >> static_cast<unsigned>(room) & 1u) != 0; };
    bool outside = false;
    for (const FlatWindow& w : kWindows) {
        const SpotPoint p = kSpotPoints[static_cast<size_t>(w.spot)];
        // The window spot is nudged 0.1 toward z = 0 so that room_at lands in the room holding the
        // window.
        const int room = room_at(p.x, p.z < 0 ? p.z + 0.1f : p.z - 0.1f);
        outside = outside || (shown(room) && box_in_frustum(game, window_box(w)));
    }
    if (outside) call_list(game, g.outside_list);
    for (int room = 0; room < kFlatRooms; ++room)
        if (shown(room) && box_in_frustum(game, room_box(room)))
            call_list(game, g.room_lists + static_cast<unsigned>(room));
    set_flat_lights(game, -1);
    // Panes, night lights and curtains only matter when some window was in view.
    if (!outside) return;
    const float night = hall_night_factor(hour);
    window_panes(game, night);
    // The night lights appear only once the night factor passes 0.3.
    if (night > 0.3f) call_list(game, g.outside_list + 1);
    net_curtains(game);
}

void flat_draw_doors(GameState& game, const std::array<float, kFlatDoors>& openness) {
    constexpr float kHalfPi = 1.5707963f, kThick = 0.02f;
    constexpr uint32_t kLeaf = 0xE8C89A, kHandle = 0xC8A040;
    set_flat_lights(game, -1);
    for (int d = 0; d < kFlatDoors; ++d) {
        const FlatDoorPlan& p = kDoorPlans[static_cast<size_t>(d)];
        const FlatRect& room = kRoomRects[static_cast<size_t>(p.room)];
        // The result is +1 when the room's centre z lies beyond the wall toward +z. Example: room
        // z 2..5 with the wall at 2 gives 7 > 4, so +1.
        const float into = room.z0 + room.z1 > 2 * p.wall_z ? 1.0f : -1.0f;
        const float turn = std::clamp(openness[static_cast<size_t>(d)], 0.0f, 1.0f) * kHalfPi;
        const float s = static_cast<float>(p.sign);
        // At openness 0 the angle is 0 for sign +1 or ±pi for sign -1, which lays the leaf along
        // the wall. At openness 1 it is atan2(-into, 0) = ∓pi/2, which swings the leaf into the
        // room.
        const Placement at{p.hinge_x, p.wall_z, std::atan2(-into * std::sin(turn), s * std::cos(turn))};
        // The leaf is drawn 5 mm narrower than the planned width.
        const float w = p.width - 0.005f;
        placed_box(game, kWood, at, 0, 0.015f, -kThick, w, 2.0f, kThick, kLeaf);
        if (d == DoorKitchen || d == DoorMine) // a frosted pane in the upper half
            placed_box(game, kSmooth, at, 0.18f, 1.15f, -kThick - 0.002f, w - 0.18f, 1.8f, kThick + 0.002f,
                       0xD8E0E4);
        for (float side : {-1.0f, 1.0f}) {
            // One handle is drawn on each face: side -1 gives z from -0.07 to -0.02, and side +1
            // gives z from 0.02 to 0.07.
            const float a = side * kThick, b = side * (kThick + 0.05f);
            placed_box(game, kPlain, at, w - 0.17f, 0.95f, std::fmin(a, b), w - 0.06f, 0.98f, std::fmax(a, b),
                       kHandle);
        }
    }
    end_batch(game);
}

void flat_draw_fridge_door(GameState& game, float openness) {
    // Fully open is 100 degrees.
    constexpr float kOpenAngle = 100 * 3.14159265f / 180;
    const float turn = std::clamp(openness, 0.0f, 1.0f) * kOpenAngle;
    const float width = kFridgeHingeZ - kFridge.z0;
    set_flat_lights(game, -1);
    // Local x runs from the hinge along the door, local z outward from its inner face.
    const Placement at{kFridge.x1, kFridgeHingeZ, 1.5707963f - turn};
    placed_box(game, kSmooth, at, 0, 0.02f, 0, width, 1.63f, 0.05f, 0xF4F4F0);
    placed_box(game, kPlain, at, width - 0.07f, 0.9f, 0.05f, width - 0.04f, 1.3f, 0.08f, 0xC4C8CC);
    for (float y : {0.35f, 0.75f, 1.15f}) { // racks on the inside of the door
        // Each rack is a base slab plus a front lip at local z -0.09 to -0.085, on the door's
        // inner side.
        placed_box(game, kSmooth, at, 0.06f, y, -0.09f, width - 0.06f, y + 0.012f, 0, 0xE8ECEE);
        placed_box(game, kSmooth, at, 0.06f, y, -0.09f, width - 0.06f, y + 0.07f, -0.085f, 0xE8ECEE);
    }
    for (float x : {0.12f, 0.22f})
        placed_box(game, kPlain, at, x, 0.362f, -0.07f, x + 0.06f, 0.56f, -0.02f, 0xF8F8F4);
    end_batch(game);
}

void flat_draw_tv_screen(GameState& game, bool on) {
    const float x = kSpotPoints[SpotTelevision].x + 0.01f;
    constexpr float kZ0 = -0.25f, kZ1 = 0.25f, kY0 = 0.6f, kY1 = 0.98f;
    if (on) { // the painted picture fills the texture's lower left corner
        // With side being copy target 0's edge, the u and v ranges kTvWidth/side and
        // kTvHeight/side sample only the painted corner.
        const auto side = static_cast<float>(game.textures.copy_target_sizes[0]);
        emit_quad(game, kTvScreenTexture, {x, kY0, kZ0}, {x, kY0, kZ1}, {x, kY1, kZ1}, {x, kY1, kZ0}, 0, 0,
                  kTvWidth / side, kTvHeight / side, 0xFFFFFF, 1, 1, true);
    } else {
        // When off, the screen is a flat dark plain-textured quad at the same place, facing -x.
        wall_x(game, kPlain, x, kZ0, kZ1, kY0, kY1, -1, 0x1C2220, 0, true);
    }
    end_batch(game);
}
