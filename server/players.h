// Everyone connected: one Player per connection, from accept to close.
#pragma once

#include "clock.h"
#include "rate_limit.h"
#include "transport.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct Room;

// A position as the client reports it: x, z, yaw in hundredths, elevation in fiftieths.
struct Pose {
    int x = 0;
    int z = 0;
    int yaw = 0;
    uint32_t flags = 0;
    int elevation = 0;
};

struct Player {
    Player(ClientId id, std::string address, std::string address_key, TimePoint now);

    ClientId id;
    std::string address;
    std::string address_key; // what per-address limits count by
    TimePoint connected;
    TimePoint last_received;
    TimePoint last_sent;

    // Greeting and identity.
    bool hello = false;
    bool entered = false; // answered OK USER or OK GUEST
    uint64_t entry_order = 0;
    bool user = false;
    int64_t account = 0;
    std::string nick; // empty for a guest
    std::string appearance = "1.0.0.0.0.0";
    bool auth_pending = false;
    bool history_sent = false;
    bool crash_stored = false;

    // Presence.
    Room* room = nullptr;
    Pose pose;
    bool moved_since_join = false;
    TimePoint last_move{};
    TimePoint last_correction{};
    TimePoint last_relocation{}; // the last accepted jump beyond walking reach
    bool queued_move = false;    // waits in its room's list for the next position batch
    uint64_t batch_tick = 0;     // the batch that carries the pose, and its place in it
    uint32_t batch_index = 0;
    std::vector<Player*> visible; // others this client has been told of, sorted by id
    bool at_computer = false;

    TokenBucket lines;
    TokenBucket moves;
    TokenBucket chat;
    struct Said {
        std::string text;
        TimePoint when;
    };
    std::vector<Said> recent_chat;

    // The web: the numbers of the last requests answered, so that a re-sent one is answered once.
    std::array<uint64_t, 8> web_requests{};
    size_t web_answered = 0;    // requests ever answered; the newest is at (web_answered - 1) % 8
    std::string web_form_token; // put into the forms of the server's pages; made when first needed
    TokenBucket web_pictures;   // pieces of pictures and FTP downloads that may be sent

    bool sees(const Player* other) const;
};

class Players {
  public:
    explicit Players(Transport& transport) : transport_(transport) {}

    Player& add(ClientId id, std::string address, std::string address_key, TimePoint now);
    // Forgets the player; the caller has already taken it out of every room.
    void remove(ClientId id);
    Player* find(ClientId id);
    size_t entered_count() const { return entered_; }
    void set_entered(Player& p);

    void send(Player& p, std::initializer_list<std::string_view> fields);
    void send_encoded(Player& p, std::string_view line);
    // One line to everyone who has entered.
    void broadcast(std::initializer_list<std::string_view> fields);
    void close(Player& p) { transport_.close(p.id); }

    template <typename F>
    void each(F f) {
        for (auto& [id, p] : players_) f(*p);
    }

    // The time of the event being handled, set by the server before each one.
    void set_now(TimePoint now) { now_ = now; }
    TimePoint now() const { return now_; }

  private:
    Transport& transport_;
    std::unordered_map<ClientId, std::unique_ptr<Player>> players_;
    size_t entered_ = 0;
    uint64_t next_entry_ = 1;
    TimePoint now_{};
    std::string scratch_;
};
