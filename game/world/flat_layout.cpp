/*
 * Derives the flat's wall geometry from the plan tables: where each window sits and which way it
 * faces, the faces a room's four sides present once the inner walls' half-thickness is taken off,
 * and the gaps that cut a given wall line. room_sides and wall_openings both match lines against
 * the plan with a 1 mm tolerance, so a side's line and an opening's wall must agree within that.
 * Lines on the flat's edge get no inset, because there the outer wall's inside face lies on the
 * line itself.
 */
#include "game/world/flat_layout.h"

#include <algorithm>
#include <cmath>

namespace {

bool same(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

// The wall on the flat's edge that a side lies on has its face on the line itself.
bool on_outer_edge(bool along_x, float line) {
    // Sides along x lie on z lines, and the flat's edges there are my room's z0 and mother's
    // room's z1. The other axis uses my room's x0 and the living room's x1.
    return along_x ? same(line, kRoomRects[RoomMine].z0) || same(line, kRoomRects[RoomMother].z1)
                   : same(line, kRoomRects[RoomMine].x0) || same(line, kRoomRects[RoomLiving].x1);
}

float inset(bool along_x, float line) {
    return on_outer_edge(along_x, line) ? 0 : kPartitionHalf;
}

} // namespace

float window_centre(const FlatWindow& w) {
    return kSpotPoints[static_cast<size_t>(w.spot)].x;
}

float window_wall(const FlatWindow& w) {
    return kSpotPoints[static_cast<size_t>(w.spot)].z;
}

int window_inward(const FlatWindow& w) {
    // A window on a wall before the corridor's z0 looks into a room toward +z, so it gets +1.
    // Walls beyond the corridor get -1.
    return window_wall(w) < kRoomRects[RoomCorridor].z0 ? 1 : -1;
}

std::array<RoomSide, 4> room_sides(int room) {
    const FlatRect& r = kRoomRects[static_cast<size_t>(room)];
    // Each side's extent is trimmed by the walls at its ends: a room ending on the inner line x =
    // 2 runs to 2 - 0.019 = 1.981, but it runs right up to an outer edge.
    const float x_from = r.x0 + inset(false, r.x0), x_to = r.x1 - inset(false, r.x1);
    const float z_from = r.z0 + inset(true, r.z0), z_to = r.z1 - inset(true, r.z1);
    const auto side = [&](bool along_x, float line, int facing) {
        // Each side faces into the room, so its face moves inward by the inset: the z0 side with
        // facing +1 gets z0 + 0.019, and an outer side stays on its line.
        const float face = line + static_cast<float>(facing) * inset(along_x, line);
        return RoomSide{along_x,
                        line,
                        face,
                        along_x ? x_from : z_from,
                        along_x ? x_to : z_to,
                        facing,
                        on_outer_edge(along_x, line)};
    };
    return {side(true, r.z0, 1), side(true, r.z1, -1), side(false, r.x0, 1), side(false, r.x1, -1)};
}

Opening door_opening(const FlatDoorPlan& d) {
    // sign picks which way from the hinge the leaf spans, and fmin/fmax keep from < to: hinge 3,
    // sign -1 and width 0.8 give 2.2 to 3.
    const float end = d.hinge_x + static_cast<float>(d.sign) * d.width;
    return {std::fmin(d.hinge_x, end), std::fmax(d.hinge_x, end), 0, kDoorTop};
}

std::vector<Opening> wall_openings(bool along_x, float line, float from, float to) {
    std::vector<Opening> out;
    const auto add = [&](float a, float b, float bottom, float top) {
        // Only openings lying wholly within [from, to] (1 mm slack) are kept; one that only partly
        // overlaps the span is dropped.
        if (a >= from - 1e-3f && b <= to + 1e-3f) out.push_back({a, b, bottom, top});
    };
    if (along_x) {
        for (const FlatDoorPlan& d : kDoorPlans)
            if (same(d.wall_z, line)) {
                const Opening o = door_opening(d);
                add(o.from, o.to, o.bottom, o.top);
            }
        if (same(line, kArchZ)) add(kArchX0, kArchX1, 0, kArchTop);
        for (const FlatWindow& w : kWindows)
            if (same(window_wall(w), line))
                add(window_centre(w) - w.width / 2, window_centre(w) + w.width / 2, kSillY, kWindowTop);
    } else if (same(line, kFrontDoor.x1)) {
        add(kFrontDoor.z0, kFrontDoor.z1, 0, kDoorTop);
    }
    // Sorted by start along the line, whatever order the plan tables list them in.
    std::sort(out.begin(), out.end(), [](const Opening& a, const Opening& b) { return a.from < b.from; });
    return out;
}
