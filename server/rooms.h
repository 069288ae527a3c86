// The rooms a client can join and what a JOIN asks for; the airport hall's walkable floor.
#pragma once

#include "common/dgc.h"

#include <string>

enum class RoomKind { Airport, Home, Stair, Yard, Street, School, SchoolYard, Flat };

struct RoomRequest {
    RoomKind kind = RoomKind::Airport;
    std::string name; // as in JOIN and JOINED: airport, home, stair, ...
    std::string key;  // one room per key; a home's key is made per player
    int x = 0;        // the starting position the JOIN reports (hundredths of metres)
    int z = 0;
    int house = 0;
    int number = 0; // stairwell: entrance; flat: flat number
};

enum class JoinCheck { Ok, UnknownRoom, BadArguments };

// Reads a JOIN line. Who may enter is decided by the caller.
JoinCheck parse_join(const dgc::Line& line, RoomRequest& request);

// Where a new arrival stands in the airport hall (hundredths of metres).
constexpr int kAirportSpawnX = 0;
constexpr int kAirportSpawnZ = 1840;
// Top speed on foot (running) in the hall, metres per second.
constexpr double kAirportTopSpeed = 4.2;

// Whether a player can stand at (x, z) metres in the arrival hall: inside the walls and on the
// arrival side of the passport booth and its glass partition.
bool airport_walkable(double x, double z);
