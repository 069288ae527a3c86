// The telephone exchange and the Internet providers: the in-game computer dials a number (WDIAL)
// from home, with its modem connected and the telephone wire in it; the server puts the line up
// (WUP) or refuses it (WFAIL), bills the card from its own record of the time on-line, and drops
// the line when the card runs out or the wire is pulled (WDOWN). The providers come from
// content/dialup.ini.
#pragma once

#include "home.h"
#include "home_state.h"
#include "players.h"
#include "world_clock.h"

#include "common/dgc.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// [providers]

constexpr int kNoCard = -1; // a provider that bills no card (the free one)

struct DialProvider {
    std::string key;          // sent in WUP
    std::string name;         // in the texts, CP1251
    std::string number;       // as the client dials it
    int card = kNoCard;       // 0 the trial card, 1-3 the kiosk's cards
    std::vector<int> speeds;  // bit/s, one drawn per connection
    double busy = 0;          // chance that a dial finds it busy
    int lines = 0;            // lines shared by all players; 0: as many as are dialled
    double session_limit = 0; // real seconds a line is held before the provider cuts it; 0: none
    std::string zone;         // the top-level name (".free") it alone reaches; empty: the whole web
};

struct DialupTable {
    std::vector<DialProvider> providers;

    const DialProvider* by_number(std::string_view number) const;
};

// Reads the INI text: one section per provider, named by its key. False with `error` set on an
// unknown key, a bad or missing value, a number or a card given twice, or a card 0-3 without a
// provider; `table` is then unchanged.
bool parse_dialup(std::string_view text, DialupTable& table, std::string& error);
bool load_dialup(const std::string& path, DialupTable& table, std::string& error);

// [billing rules]

// Card 1-3 whose night tariff runs at `game_seconds` and makes the line free: before the tariff's
// end and between 1:00 and 8:00.
bool night_free(const CardBalances& cards, int card, double game_seconds);
// Card 1-3 whose tariff period has not ended.
bool night_valid(const CardBalances& cards, int card, double game_seconds);
// Of `real_seconds` on-line while the game clock ran from `game_from` to `game_to` at a steady rate,
// the seconds the card pays for: all of them but those the night tariff makes free.
double billable_seconds(const CardBalances& cards, int card, double game_from, double game_to,
                        double real_seconds);
// Seconds left on card 0-3.
int64_t& balance(CardBalances& cards, int card);

// [lines]

enum class Reach { None, Zone, Web };
struct LineReach {
    Reach reach = Reach::None;
    std::string_view zone;     // for Reach::Zone, e.g. ".free"
    std::string_view provider; // its name, CP1251
    int speed = 0;             // bit/s
};
// Whether a line of this reach gets to `host`.
bool reaches(const LineReach& line, std::string_view host);

class Dialup {
  public:
    // Real seconds between two settlements of a line's card time (each one stored and sent).
    static constexpr double kSettleGap = 15;

    Dialup(Players& players, Homes& homes, const GameClock& clock, const DialupTable& table)
        : players_(players), homes_(homes), clock_(clock), table_(table) {}

    void dial(Player& p, const dgc::Line& line);
    // WHANG: the line is settled and released; no answer.
    void hang_up(Player& p);
    void club(Player& p);
    // After a home action: a line whose modem or telephone wire is gone is cut.
    void home_changed(Player& p);
    // The session ends (disconnection, log-out, another account): the line is settled into the
    // home, which the caller then saves, and released.
    void session_ended(Player& p);
    // Once a second: cards that run out, free lines held too long, and the settlements.
    void tick();
    // Settles every line and stores it: before the clock changes its rate, and at shutdown.
    void settle_all();

    LineReach line_reach(int64_t account) const;
    size_t lines_on(const DialProvider& provider) const;

  private:
    struct Line {
        ClientId client = 0;
        const DialProvider* provider = nullptr;
        int speed = 0;
        TimePoint up{};          // real time the line went up
        TimePoint settled{};     // real time billed up to (at first: up)
        double settled_game = 0; // and the game time then
        double carry = 0;        // billable seconds not yet whole
    };

    // Billable seconds since the last settlement, the carry included.
    double owed(const Line& line, const CardBalances& cards) const;
    // Takes the whole seconds owed off the card; true when the balance changed.
    bool settle(Line& line, CardBalances& cards);
    // Ends a settled line the server cuts: stored first, then WDOWN with `text`.
    void cut(Player& p, const std::string& text);
    // Settles, stores when the balance changed, and forgets the account's line.
    void release(Player& p, bool store);
    void fail(Player& p, std::string_view text);

    Players& players_;
    Homes& homes_;
    const GameClock& clock_;
    const DialupTable& table_;
    std::unordered_map<int64_t, Line> lines_; // by account: one line each
};
