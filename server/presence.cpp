/*
 * Keeps the rooms and who is in them, and tells each client what it needs to know about the
 * others. A room is created by its first join and erased when its last member leaves. Each player
 * sees at most kMaxShown others, held in a visible list sorted by id, and every LEAVE, NAME and
 * batch goes only to those who see the player. Accepted moves are queued in the room's moved list
 * and written by tick as "S" batch lines. tick also recomputes who sees whom on every tenth call,
 * and tick_roster sends WHO lines when the roster has changed, at most once every 2 seconds.
 */
#include "presence.h"
#include "common/text.h"

#include "log.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The one ordering for every visible list; sees and std::set_difference rely on it.
bool by_id(const Player* a, const Player* b) {
    return a->id < b->id;
}

// Does not check for duplicates: callers pass only a player not already in the set.
void insert_sorted(std::vector<Player*>& set, Player* p) {
    set.insert(std::lower_bound(set.begin(), set.end(), p, by_id), p);
}

// Does nothing when the player is not in the set.
void erase_sorted(std::vector<Player*>& set, Player* p) {
    const auto it = std::lower_bound(set.begin(), set.end(), p, by_id);
    if (it != set.end() && *it == p) set.erase(it);
}

std::string num(int64_t v) {
    return std::to_string(v);
}

const char* kind_of(const Player& p) {
    return p.user ? "user" : "guest";
}

// Squared, because it is only ever compared. For example, (0,0) and (300,400) give 250000.
double distance2(const Pose& a, const Pose& b) {
    const double dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// Flags the game defines (walking, running, typing, at the window, poses, hidden).
constexpr uint32_t kKnownFlags = 0x7FF;
constexpr int kYawLimit = 315; // pi in hundredths
constexpr int kElevationLimit = 2000;
constexpr int kCoordinateLimit = 100000;
constexpr double kCorrectionGap = 1.0; // seconds between corrections sent to one client
// The game moves its player beyond walking reach now and then (the rescue key, scripted tours); one
// such jump to a walkable spot is taken every few seconds, a faster series is corrected.
constexpr double kRelocationGap = 2.0;

} // namespace

// Returns null when nobody is in a room with that key.
const Room* Presence::room(const std::string& key) const {
    const auto it = rooms_.find(key);
    return it == rooms_.end() ? nullptr : it->second.get();
}

// A room takes its name and kind from the first request; later joins with the same key do not
// change them.
Room& Presence::room_for(const RoomRequest& r) {
    auto& slot = rooms_[r.key];
    if (!slot) {
        slot = std::make_unique<Room>();
        slot->key = r.key;
        slot->name = r.name;
        slot->kind = r.kind;
    }
    return *slot;
}

void Presence::join(Player& p, const dgc::Line& line, TimePoint now) {
    RoomRequest r;
    const JoinCheck check = parse_join(line, r);
    const char* refusal = nullptr;
    const char* text = "";
    // Every refusal first takes the player out of the current room, so after an ERR the player is
    // in no room.
    if (check == JoinCheck::UnknownRoom) {
        refusal = "room";
    } else if (check == JoinCheck::BadArguments) {
        refusal = "args";
    } else if (!p.user && r.kind != RoomKind::Airport) {
        refusal = "guest";
        text = "Сначала пройдите паспортный контроль.";
    } else if (r.kind == RoomKind::Flat) {
        // Visits are granted by the doorbell; without a grant nobody enters another flat.
        refusal = "visit";
        text = "Вас не приглашали в эту квартиру.";
    }
    if (refusal) {
        leave(p);
        players_.send(p, {"ERR", "JOIN", refusal, text});
        return;
    }
    // Each account has its own home whatever key was asked for; account 42 gets "home:42".
    if (r.kind == RoomKind::Home) r.key = "home:" + num(p.account);

    // A JOIN to the room the player is already in keeps the membership. At the airport it also
    // keeps the pose; elsewhere the pose is reset to the entry point.
    const bool same_room = p.room && p.room->key == r.key;
    if (!same_room) leave(p);
    if (r.kind != RoomKind::Airport || !same_room) p.pose = Pose{r.x, r.z, 0, 0, 0};
    p.moved_since_join = false;
    // With moved_since_join false, the first move after a join is taken as walking wherever it
    // lands.
    p.last_move = now;

    if (same_room) {
        // The client emptied its table on sending JOIN: tell it again who is here.
        send_joined(p);
        for (Player* other : p.visible) announce(p, *other);
        // Queues the pose so that the others who see the player get it in the next batch.
        mark_moved(p);
        return;
    }

    Room& room = room_for(r);
    p.room = &room;
    room.members.push_back(&p);
    std::vector<Player*> others;
    for (Player* o : room.members)
        if (o != &p) others.push_back(o);
    // Only the kMaxShown nearest to the new pose are chosen. nth_element picks them without
    // sorting, and the sort by id then sends the ENTER lines in id order.
    if (others.size() > kMaxShown) {
        std::nth_element(others.begin(), others.begin() + kMaxShown, others.end(), [&](Player* a, Player* b) {
            return distance2(a->pose, p.pose) < distance2(b->pose, p.pose);
        });
        others.resize(kMaxShown);
    }
    std::sort(others.begin(), others.end(), by_id);
    // Sent before show adds anyone, so on a new join the visible count in JOINED is zero.
    send_joined(p);
    for (Player* o : others) show(p, *o);
    for (Player* o : room.members) {
        if (o == &p) continue;
        if (o->visible.size() < kMaxShown) {
            show(*o, p);
        } else {
            // This member already shows the maximum, so the newcomer waits for the next sight
            // pass.
            room.refill = true;
        }
    }
    roster_changed();
    LOG_DEBUG("client %u joined %s", p.id, room.key.c_str());
}

void Presence::send_joined(Player& p) {
    const Room& room = *p.room;
    players_.send(p, {"JOINED", room.name, room.key, num(p.pose.x), num(p.pose.z), num(room.members.size()),
                      num(p.visible.size()), num(p.id)});
}

// Sends only; the caller keeps visible up to date.
void Presence::announce(Player& to, const Player& who) {
    const Pose& s = who.pose;
    players_.send(to, {"ENTER", num(who.id), kind_of(who), who.nick, who.appearance, num(s.x), num(s.z),
                       num(s.yaw), num(s.flags), num(s.elevation)});
}

void Presence::show(Player& viewer, Player& other) {
    insert_sorted(viewer.visible, &other);
    announce(viewer, other);
}

// LEAVE goes only to members who were shown the player. The player is also taken off the moved
// list, so no batch refers to someone who is gone.
void Presence::leave(Player& p) {
    Room* room = p.room;
    if (!room) return;
    const std::string leave_line = dgc::encode_line({"LEAVE", num(p.id)}, dgc::kServerLimits);
    for (Player* o : room->members) {
        if (o == &p || !o->sees(&p)) continue;
        erase_sorted(o->visible, &p);
        players_.send_encoded(*o, leave_line);
    }
    std::erase(room->members, &p);
    std::erase(room->moved, &p);
    // The room is still crowded, so a freed place can go to someone who was hidden until now.
    if (room->members.size() >= kMaxShown) room->refill = true;
    p.visible.clear();
    p.queued_move = false;
    p.room = nullptr;
    roster_changed();
    if (room->members.empty()) {
        const std::string key = room->key; // the room (and its key) goes with the erase
        rooms_.erase(key);
    }
}

// A player is queued at most once per batch, however often the pose changes in between.
void Presence::mark_moved(Player& p) {
    if (p.queued_move || !p.room) return;
    p.queued_move = true;
    p.room->moved.push_back(&p);
    p.room->moved_since_sight = true;
}

void Presence::move(Player& p, const dgc::Line& line, TimePoint now) {
    // A move is dropped without reply when the bucket is empty or a field does not parse. Fields 1
    // to 5 are read without a size check, so the line must have at least six.
    if (!p.room || !p.moves.take(now)) return;
    Pose pose;
    uint32_t seq = 0;
    if (!text::parse_number(line[1], pose.x, -kCoordinateLimit, kCoordinateLimit) ||
        !text::parse_number(line[2], pose.z, -kCoordinateLimit, kCoordinateLimit) ||
        !text::parse_number(line[3], pose.yaw, -1000, 1000) ||
        !text::parse_number(line[4], pose.flags, 0u, 0xFFFFFFFFu) ||
        !text::parse_number(line[5], seq, 0u, 0xFFFFFFFFu))
        return;
    if (line.size() > 6 && !text::parse_number(line[6], pose.elevation, -100000, 100000)) return;
    // Values within the parse range but beyond the limits are clamped, not refused: a yaw of 900
    // becomes 315 and a negative elevation becomes 0.
    pose.yaw = std::clamp(pose.yaw, -kYawLimit, kYawLimit);
    pose.flags &= kKnownFlags;
    pose.elevation = std::clamp(pose.elevation, 0, kElevationLimit);

    if (p.room->kind == RoomKind::Airport) {
        const double x = pose.x / 100.0, z = pose.z / 100.0;
        // Coordinates arrive in hundredths. dt is capped, so after a 5 s pause the reach is still
        // kAirportTopSpeed × 2 × 1.5 + 0.5.
        const double dt = std::clamp(seconds_between(p.last_move, now), 0.1, 2.0);
        const double reach = kAirportTopSpeed * dt * 1.5 + 0.5;
        const double dx = x - p.pose.x / 100.0, dz = z - p.pose.z / 100.0;
        const bool walked = !p.moved_since_join || std::sqrt(dx * dx + dz * dz) <= reach;
        const bool relocated = !walked && seconds_between(p.last_relocation, now) >= kRelocationGap;
        // A relocation counts only when it lands on a walkable spot, so a refused jump does not
        // start the gap again.
        if (relocated && airport_walkable(x, z)) p.last_relocation = now;
        if (!airport_walkable(x, z) || (!walked && !relocated)) {
            // A refused move changes neither the pose nor last_move. The client gets at most one
            // CORR per second, carrying the stored pose and the client's own seq; other refusals
            // go unanswered.
            if (seconds_between(p.last_correction, now) >= kCorrectionGap) {
                p.last_correction = now;
                players_.send(p, {"CORR", num(p.pose.x), num(p.pose.z), num(seq)});
            }
            return;
        }
    }
    p.last_move = now;
    p.moved_since_join = true;
    const Pose& old = p.pose;
    // A repeated identical pose updates the timestamps but adds no batch entry.
    const bool changed = pose.x != old.x || pose.z != old.z || pose.yaw != old.yaw ||
                         pose.flags != old.flags || pose.elevation != old.elevation;
    p.pose = pose;
    if (changed) mark_moved(p);
}

void Presence::act(Player& p, const dgc::Line& line) {
    // Any argument other than "pc" means the player has left the computer.
    const bool at_computer = line[1] == "pc";
    if (at_computer == p.at_computer) return;
    p.at_computer = at_computer;
    // place_of shows "pc" only at home, so the change matters to the roster only there.
    if (p.room && p.room->kind == RoomKind::Home) roster_changed();
}

// Anyone may stay at the airport, but guests may stay nowhere else. Users may stay in flats, and
// at home only in their own.
bool Presence::may_stay(const Player& p) const {
    if (!p.room || p.room->kind == RoomKind::Airport) return true;
    if (!p.user) return false;
    return p.room->kind != RoomKind::Home || p.room->key == "home:" + num(p.account);
}

void Presence::identity_changed(Player& p) {
    roster_changed();
    if (!p.room) return;
    const std::string line =
        dgc::encode_line({"NAME", num(p.id), kind_of(p), p.nick, p.appearance}, dgc::kServerLimits);
    for (Player* o : p.room->members)
        if (o != &p && o->sees(&p)) players_.send_encoded(*o, line);
}

void Presence::tick(uint64_t tick) {
    // For example, ticks 20 and 30 recompute sight and tick 25 does not. With kMaxShown + 1
    // members or fewer, everyone can already see all the others.
    const bool sight_pass = tick % 10 == 0;
    for (auto& [key, room] : rooms_) {
        if (!room->moved.empty()) send_batches(*room, tick);
        // In a crowded room who sees whom follows the nearest; nobody moving changes nothing.
        if (sight_pass && (room->refill || (room->members.size() > kMaxShown + 1 && room->moved_since_sight)))
            recompute_sight(*room);
    }
}

// batch_tick and batch_index tag each mover with this batch, so a member's visible list can find
// the entries without any lookup.
void Presence::send_batches(Room& room, uint64_t tick) {
    // Each moved player's entry is written once; every member then gets the entries of those he sees.
    std::vector<std::string> entries;
    entries.reserve(room.moved.size());
    for (Player* m : room.moved) {
        const Pose& s = m->pose;
        m->queued_move = false;
        m->batch_tick = tick;
        m->batch_index = static_cast<uint32_t>(entries.size());
        std::string e = num(m->id) + ' ' + num(s.x) + ' ' + num(s.z) + ' ' + num(s.yaw) + ' ' + num(s.flags);
        if (s.elevation) e += ' ' + num(s.elevation);
        entries.push_back(std::move(e));
    }
    room.moved.clear();

    const std::string head = "S\t" + num(tick);
    for (Player* member : room.members) {
        size_t in_line = 0;
        scratch_.clear();
        for (Player* seen : member->visible) {
            // Players who did not move in this tick are skipped. A mover never gets his own entry,
            // because no one is in his own visible list.
            if (seen->batch_tick != tick) continue;
            // A line holds at most kBatchEntries entries. Each further line starts again with the
            // "S" tick header, and all the lines go out in one send.
            if (in_line == kBatchEntries) {
                scratch_ += '\n';
                in_line = 0;
            }
            if (in_line == 0) scratch_ += head;
            scratch_ += '\t';
            scratch_ += entries[seen->batch_index];
            ++in_line;
        }
        // Members who see no mover get nothing.
        if (in_line == 0) continue;
        scratch_ += '\n';
        players_.send_encoded(*member, scratch_);
    }
}

void Presence::recompute_sight(Room& room) {
    room.refill = false;
    room.moved_since_sight = false;
    std::vector<std::pair<double, Player*>> candidates;
    std::vector<Player*> next;
    for (Player* viewer : room.members) {
        candidates.clear();
        for (Player* o : room.members) {
            if (o == viewer) continue;
            // Those already shown keep their place unless others are clearly nearer.
            const double d = distance2(viewer->pose, o->pose) * (viewer->sees(o) ? 0.64 : 1.0);
            candidates.emplace_back(d, o);
        }
        if (candidates.size() > kMaxShown) {
            // Pairs compare by distance first, so this keeps the kMaxShown lowest scores.
            std::nth_element(candidates.begin(), candidates.begin() + kMaxShown, candidates.end());
            candidates.resize(kMaxShown);
        }
        next.clear();
        for (const auto& c : candidates) next.push_back(c.second);
        std::sort(next.begin(), next.end(), by_id);
        if (next == viewer->visible) continue;

        // std::set_difference needs both lists in by_id order: before keeps the invariant, and
        // next was sorted just above.
        const std::vector<Player*> before = std::move(viewer->visible);
        viewer->visible = next;
        std::vector<Player*> changed;
        std::set_difference(before.begin(), before.end(), next.begin(), next.end(),
                            std::back_inserter(changed), by_id);
        for (Player* gone : changed) players_.send(*viewer, {"LEAVE", num(gone->id)});
        changed.clear();
        std::set_difference(next.begin(), next.end(), before.begin(), before.end(),
                            std::back_inserter(changed), by_id);
        // Only the differences are sent: LEAVE for those dropped and ENTER for those added.
        for (Player* came : changed) announce(*viewer, *came);
    }
}

std::string Presence::place_of(const Player& p) const {
    // A player with no room is listed at the airport.
    if (!p.room) return "airport";
    if (p.room->kind == RoomKind::Home && p.at_computer) return "pc";
    return p.room->name;
}

std::string Presence::roster_line(const std::string& place, const std::vector<Player*>& order) const {
    // The own place first, then everyone else, each in order of arrival.
    std::vector<std::string_view> fields;
    std::vector<std::string> entries;
    entries.reserve(kRosterEntries);
    for (int pass = 0; pass < 2; ++pass) {
        for (const Player* p : order) {
            if (entries.size() == kRosterEntries) break;
            const std::string where = place_of(*p);
            // Pass 0 keeps only those at the given place, and pass 1 keeps everyone else.
            if ((where == place) != (pass == 0)) continue;
            entries.push_back(num(p->id) + "|" + (p->nick.empty() ? std::string("Гость") : p->nick) + "|" +
                              where);
        }
    }
    // The total counts every entered player, even those cut from the list.
    const std::string total = num(players_.entered_count());
    fields.push_back("WHO");
    fields.push_back(total);
    for (const auto& e : entries) fields.push_back(e);
    std::string line;
    dgc::append_line(line, fields, dgc::kServerLimits);
    return line;
}

std::vector<Player*> Presence::arrival_order() {
    // entry_order comes from set_entered, so the order is arrival time, not connection id.
    std::vector<Player*> order;
    players_.each([&](Player& o) {
        if (o.entered) order.push_back(&o);
    });
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->entry_order < b->entry_order; });
    return order;
}

void Presence::send_roster(Player& p) {
    players_.send_encoded(p, roster_line(place_of(p), arrival_order()));
}

void Presence::tick_roster(TimePoint now) {
    // Runs only when roster_dirty_ is set and 2 seconds have passed since the last send.
    if (!roster_dirty_ || seconds_between(last_roster_, now) < 2.0) return;
    roster_dirty_ = false;
    last_roster_ = now;
    const std::vector<Player*> order = arrival_order();
    std::unordered_map<std::string, std::string> by_place;
    for (Player* p : order) {
        const std::string place = place_of(*p);
        auto it = by_place.find(place);
        // Each place's line is built once and shared: three players at the airport and one at "pc"
        // need two lines.
        if (it == by_place.end()) it = by_place.emplace(place, roster_line(place, order)).first;
        players_.send_encoded(*p, it->second);
    }
}
