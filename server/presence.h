// Rooms and who is in them: JOIN, the ENTER/LEAVE/NAME announcements, positions (MV in, S batches
// out), activity (ACT) and the roster (WHO).
#pragma once

#include "players.h"
#include "rooms.h"

#include "common/dgc.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Room {
    std::string key;
    std::string name;
    RoomKind kind = RoomKind::Airport;
    std::vector<Player*> members;   // in order of arrival
    std::vector<Player*> moved;     // poses changed since the last batch
    bool refill = false;            // someone sees fewer others than he could
    bool moved_since_sight = false; // who sees whom may have changed since it was last worked out
};

class Presence {
  public:
    // A client is told of at most this many others in its room (the game keeps 64 slots).
    static constexpr size_t kMaxShown = 63;
    // Players in one S line: the name, the time and 46 fill the game's 48 fields.
    static constexpr size_t kBatchEntries = 46;
    static constexpr size_t kRosterEntries = 46;

    explicit Presence(Players& players) : players_(players) {}

    void join(Player& p, const dgc::Line& line, TimePoint now);
    // Takes the player out of his room (refused JOIN, disconnection).
    void leave(Player& p);
    void move(Player& p, const dgc::Line& line, TimePoint now);
    void act(Player& p, const dgc::Line& line);
    // Whether the player's identity may be in his room: a guest only in the airport, a citizen only
    // in his own home.
    bool may_stay(const Player& p) const;
    // The player's name or looks changed: NAME to everyone who sees him.
    void identity_changed(Player& p);

    // Every 100 ms: one position batch per room where someone moved; once a second, who sees whom
    // in crowded rooms. `tick` counts tenths of a second since the start and is the batches' time.
    void tick(uint64_t tick);

    void send_roster(Player& p);
    void roster_changed() { roster_dirty_ = true; }
    // Sends everyone the roster when it changed, at most every 2 seconds.
    void tick_roster(TimePoint now);

    const Room* room(const std::string& key) const;

  private:
    Room& room_for(const RoomRequest& request);
    void send_joined(Player& p);
    void announce(Player& to, const Player& who);
    void show(Player& viewer, Player& other); // adds `other` to the viewer's sight with ENTER
    void mark_moved(Player& p);
    void send_batches(Room& room, uint64_t tick);
    void recompute_sight(Room& room);
    std::string place_of(const Player& p) const;
    std::vector<Player*> arrival_order();
    std::string roster_line(const std::string& place, const std::vector<Player*>& order) const;

    Players& players_;
    std::unordered_map<std::string, std::unique_ptr<Room>> rooms_;
    bool roster_dirty_ = false;
    TimePoint last_roster_{};
    std::string scratch_;
};
