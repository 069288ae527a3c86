/*
 * Keeps the table of other players, fed by ENTER, LEAVE and NAME lines and by S position batches.
 * Each S batch samples the server clock and appends timed snapshots per player. Each frame,
 * `players_service` advances the local clock, moves every figure toward a target interpolated at a
 * render time slightly behind the estimated server time, and then builds the player's own MV
 * report, rate-limited by `PositionSender`. On the wire, positions and yaw are integers ×100 and
 * elevation is ×50.
 */
#include "game/net/players.h"

#include "common/keys.h"
#include "game/game_state.h"
#include "game/net/dispatch.h"
#include "game/world/walk.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
// The name is cut to 19 bytes of the field.
constexpr size_t kNameMax = 19;
// A target farther than this is jumped to at once instead of walked to.
constexpr float kSnapDistance = 3;
// Extrapolation past the newest snapshot is capped at 0.3 s of movement.
constexpr double kExtrapolateMax = 0.3;

long to_long(std::string_view text) {
    // If `from_chars` fails, `value` stays 0, so an empty or malformed field reads as 0.
    long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Up to `max` integers separated by spaces; returns how many were read.
int read_integers(std::string_view text, long* out, int max) {
    // Parsing stops at the first non-number: "7 120 x" yields 2, and "12a" reads 12 before
    // stopping at 'a'.
    int n = 0;
    size_t i = 0;
    while (n < max) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        long value = 0;
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
        if (ec != std::errc{}) break;
        out[n++] = value;
        i = static_cast<size_t>(end - text.data());
    }
    return n;
}

void set_identity(OtherPlayer& p, std::string_view kind, std::string_view name) {
    // Only a kind starting with 'u' carries a name; others get an empty name, which
    // `players_nearby` reports as a guest.
    p.named = !kind.empty() && kind[0] == 'u';
    p.name = p.named ? std::string(name.substr(0, kNameMax)) : std::string();
}

float lerp_angle(float a, float b, float t) {
    // The difference is wrapped so the turn takes the short way: from 3 to -3 the raw step -6
    // wraps to about 0.28, so t = 0.5 gives about 3.14.
    return a + wrap_angle(b - a) * t;
}

} // namespace

float wrap_angle(float a) {
    // `fmod` keeps the sign of its dividend, so negatives are lifted by 2π: -4 gives -0.858, then
    // 5.425, and finally 2.283 after subtracting π.
    a = std::fmod(a + kPi, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    return a - kPi;
}

int pose_from_flags(uint32_t flags) {
    // The first matching bit wins, so with 0x10 and 0x200 both set the pose is 1.
    static constexpr std::pair<uint32_t, int> kPoses[] = {{0x80, 4}, {0x40, 3},  {0x20, 2},
                                                          {0x10, 1}, {0x200, 5}, {0x400, 6}};
    for (const auto& [bit, pose] : kPoses)
        if (flags & bit) return pose;
    return 0;
}

int find_player(const PlayersState& players, int id) {
    for (int i = 0; i < PlayersState::kSlots; ++i)
        if (players.slots[i].active && players.slots[i].id == id) return i;
    return -1;
}

int player_enter(PlayersState& players, const dgc::Line& line) {
    // Fields 1..8 are required; field 9, elevation, is optional.
    if (line.size() < 9) return -1;
    const int id = static_cast<int>(to_long(line[1]));
    // A repeated ENTER for a known id reuses its slot; otherwise the first free slot is used, and
    // a full table gives -1.
    int slot = find_player(players, id);
    for (int i = 0; slot < 0 && i < PlayersState::kSlots; ++i)
        if (!players.slots[i].active) slot = i;
    if (slot < 0) return -1;
    OtherPlayer& p = players.slots[slot];
    // Resets the slot, dropping old snapshots, bubble and smoothing state.
    p = OtherPlayer{};
    p.active = true;
    p.id = id;
    set_identity(p, line[2], line[3]);
    p.appearance = parse_appearance_code(line[4]).value_or(kDefaultAppearance);
    p.x = static_cast<float>(to_long(line[5])) / 100;
    p.z = static_cast<float>(to_long(line[6])) / 100;
    p.yaw = static_cast<float>(to_long(line[7])) / 100;
    p.flags = static_cast<uint32_t>(to_long(line[8]));
    p.elevation = line.size() > 9 ? static_cast<float>(to_long(line[9])) / 50 : 0;
    const ServerClock& clock = players.clock;
    // Before the first S batch the bare local clock stamps the snapshot; as the only snapshot it
    // is returned directly by `interpolation_target`.
    const double stamp = clock.synced ? render_time(clock) : clock.local;
    append_snapshot(p, Snapshot{stamp, p.x, p.z, p.yaw, p.elevation, p.flags});
    return slot;
}

void player_leave(PlayersState& players, int id) {
    const int slot = find_player(players, id);
    if (slot >= 0) players.slots[slot].active = false;
}

int player_rename(PlayersState& players, const dgc::Line& line, bool& appearance_changed) {
    appearance_changed = false;
    const int slot = find_player(players, static_cast<int>(to_long(line[1])));
    if (slot < 0 || line.size() < 5) return -1;
    OtherPlayer& p = players.slots[slot];
    set_identity(p, line[2], line[3]);
    // An invalid code keeps the old appearance while the name still updates.
    if (const auto look = parse_appearance_code(line[4])) {
        p.appearance = *look;
        appearance_changed = true;
    }
    return slot;
}

void clock_sample(ServerClock& clock, double server_time) {
    // `offset` follows the smallest local-minus-server gap seen: it drops at once but rises only
    // 1% per sample, so 5.0 with a sample of 5.2 becomes 5.002.
    const double e = clock.local - server_time;
    if (!clock.synced || e < clock.offset) {
        clock.offset = e;
        clock.synced = true;
    } else {
        clock.offset += (e - clock.offset) * 0.01;
    }
    const double d = e - clock.offset;
    // Jitter jumps to a new peak and otherwise decays by 0.5% per sample toward the current
    // deviation.
    clock.jitter = d > clock.jitter ? d : clock.jitter * 0.995 + d * 0.005;
}

double render_time(const ServerClock& clock) {
    // Jitter 0 gives a 0.15 s delay, and jitter 0.1 gives 0.22 s; the result never goes past 1 s.
    const double delay = std::clamp(clock.jitter + 0.12, 0.15, 1.0);
    return clock.local - clock.offset - delay;
}

void append_snapshot(OtherPlayer& player, const Snapshot& snapshot) {
    // When full, the oldest snapshot is shifted out so the array stays oldest first.
    if (player.snapshot_count == OtherPlayer::kSnapshots) {
        std::copy(player.snapshots.begin() + 1, player.snapshots.end(), player.snapshots.begin());
        --player.snapshot_count;
    }
    Snapshot s = snapshot;
    if (player.snapshot_count > 0) {
        const double newest = player.snapshots[player.snapshot_count - 1].time;
        // Times are kept strictly increasing, so interpolation never divides by zero and its
        // search always ends.
        if (s.time <= newest) s.time = newest + 0.001;
    }
    player.snapshots[player.snapshot_count++] = s;
}

void positions_batch(PlayersState& players, const dgc::Line& line, int own_id) {
    // The batch time is in tenths of a second.
    const double t = static_cast<double>(to_long(line[1])) * 0.1;
    clock_sample(players.clock, t);
    for (size_t f = 2; f < line.size(); ++f) {
        long v[6] = {0, 0, 0, 0, 0, 0};
        // Each field is id, x, z, yaw, flags and an optional elevation; fewer than five numbers
        // and the field is skipped.
        if (read_integers(line[f], v, 6) < 5) continue;
        const int id = static_cast<int>(v[0]);
        if (id == own_id) continue;
        const int slot = find_player(players, id);
        // Positions for ids without a prior ENTER are dropped.
        if (slot < 0) continue;
        append_snapshot(players.slots[slot],
                        Snapshot{t, static_cast<float>(v[1]) / 100, static_cast<float>(v[2]) / 100,
                                 static_cast<float>(v[3]) / 100, static_cast<float>(v[5]) / 50,
                                 static_cast<uint32_t>(v[4])});
    }
}

// Needs at least one snapshot; `update_players` checks this before calling.
Snapshot interpolation_target(const OtherPlayer& player, double render_time) {
    const int n = player.snapshot_count;
    const auto& s = player.snapshots;
    // Before the oldest snapshot the figure holds the oldest one.
    if (n == 1 || s[0].time >= render_time) return s[0];
    const Snapshot& newest = s[n - 1];
    if (render_time >= newest.time) {
        Snapshot target = newest;
        const Snapshot& before = s[n - 2];
        const double gap = newest.time - before.time;
        // Extrapolation uses the last step's velocity only when that step was 0.02–0.6 s long.
        // With gap 0.1 and 0.05 s past the newest snapshot, ahead is 0.5, so the figure moves half
        // a step further. Yaw, elevation and flags are held, not extrapolated.
        if (gap >= 0.02 && gap <= 0.6) {
            const auto ahead = static_cast<float>(std::min(render_time - newest.time, kExtrapolateMax) / gap);
            target.x += (newest.x - before.x) * ahead;
            target.z += (newest.z - before.z) * ahead;
        }
        return target;
    }
    // The search stops because the newest time is past `render_time` in this branch.
    int i = 1;
    while (s[i].time < render_time) ++i;
    const Snapshot &a = s[i - 1], &b = s[i];
    // f lies in [0, 1); flags are taken from the later snapshot.
    const auto f = static_cast<float>((render_time - a.time) / (b.time - a.time));
    return Snapshot{render_time,
                    a.x + (b.x - a.x) * f,
                    a.z + (b.z - a.z) * f,
                    lerp_angle(a.yaw, b.yaw, f),
                    a.elevation + (b.elevation - a.elevation) * f,
                    b.flags};
}

void follow_target(OtherPlayer& p, const Snapshot& target, float dt) {
    const float real = std::hypot(target.x - p.x, target.z - p.z);
    // A jump beyond the snap distance counts as no movement, so it does not drive the walk
    // animation.
    const float dist = real > kSnapDistance ? 0 : real;
    // A speed of 1.5 units/s gives full walk blend; with dt 0 the blend is left as it is.
    const float speed = dt > 0 ? std::clamp(dist / dt / 1.5f, 0.0f, 1.0f) : p.walk_blend;
    p.walk_blend += (speed - p.walk_blend) * std::min(1.0f, 8 * dt);
    // One walk cycle per 1.35 units covered.
    p.walk_phase += 2 * kPi * dist / 1.35f;
    // At 60 fps the figure closes a quarter of the remaining gap each frame (15 × 1/60); beyond
    // the snap distance it lands on the target.
    const float move = real > kSnapDistance ? 1 : std::min(1.0f, 15 * dt);
    p.x += (target.x - p.x) * move;
    p.z += (target.z - p.z) * move;
    p.yaw = wrap_angle(lerp_angle(p.yaw, target.yaw, std::min(1.0f, 12 * dt)));
    p.elevation = target.elevation;
    p.flags = target.flags;
    // The bubble timer only counts down while positive and may end slightly below zero.
    if (p.bubble_time > 0) p.bubble_time -= dt;
}

void figure_world_position(const PlayersState& players, const OtherPlayer& player, float& wx, float& wy,
                           float& wz) {
    // `mapping` is set by a scene and cleared by `clear_players`.
    if (players.mapping) {
        players.mapping(player.x, player.z, wx, wy, wz);
        return;
    }
    wx = player.x;
    wy = 0;
    wz = player.z;
}

// Works in reported coordinates using the drawn position, without the scene's mapping.
bool player_near(const PlayersState& players, float x, float z, float radius) {
    for (const OtherPlayer& p : players.slots)
        if (p.active && p.snapshot_count > 0 && (p.flags & kFlagHidden) == 0 &&
            std::hypot(p.x - x, p.z - z) <= radius)
            return true;
    return false;
}

int players_nearby(const PlayersState& players, float px, float py, float pz, float radius,
                   std::span<NearbyPlayer> out) {
    size_t n = 0;
    for (const OtherPlayer& p : players.slots) {
        // Stops once `out` is full; later slots are not considered.
        if (n >= out.size()) break;
        if (!p.active || p.snapshot_count == 0 || (p.flags & kFlagHidden)) continue;
        float wx = 0, wy = 0, wz = 0;
        figure_world_position(players, p, wx, wy, wz);
        // The horizontal test includes the radius; the vertical one excludes sqrt(6).
        if (std::hypot(wx - px, wz - pz) > radius || std::fabs(wy - py) >= std::sqrt(6.0f)) continue;
        // The view points into the slot's own string, so it is valid only until that slot's name
        // changes.
        out[n++] = NearbyPlayer{p.id, p.name.empty() ? std::string_view("Гость") : std::string_view(p.name)};
    }
    return static_cast<int>(n);
}

PositionReport make_position_report(float x, float z, float yaw, uint32_t flags, float elevation) {
    // x, z and yaw are truncated toward zero; elevation is rounded and clamped to 0..2000, which
    // is 0..40 units.
    return PositionReport{static_cast<long>(x * 100), static_cast<long>(z * 100),
                          static_cast<long>(wrap_angle(yaw) * 100), flags,
                          std::clamp(std::lround(elevation * 50), 0L, 2000L)};
}

bool position_report_due(PositionSender& sender, const PositionReport& report, float dt, size_t queued) {
    sender.since_check += dt;
    sender.since_sent += dt;
    // Checks run at most every 0.1 s and are skipped while more than 512 bytes are queued; the
    // timers keep counting meanwhile.
    if (sender.since_check < 0.1f || queued > 512) return false;
    sender.since_check = 0;
    const PositionReport& last = sender.last;
    // A yaw change of up to 2 hundredths counts as no change.
    const bool same = report.x == last.x && report.z == last.z && report.flags == last.flags &&
                      report.elevation == last.elevation && std::labs(report.yaw - last.yaw) <= 2;
    // An unchanged report still goes out once 1 s has passed since the last send.
    if (same && sender.since_sent < 1) return false;
    sender.last = report;
    sender.since_sent = 0;
    // The sequence counts sent reports; `send_position` reads it after this increment.
    ++sender.sequence;
    return true;
}

// [Game]

namespace {

bool in_passport_scene(SceneId scene) {
    return scene == ScenePassportWindow || scene == SceneArrivalForm || scene == ScenePassportLogin ||
           scene == ScenePassportStamp;
}

// The place's reported position; false where no presence room asks for one.
bool scene_position(const GameState& game, PositionReport& report) {
    const SceneId scene = game.world.scene;
    const int room = game.world.presence_room;
    // Only presence rooms 1 and 3, and only in the airport or a passport scene, produce a report.
    if ((room != 1 && room != 3) || (scene != SceneAirport && !in_passport_scene(scene))) return false;
    const PlayerPose& pose = game.airport.player;
    uint32_t flags = 0;
    const WalkKeys keys = read_walk_keys(game.input);
    // Walking is flagged only when movement keys are held and the chat input is closed; typing is
    // flagged whenever it is open. Elevation is always 0.
    if ((keys.forward != 0 || keys.side != 0) && !chat_input_open(game))
        flags |= keys.run ? kFlagWalking | kFlagRunning : kFlagWalking;
    if (chat_input_open(game)) flags |= kFlagTyping;
    if (in_passport_scene(scene)) flags |= kFlagPassport;
    report = make_position_report(pose.x, pose.z, pose.yaw, flags, 0);
    return true;
}

void send_position(GameState& game, float dt) {
    if (link_state(game) != LinkConnected) return;
    PositionReport report;
    if (!scene_position(game, report)) return;
    PositionSender& sender = game.players.sender;
    if (!position_report_due(sender, report, dt, queued_bytes(game))) return;
    const std::string x = std::to_string(report.x), z = std::to_string(report.z),
                      yaw = std::to_string(report.yaw), flags = std::to_string(report.flags),
                      seq = std::to_string(sender.sequence), elevation = std::to_string(report.elevation);
    // Field order: MV, x, z, yaw, flags, sequence, elevation.
    send_message(game, {"MV", x, z, yaw, flags, seq, elevation});
}

void update_players(PlayersState& players, float dt) {
    // The local clock advances before the render time is taken, so all figures share this frame's
    // time.
    players.clock.local += dt;
    const double now = render_time(players.clock);
    for (OtherPlayer& p : players.slots)
        if (p.active && p.snapshot_count > 0) follow_target(p, interpolation_target(p, now), dt);
}

} // namespace

void players_service(GameState& game, float dt) {
    // The table is updated before the own report is built.
    update_players(game.players, dt);
    send_position(game, dt);
}

void on_positions(GameState& game, const dgc::Line& line) {
    // The own id is passed so the server's echo of this player is skipped.
    positions_batch(game.players, line, game.link.own_id);
}

void on_player_enter(GameState& game, const dgc::Line& line) {
    const int slot = player_enter(game.players, line);
    if (slot < 0) return;
    OtherPlayer& p = game.players.slots[slot];
    // The face texture is set here because `player_enter` leaves it to the caller.
    p.texture = player_face_texture(game, p.appearance);
}

void on_player_leave(GameState& game, const dgc::Line& line) {
    player_leave(game.players, static_cast<int>(to_long(line[1])));
}

void on_player_name(GameState& game, const dgc::Line& line) {
    bool appearance_changed = false;
    const int slot = player_rename(game.players, line, appearance_changed);
    // The texture is rebuilt only when a valid appearance code arrived.
    if (slot < 0 || !appearance_changed) return;
    OtherPlayer& p = game.players.slots[slot];
    p.texture = player_face_texture(game, p.appearance);
}

void clear_players(GameState& game) {
    PlayersState& players = game.players;
    for (OtherPlayer& p : players.slots) p.active = false;
    // Clears the scene's hooks, so positions fall back to (x, 0, z) until a scene sets them again.
    players.mapping = nullptr;
    players.visibility = nullptr;
}

long position_sequence(const GameState& game) {
    // The sequence number of the last sent MV.
    return static_cast<long>(game.players.sender.sequence);
}

void request_position_update(GameState& game) {
    // A `last.x` of `kForceX` makes the next report differ, so it is sent at the next 0.1 s check;
    // `PositionSender` starts with the same value, so the first report is sent too.
    game.players.sender.last.x = PositionSender::kForceX;
}
