/*
 * Turns a JOIN line into a RoomRequest and decides whether a point lies on the airport hall's
 * floor. The room name picks which fields are read: airport and home take none, stair a position
 * plus house and entrance, flat a house and flat number, and the outdoor rooms a position only;
 * any other name is UnknownRoom.
 */
#include "rooms.h"

#include <charconv>
#include <cmath>

namespace {

// The whole text must be the number, so "12a" or an empty field fails, as does any value outside
// [low, high].
bool parse_int(std::string_view text, int& value, int low, int high) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// Reported coordinates stay within a kilometre.
constexpr int kCoordinateLimit = 100000;

bool parse_position(const dgc::Line& line, RoomRequest& r) {
    return parse_int(line[2], r.x, -kCoordinateLimit, kCoordinateLimit) &&
           parse_int(line[3], r.z, -kCoordinateLimit, kCoordinateLimit);
}

} // namespace

JoinCheck parse_join(const dgc::Line& line, RoomRequest& r) {
    const std::string_view name = line[1];
    // Cleared first so nothing from an earlier request carries over; the name is kept even when
    // the room is unknown.
    r = RoomRequest{};
    r.name = std::string(name);
    if (name == "airport") {
        r.kind = RoomKind::Airport;
        r.key = "airport";
        r.x = kAirportSpawnX;
        r.z = kAirportSpawnZ;
        return JoinCheck::Ok;
    }
    if (name == "home") {
        r.kind = RoomKind::Home;
        // The key stays empty here; the caller makes a home's key per player.
        return JoinCheck::Ok;
    }
    if (name == "stair") {
        r.kind = RoomKind::Stair;
        if (!parse_position(line, r) || !parse_int(line[4], r.house, 1, 999) ||
            !parse_int(line[5], r.number, 1, 99))
            return JoinCheck::BadArguments;
        // House 12, entrance 3 gives the key "stair:12:3".
        r.key = "stair:" + std::to_string(r.house) + ":" + std::to_string(r.number);
        return JoinCheck::Ok;
    }
    if (name == "flat") {
        r.kind = RoomKind::Flat;
        if (!parse_int(line[2], r.house, 1, 999) || !parse_int(line[3], r.number, 1, 9999))
            return JoinCheck::BadArguments;
        r.key = "flat:" + std::to_string(r.house) + ":" + std::to_string(r.number);
        return JoinCheck::Ok;
    }
    static const struct {
        const char* name;
        RoomKind kind;
    } outdoors[] = {{"yard", RoomKind::Yard},
                    {"street", RoomKind::Street},
                    {"school", RoomKind::School},
                    {"syard", RoomKind::SchoolYard}};
    for (const auto& o : outdoors) {
        if (name != o.name) continue;
        r.kind = o.kind;
        // Each outdoor room has a single key shared by all who join it.
        r.key = o.name;
        return parse_position(line, r) ? JoinCheck::Ok : JoinCheck::BadArguments;
    }
    return JoinCheck::UnknownRoom;
}

// Takes metres, not the hundredths of RoomRequest. With the slack, |x| must stay within 9.78 and z
// at most 19.78; the partition refuses z below -5.2 and the booth refuses |x| below 2.05 with z
// below -4.1, so (2.0, -4.5) is blocked while (2.1, -4.5) is not.
bool airport_walkable(double x, double z) {
    // The hall's walls less the walking radius, the partition along z = -5.5 and the booth in its
    // middle, each grown by the walking radius; 8 cm of slack for rounding on the client.
    constexpr double kSlack = 0.08;
    if (std::fabs(x) > 9.7 + kSlack || z > 19.7 + kSlack || z < -11.7 - kSlack) return false;
    if (z < -5.4 + 0.28 - kSlack) return false; // the partition and beyond
    if (std::fabs(x) < 1.85 + 0.28 - kSlack && z < -4.3 + 0.28 - kSlack) return false; // the booth
    return true;
}
