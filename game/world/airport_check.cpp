// The audit's self-check: do the apron vehicles drive into the outside buildings, do the
// passengers walk through the hall's furniture?
#include "game/app/diagnostics.h"
#include "game/game_state.h"
#include "game/world/airport.h"
#include "game/world/airport_apron.h"

#include <cstdio>

namespace {

// Sample k lies loop.speed × 0.1 × k along the loop, so 2000 samples cover what the vehicle drives
// in 2000 × 0.1 = 200 time units.
constexpr int kLoopSamples = 2000;
constexpr float kSampleStep = 0.1f;
// Each passenger leg is checked at 41 evenly spaced points, both ends included, with
// kPassengerMargin passed to obstacle_at at each point.
constexpr int kLegSamples = 40;
constexpr float kPassengerMargin = 0.3f;

int cm(float metres) {
    return static_cast<int>(metres * 100);
}

void check_loop(const VehicleLoop& loop, std::string& out, int& overlaps) {
    char line[128];
    for (int k = 0; k < kLoopSamples; ++k) {
        const LoopPoint at = loop_point(loop, loop.speed * kSampleStep * static_cast<float>(k));
        for (int i = 0; i < kOutsideObstacleCount; ++i) {
            const OutsideObstacle& box = kOutsideObstacles[static_cast<size_t>(i)];
            // Obstacles whose bottom is at or above the vehicle's height are skipped, since it
            // passes beneath them.
            if (box.bottom >= loop.height) continue;
            if (!footprint_overlaps(at, loop.half_length, loop.half_width, box)) continue;
            // Every overlapping sample adds its own line, so one long overlap can print many lines
            // and count many times.
            std::snprintf(line, sizeof line, "OVERLAP %s obstacle %d at %d %d\n", loop.name, i,
                          static_cast<int>(at.x), static_cast<int>(at.z));
            out += line;
            ++overlaps;
        }
    }
}

void check_leg(const HallObstacles& obstacles, int passenger, Waypoint a, Waypoint b, int from, int to,
               std::string& out, int& overlaps) {
    for (int s = 0; s <= kLegSamples; ++s) {
        const float f = static_cast<float>(s) / kLegSamples;
        const float x = a.x + (b.x - a.x) * f, z = a.z + (b.z - a.z) * f;
        const int hit = obstacle_at(obstacles, x, z, kPassengerMargin);
        if (hit < 0) continue;
        const FloorRect& r = obstacles.rects[static_cast<size_t>(hit)];
        char line[160];
        std::snprintf(line, sizeof line, "OVERLAP passenger %d leg %d-%d box %d (%d %d %d %d) at %d %d cm\n",
                      passenger, from, to, hit, cm(r.x0), cm(r.z0), cm(r.x1), cm(r.z1), cm(x), cm(z));
        out += line;
        ++overlaps;
        // Only the first hit on a leg is reported; the rest of that leg is not sampled.
        return;
    }
}

} // namespace

std::string check_hall_paths(const HallObstacles& obstacles, int& overlaps) {
    std::string out;
    // The caller's count is reset here, then accumulated by both loops and every leg.
    overlaps = 0;
    check_loop(kBusLoop, out, overlaps);
    check_loop(kTugLoop, out, overlaps);
    for (int p = 0; p < kPassengerCount; ++p) {
        const PassengerRoute& route = kPassengerRoutes[static_cast<size_t>(p)];
        const int n = route_stop_count(route);
        for (int k = 0; k < n; ++k) {
            const int from = route.stops[static_cast<size_t>(k)];
            // The modulo joins the last stop back to the first, so each route is checked as a
            // closed circuit of n legs.
            const int to = route.stops[static_cast<size_t>((k + 1) % n)];
            check_leg(obstacles, p, kHallWaypoints[static_cast<size_t>(from)],
                      kHallWaypoints[static_cast<size_t>(to)], from, to, out, overlaps);
        }
    }
    char summary[160];
    // The "2 loops x 2000 samples" text is fixed and not built from kLoopSamples.
    std::snprintf(summary, sizeof summary,
                  "PATHS checked 2 loops x 2000 samples + passenger routes vs %d boxes, %d overlaps\n",
                  obstacles.count, overlaps);
    return out + summary;
}

void hall_check_paths(GameState& game) {
    int overlaps = 0;
    // The count filled in here goes no further; only the report text reaches the audit.
    audit_append(game, check_hall_paths(game.airport.obstacles, overlaps));
}
