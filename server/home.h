// Every logged-in account's home: the needs simulated on the game clock, home actions (HACT)
// checked and applied, the home state (HOME) and events (HEV) sent, everything kept in storage.
#pragma once

#include "home_economy.h"
#include "home_state.h"
#include "players.h"
#include "storage.h"
#include "world_clock.h"

#include "common/dgc.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// [rules] Plain functions over a HomeState, testable without a server.

int64_t day_of(double game_seconds);
double hour_of(double game_seconds);

// A new account's home at `game_seconds`.
HomeState first_day_home(const HomeEconomy& economy, double game_seconds);
// Advances the needs by `hours` game hours of `kind`; true when Туалет ran out (the accident has
// then been applied).
bool advance_needs(HomeState& home, Activity kind, double hours);
// Where the player is: in his flat, in the district outside it, or neither (the airport, or before
// the first JOIN).
enum class Place { Home, Town, Elsewhere };
Place place_of(const Player* p);
bool in_home(const Player& p);
// What the needs follow: what the client reports only at home (and the television only while it
// is on); a sleeper sleeps on, at home or away from the game, but not while walking the district.
Activity effective_activity(const HomeState& home, Place place);
// Advances the needs from `simulated_at` to `game_seconds`; true when an accident happened.
bool advance_to(HomeState& home, Activity kind, double game_seconds);
// Back after a time away: the needs stood still, except that a sleeper slept on.
void resume_home(HomeState& home, const HomeEconomy& economy, double game_seconds);
// Vigour lost for going to bed at `bedtime_hour`.
int late_sleep_penalty(const LateSleepRule& rule, double bedtime_hour);
// The mother's daily restock, once the restock hour of a day has come: the fridge is topped up.
// True when it happened.
bool restock_if_due(HomeState& home, const HomeEconomy& economy, double game_seconds);

// What the client is told: the HOME line's fields.
std::vector<std::string> home_fields(const HomeState& home, double game_seconds);

struct HactContext {
    double game_seconds = 0;
    bool at_home = false;            // the player is in his flat
    bool girl = false;               // for the texts that say "голодна"
    double since_timed_action = 1e9; // real seconds since the last accepted timed action
};

struct HactResult {
    std::string refusal;                          // the ERR code; empty when accepted
    std::string text;                             // the refusal's text
    std::vector<std::vector<std::string>> events; // HEV lines, without the name
    bool answer_home = false;                     // a fresh HOME follows
    bool changed = false;                         // the state changed
    bool timed = false;                           // a timed action was accepted
};

// Checks and applies one home action: `action` with its arguments as the client sent them.
HactResult apply_hact(HomeState& home, std::string_view action, std::span<const std::string_view> args,
                      const HactContext& context, const HomeEconomy& economy);

// [sessions] The homes of the connected accounts, on the event loop.
class Homes {
  public:
    Homes(Players& players, Storage& storage, const GameClock& clock, const HomeEconomy& economy)
        : players_(players), storage_(storage), clock_(clock), economy_(economy) {}

    // Loads the account's home for this client (the first-day one when it has none) and applies
    // the sleep of the time away. False when storage failed.
    bool log_in(Player& p, const Account& account);
    // Saves and forgets the client's home (log-out, another account, disconnection).
    void log_out(Player& p);
    // After every JOIN: the whole HOME when the player is now at home.
    void joined(Player& p);
    void hact(Player& p, const dgc::Line& line);
    // Once a second: needs, accidents, restocks, the story's timed events, the HOME every minute at
    // home, periodic saves.
    void tick();
    void save_all();
    // The client's Internet cards; null without a home (a guest).
    CardBalances* cards(const Player& p);
    // The client's home as it stands; null without a home (a guest).
    const HomeState* state(const Player& p) const;
    // Saves the client's home, then sends it a fresh HOME when at home. False when storage failed.
    bool commit(Player& p);

  private:
    struct Session {
        int64_t account = 0;
        bool girl = false;
        HomeState state;
        std::optional<TimePoint> last_timed;
        TimePoint last_saved{};
        TimePoint last_home{};
    };

    void refuse(Player& p, std::string_view code, std::string_view text);
    void simulate(Player& p, Session& s);
    bool save(Session& s);
    void send_home(Player& p, Session& s);
    void send_fields(Player& p, std::string_view name, const std::vector<std::string>& fields);

    Players& players_;
    Storage& storage_;
    const GameClock& clock_;
    HomeEconomy economy_;
    std::unordered_map<ClientId, Session> sessions_;
    std::string line_;
};
