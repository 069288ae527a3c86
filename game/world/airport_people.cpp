/*
 * Moves and draws the hall's passengers and the passport officer. A passenger's place is a pure
 * function of time: his route becomes a loop of legs, each a pause at a waypoint and then a
 * straight walk, and passenger_place finds where the wrapped time falls. Each frame
 * passengers_make_way advances a stored sidestep offset per passenger, keeping him clear of a
 * viewer whose eye is low enough. draw_passengers and draw_passenger_shadows both add those
 * offsets through passenger_spot. officer_update advances the officer's glance state, which
 * officer_pose turns into joint angles.
 */
#include "game/world/airport_people.h"

#include "game/game_state.h"
#include "game/render/random.h"
#include "game/render/textures.h"
#include "game/world/people.h"

#include <GL/gl.h>
#include <cmath>

const std::array<Appearance, kPassengerCount> kPassengerLooks{{
    {.sex = 1, .face = 0, .hairstyle = 0, .hair_colour = 1, .clothes = 4, .trousers = 1},
    {.sex = 2, .face = 1, .hairstyle = 2, .hair_colour = 2, .clothes = 1, .trousers = 1},
    {.sex = 1, .face = 2, .hairstyle = 1, .hair_colour = 0, .clothes = 0, .trousers = 0},
    {.sex = 2, .face = 0, .hairstyle = 3, .hair_colour = 3, .clothes = 3, .trousers = 2},
    {.sex = 1, .face = 3, .hairstyle = 0, .hair_colour = 4, .clothes = 2, .trousers = 2},
    {.sex = 1, .face = 1, .hairstyle = 3, .hair_colour = 1, .clothes = 5, .trousers = 3},
}};

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRadToDeg = 180.0f / kPi;
constexpr float kBlendTime = 0.3f;     // seconds to start or stop walking
constexpr float kLookBackTime = 0.6f;  // a standing passenger keeps the heading he had this long ago
constexpr float kPhaseSpacing = 37;    // seconds between the passengers' loops
constexpr float kStepAhead = 2.5f;     // metres before reaching the viewer's circle a sidestep begins
constexpr float kSidestepPace = 1.2f;  // m/s across the way at most
constexpr float kSidestepEase = 3;     // per second: how quickly the sidestep closes on its goal
constexpr float kViewerAboveHeads = 2; // a camera at least this high passes over everyone

// heading is atan2(dx, dz): 0 faces +z, π/2 faces +x.
struct Leg {
    Waypoint from, to;
    float pause, duration, heading;
};

struct RouteLegs {
    std::array<Leg, 12> legs{};
    int count = 0;
    float period = 0;
};

// The last leg leads back to the first stop. Every route here ends on stop 0, where it began, so
// its last leg has zero length and is only a pause. The period is the sum of all pauses and walk
// times.
RouteLegs route_legs(const PassengerRoute& route) {
    RouteLegs r;
    r.count = route_stop_count(route);
    for (int k = 0; k < r.count; ++k) {
        const auto i = static_cast<size_t>(k);
        Leg& leg = r.legs[i];
        leg.from = kHallWaypoints[static_cast<size_t>(route.stops[i])];
        leg.to = kHallWaypoints[static_cast<size_t>(route.stops[static_cast<size_t>((k + 1) % r.count)])];
        const float dx = leg.to.x - leg.from.x, dz = leg.to.z - leg.from.z;
        leg.duration = std::hypot(dx, dz) / kPassengerSpeed;
        leg.pause = static_cast<float>(route.pauses[i]);
        leg.heading = std::atan2(dx, dz);
        r.period += leg.pause + leg.duration;
    }
    return r;
}

// The heading of the last leg with any length that ends at the start of leg k.
float arrival_heading(const RouteLegs& r, int k) {
    // Walks backwards round the loop, wrapping past leg 0, and skips zero-length legs, whose
    // atan2(0, 0) heading carries no direction.
    for (int back = 1; back <= r.count; ++back) {
        const Leg& leg = r.legs[static_cast<size_t>((k - back + r.count) % r.count)];
        if (leg.duration > 0) return leg.heading;
    }
    return 0;
}

struct Spot {
    int leg = -1; // -1: past the end of the loop
    bool walking = false;
    float into = 0; // seconds into the pause or the walk
};

// Example: pauses 0 and 12 with walks of 4 s and 5 s. m = 10 passes leg 0 and lands in leg 1,
// standing, 6 s into its pause. Leg −1 comes back only when m is not below the summed period.
Spot locate(const RouteLegs& r, float m) {
    for (int k = 0; k < r.count; ++k) {
        const Leg& leg = r.legs[static_cast<size_t>(k)];
        if (m < leg.pause) return {k, false, m};
        m -= leg.pause;
        if (m < leg.duration) return {k, true, m};
        m -= leg.duration;
    }
    return {};
}

// fmod keeps its argument's sign, so a negative remainder gets one period added: −5 in a 30 s
// period becomes 25. The remainder is taken in double, so a large running time keeps its fraction
// until the narrowing.
float wrapped(double value, float period) {
    const double m = std::fmod(value, static_cast<double>(period));
    return static_cast<float>(m < 0 ? m + period : m);
}

// Ramps in over 0.3 s when the walk follows a pause, and out over the last 0.3 s when a pause
// follows or the loop ends. Example: 0.1 s into a 2 s walk after a pause gives 0.33. A walk
// shorter than 0.6 s between pauses never reaches 1.
float walk_blend(const RouteLegs& r, int k, float into) {
    const Leg& leg = r.legs[static_cast<size_t>(k)];
    const bool next_pauses = k + 1 >= r.count || r.legs[static_cast<size_t>(k + 1)].pause > 0;
    float blend = 1;
    if (leg.pause > 0) blend = std::fmin(blend, into / kBlendTime);
    if (next_pauses) blend = std::fmin(blend, (leg.duration - into) / kBlendTime);
    return std::fmax(0.0f, std::fmin(1.0f, blend));
}

} // namespace

float route_period(const PassengerRoute& route) {
    return route_legs(route).period;
}

PassengerPlace passenger_place(const PassengerRoute& route, int index, double time) {
    PassengerPlace p;
    const RouteLegs r = route_legs(route);
    if (r.count == 0 || r.period <= 0) return p;
    // Each passenger's phase is shifted by 37 s per index, so they do not move in step.
    const float m = wrapped(index * kPhaseSpacing + time, r.period);
    const Spot spot = locate(r, m);
    if (spot.leg < 0) return p;
    const Leg& leg = r.legs[static_cast<size_t>(spot.leg)];
    p.leg = spot.leg;
    p.walking = spot.walking;
    // For the first route (luggage_leg 3, nine stops) the case is carried on legs 3 to 7; the last
    // leg never has one.
    p.suitcase = route.luggage_leg >= 0 && spot.leg >= route.luggage_leg && spot.leg < r.count - 1;
    if (spot.walking) {
        const float f = leg.duration > 0 ? spot.into / leg.duration : 0;
        p.x = leg.from.x + (leg.to.x - leg.from.x) * f;
        p.z = leg.from.z + (leg.to.z - leg.from.z) * f;
        p.heading = leg.heading;
        p.walk_phase = spot.into * kPassengerSpeed * 2 * kPi / kStride;
        p.walk_blend = walk_blend(r, spot.leg, spot.into);
        // The stop heading switches from the arrival heading to the new leg's mid-walk. There the
        // aside offset, scaled by 1 − walk_blend, is at its smallest.
        p.stop_heading = spot.into < leg.duration / 2 ? arrival_heading(r, spot.leg) : leg.heading;
        p.visible = true;
        return p;
    }
    p.x = leg.from.x;
    p.z = leg.from.z;
    // Standing: the heading of 0.6 s ago, which is the walk that brought him here.
    const Spot before = locate(r, wrapped(static_cast<double>(m) - kLookBackTime, r.period));
    // If he was already standing 0.6 s ago, this falls back to the arrival heading, so a long
    // pause keeps facing the way he came.
    p.heading = before.leg >= 0 && before.walking
                    ? r.legs[static_cast<size_t>(before.leg)].heading
                    : arrival_heading(r, before.leg >= 0 ? before.leg : spot.leg);
    p.stop_heading = p.heading;
    p.visible = spot.leg != 0; // at the first stop the passenger is still inside the gate
    return p;
}

// Works in the passenger's frame: along is the viewer's distance ahead, across his offset on the
// axis (cos h, −sin h). This is the same axis on which passengers_make_way gives preferred and
// across_now. The result is a lateral offset from the route line.
float sidestep_goal(float x, float z, float heading, float preferred, float across_now,
                    const PassengerViewer& viewer) {
    if (!viewer.present) return preferred;
    const float ahead_x = std::sin(heading), ahead_z = std::cos(heading);
    const float rx = viewer.x - x, rz = viewer.z - z;
    const float along = rx * ahead_x + rz * ahead_z;  // how far ahead of him the viewer is
    const float across = rx * ahead_z - rz * ahead_x; // the viewer's place across his way
    // The clearance he needs now: all of it while level with the viewer's circle, easing in before it
    // (and out after it) over kStepAhead.
    const float outside = std::fabs(along) - kKeepClear;
    if (outside >= kStepAhead) return preferred;
    // A smoothstep over the run-up: 1 while level (outside ≤ 0), 0 at kStepAhead. Example: outside
    // 1.25 m gives t = 0.5 and half of kKeepClear.
    const float t = outside <= 0 ? 1 : 1 - outside / kStepAhead;
    const float clear = kKeepClear * t * t * (3 - 2 * t);
    if (std::fabs(preferred - across) >= clear) return preferred;
    // Pass on the side he is on; when level with the viewer, on the side he would rather stand, else
    // away from the viewer.
    float side = across_now - across;
    if (side == 0) side = preferred - across;
    if (side == 0) side = across != 0 ? -across : 1;
    // The goal lies exactly clear from the viewer's line, on the chosen side.
    return across + std::copysign(clear, side);
}

// Eases at 3 × the gap per second, capped at 1.2 m/s, and snaps when the move would overshoot. A
// 0.2 m gap closes at 0.6 m/s, a 1 m gap at the cap.
void sidestep_update(Sidestep& step, float x, float z, float goal_x, float goal_z,
                     const PassengerViewer& viewer, float dt) {
    if (dt <= 0) return;
    const float gap_x = goal_x - step.x, gap_z = goal_z - step.z;
    const float gap = std::hypot(gap_x, gap_z);
    const float move = std::fmin(kSidestepPace, gap * kSidestepEase) * dt;
    float next_x = goal_x, next_z = goal_z;
    if (move < gap) {
        next_x = step.x + gap_x / gap * move;
        next_z = step.z + gap_z / gap * move;
    }
    // Uses last frame's world position (route position plus offset), so the check waits for a
    // placed step. least lets someone nearer than kKeepClear come no nearer, and someone farther
    // approach only to kKeepClear.
    if (viewer.present && step.placed) {
        const float was_x = step.route_x + step.x - viewer.x, was_z = step.route_z + step.z - viewer.z;
        const float away_x = x + next_x - viewer.x, away_z = z + next_z - viewer.z;
        const float was = std::hypot(was_x, was_z), away = std::hypot(away_x, away_z);
        const float least = std::fmin(was, kKeepClear);
        if (away < kNeverCloser) {
            // Slid round from where he was (the viewer may be running straight at him): never
            // through to the other side.
            const float out_x = away_x + was_x, out_z = away_z + was_z;
            const float out = std::hypot(out_x, out_z);
            // The new spot lies on the bisector of his old and new directions from the viewer. If
            // those cancel out, he goes to the viewer's +x side.
            const float scale = out > 1e-4f ? kNeverCloser / out : 0;
            next_x = viewer.x + (scale > 0 ? out_x * scale : kNeverCloser) - x;
            next_z = viewer.z + out_z * scale - z;
        } else if (away < least) {
            next_x = viewer.x + away_x / away * least - x;
            next_z = viewer.z + away_z / away * least - z;
        }
    }
    // The stored speed is this frame's change over dt; passenger_spot reads it for the turn.
    step = {next_x, next_z, (next_x - step.x) / dt, (next_z - step.z) / dt, x, z, true};
}

// A point exactly on the viewer has no direction, so it goes to his +x side.
void keep_off_viewer(float& x, float& z, const PassengerViewer& viewer) {
    if (!viewer.present) return;
    const float dx = x - viewer.x, dz = z - viewer.z;
    const float d = std::hypot(dx, dz);
    if (d >= kNeverCloser) return;
    if (d < 1e-4f) {
        x = viewer.x + kNeverCloser;
        return;
    }
    x = viewer.x + dx / d * kNeverCloser;
    z = viewer.z + dz / d * kNeverCloser;
}

PassengerSpot passenger_spot(int passenger, double time, const Sidestep& step,
                             const PassengerViewer& viewer) {
    PassengerSpot spot;
    const PassengerPlace& p = spot.place =
        passenger_place(kPassengerRoutes[static_cast<size_t>(passenger)], passenger, time);
    spot.x = p.x + step.x;
    spot.z = p.z + step.z;
    // A walker turns a little into his sidestep.
    const float across_speed = step.speed_x * std::cos(p.heading) - step.speed_z * std::sin(p.heading);
    spot.heading = p.heading + std::atan2(across_speed, kPassengerSpeed) * p.walk_blend;
    // Clamped after the offset is added, so the drawn spot stays outside kNeverCloser even when
    // the stored step lags behind the viewer or was just reset.
    keep_off_viewer(spot.x, spot.z, viewer);
    return spot;
}

void passengers_make_way(std::array<Sidestep, kPassengerCount>& steps, double time,
                         const PassengerViewer& viewer, float dt) {
    // People who stop step a little aside, so that two standing at the same spot (both waiting in the
    // doorway) do not stand inside each other.
    static constexpr float kAside[kPassengerCount] = {-0.51f, 0.51f, -0.17f, 0.85f, -0.85f, 0.17f};
    for (int i = 0; i < kPassengerCount; ++i) {
        Sidestep& step = steps[static_cast<size_t>(i)];
        const PassengerPlace p = passenger_place(kPassengerRoutes[static_cast<size_t>(i)], i, time);
        // The stored step is reset, so nothing from before he went out of sight carries over.
        if (!p.visible) {
            step = {};
            continue;
        }
        // The aside fades as the walk blend rises. It is laid across stop_heading and then split
        // along the current heading. Only the across part goes through sidestep_goal; the ahead
        // part is kept as it is.
        const float aside = kAside[i] * (1 - p.walk_blend);
        const float aside_x = std::cos(p.stop_heading) * aside, aside_z = -std::sin(p.stop_heading) * aside;
        const float across_x = std::cos(p.heading), across_z = -std::sin(p.heading);
        const float ahead_x = -across_z, ahead_z = across_x;
        const float preferred = aside_x * across_x + aside_z * across_z;
        const float ahead = aside_x * ahead_x + aside_z * ahead_z;
        const float goal =
            sidestep_goal(p.x, p.z, p.heading, preferred, step.x * across_x + step.z * across_z, viewer);
        sidestep_update(step, p.x, p.z, goal * across_x + ahead * ahead_x, goal * across_z + ahead * ahead_z,
                        viewer, dt);
    }
}

// A 1.6 s glance starts every 4 s plus 4 × random_unit(). look closes 4 × dt of its gap per frame,
// capped at the whole gap.
void officer_update(OfficerState& officer, float dt, bool attends) {
    officer.glance_countdown -= dt;
    if (officer.glance_left > 0) officer.glance_left -= dt;
    if (officer.glance_countdown <= 0) {
        officer.glance_left = 1.6f;
        officer.glance_countdown = 4 + 4 * random_unit();
    }
    const float target = attends || officer.glance_left > 0 ? 1.0f : 0.0f;
    officer.look += (target - officer.look) * std::fmin(1.0f, 4 * dt);
}

OfficerPose officer_pose(const OfficerState& officer, double time, bool attends) {
    const float t = static_cast<float>(time);
    const float look = officer.look;
    OfficerPose pose{};
    // look moves the head pitch from 22 at 0 to −4 at 1. Attending adds a ±2 nod; only an idle
    // officer sways sideways, by up to 12 scaled by look.
    pose.head_pitch = 22 + (-4 - 22) * look + (attends ? 2 * std::sin(2.2f * t) : 0.0f);
    pose.head_yaw = attends ? 0 : 12 * std::sin(0.7f * t) * look;
    for (int side = 0; side < 2; ++side) {
        // Below look 0.5 both arms jiggle ±8 around −62, the two sides 3.4 rad out of phase.
        const float writing = look < 0.5f ? 8 * std::sin(14 * t + (side == 0 ? 1.7f : -1.7f)) : 0.0f;
        pose.arm_swing[static_cast<size_t>(side)] = -62 + writing;
    }
    return pose;
}

// [Drawing]

namespace {

constexpr float kShadowSize = 0.6f, kShadowOpacity = 0.28f;
constexpr int kGlowTexture = 29;
constexpr float kBoothFloor = 0.3f, kOfficerSeat = 0.5f, kOfficerZ = -5.6f;

void draw_suitcase(GameState& game, int passenger) {
    const uint32_t colour = passenger % 2 == 0 ? 0x1E2A50 : 0x5A1A1A;
    emit_box(game, 22, -0.36f, 0.2f, -0.22f, -0.2f, 0.7f, 0.22f, colour, 0, kAllFaces, false);
    emit_box(game, 8, -0.3f, 0.7f, -0.07f, -0.26f, 0.78f, -0.05f, 0x202020, 0, kAllFaces, false);
    emit_box(game, 8, -0.3f, 0.7f, 0.05f, -0.26f, 0.78f, 0.07f, 0x202020, 0, kAllFaces, false);
    emit_box(game, 8, -0.3f, 0.76f, -0.07f, -0.26f, 0.8f, 0.07f, 0x202020, 0, kAllFaces, false);
}

} // namespace

PassengerViewer passenger_viewer(const GameState& game) {
    const HallView v = airport_view(game);
    // Present only while the eye is below 2 m; a higher camera passes over heads, and nobody makes
    // way.
    return {v.eye_y < kViewerAboveHeads, v.x, v.z};
}

void passengers_make_way(GameState& game, float dt) {
    passengers_make_way(game.airport.sidesteps, game.world.running_time, passenger_viewer(game), dt);
}

void paint_passenger_faces(GameState& game) {
    for (int i = 0; i < kPassengerCount; ++i)
        paint_face(game, kPlaceFaceFirstTexture + i, kPassengerLooks[static_cast<size_t>(i)], false);
}

void draw_passengers(GameState& game, double time) {
    const PassengerViewer viewer = passenger_viewer(game);
    for (int i = 0; i < kPassengerCount; ++i) {
        const PassengerSpot spot =
            passenger_spot(i, time, game.airport.sidesteps[static_cast<size_t>(i)], viewer);
        const PassengerPlace& p = spot.place;
        if (!p.visible) continue;
        // end_batch runs before the push and again before the pop, so what it ends lies wholly on
        // one side of this transform.
        end_batch(game);
        glPushMatrix();
        glTranslatef(spot.x, 0, spot.z);
        glRotatef(spot.heading * kRadToDeg, 0, 1, 0);
        // Idle motion is shifted 1.7 s per passenger.
        const float idle = static_cast<float>(time) + static_cast<float>(i) * 1.7f;
        draw_figure(game, kPassengerLooks[static_cast<size_t>(i)], kPlaceFaceFirstTexture + i, p.walk_phase,
                    p.walk_blend, idle, PoseStanding, 0);
        if (p.suitcase) draw_suitcase(game, i);
        end_batch(game);
        glPopMatrix();
    }
}

void draw_passenger_shadows(GameState& game, double time) {
    end_batch(game);
    glEnable(GL_BLEND);
    // A soft darkening: the glow texture, scaled to the opacity, taken away from what lies below.
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    // Depth writes stay off, so the overlapping quads, drawn at y 0.012, do not hide each other.
    // At a white texel the floor keeps 1 − 71/255, about 72 %, of its colour.
    glDepthMask(GL_FALSE);
    glBindTexture(GL_TEXTURE_2D, texture_gl_name(game, kGlowTexture));
    bind_texture_fix();
    const auto grey = static_cast<uint8_t>(255 * kShadowOpacity);
    glColor3ub(grey, grey, grey);
    glBegin(GL_QUADS);
    const float h = kShadowSize / 2;
    const PassengerViewer viewer = passenger_viewer(game);
    for (int i = 0; i < kPassengerCount; ++i) {
        const PassengerSpot spot =
            passenger_spot(i, time, game.airport.sidesteps[static_cast<size_t>(i)], viewer);
        if (!spot.place.visible) continue;
        const float x = spot.x, z = spot.z;
        const float y = 0.012f;
        glTexCoord2f(0, 0);
        glVertex3f(x - h, y, z + h);
        glTexCoord2f(1, 0);
        glVertex3f(x + h, y, z + h);
        glTexCoord2f(1, 1);
        glVertex3f(x + h, y, z - h);
        glTexCoord2f(0, 1);
        glVertex3f(x - h, y, z - h);
    }
    glEnd();
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
}

void draw_officer(GameState& game, double time, bool attends) {
    const OfficerPose pose = officer_pose(game.airport.officer, time, attends);
    // The sitting pose gives the body; only the arms and head come from officer_pose.
    FigureJoints joints = figure_joints(PoseSittingForward, 0, 0, 0, kOfficerSeat, 1);
    joints.arm_swing = pose.arm_swing;
    joints.head_pitch = pose.head_pitch;
    joints.head_yaw = pose.head_yaw;
    const Appearance officer{.sex = 1};
    const FigureColours uniform{0x3C5A46, 0x2C3A30, 0x2C3A30, 0xE8B890, 0x4A3020};
    end_batch(game);
    glPushMatrix();
    glTranslatef(0, kBoothFloor, kOfficerZ);
    draw_figure_posed(game, officer, uniform, kOfficerFaceTexture, joints, true);
    end_batch(game);
    glPopMatrix();
}
