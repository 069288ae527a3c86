// The home state the server keeps for every account: needs, money, fridge, sleep, television, where
// the player last stood in the flat, his Internet cards, the computer story, the mother and the
// curfew. Plain data; the rules are in home.h, home_story.h and common/needs.h.
#pragma once

#include "common/needs.h"

#include <array>
#include <cstdint>
#include <string>

constexpr int kNoPosition = -99999;
constexpr double kNeverSeconds = -1e12; // a game time long before anything

// The Internet cards: seconds left on the trial card (0) and on cards 1-3, and for each of cards
// 1-3 the game second until which its night tariff runs (0: none).
struct CardBalances {
    int64_t trial = 0;
    std::array<int64_t, 3> seconds{};
    std::array<int64_t, 3> night_until{};

    bool operator==(const CardBalances&) const = default;
};

// The computer story: the mother gives the computer, the television lesson, the modem she buys and
// the telephone line the player pulls to it. The flags only advance, except the line.
struct StoryState {
    bool onboard = false;   // the computer has been given
    bool lesson = false;    // the television lesson is done
    bool mshop = false;     // the mother is out buying the modem
    double mshop_since = 0; // game second she left
    int modem = 0;          // 0 none, 1 in its box, 2 connected
    int line = 0;           // 0 at the telephone, 1 pulled to the computer, 2 in the modem

    bool operator==(const StoryState&) const = default;
};

// The mother: her mood, pocket money, the bread errand, the diary and the father's calls.
struct MotherState {
    int mood = 60;                     // 0..100
    int asks = 0;                      // pocket-money requests left on `asks_day`
    int64_t asks_day = -1;             // the game day `asks` counts for; another day starts afresh
    double last_money = kNeverSeconds; // game second of the last pocket money given
    double last_talk = kNeverSeconds;
    bool errand = false;        // the player is out for the loaf
    int64_t errand_day = -1;    // the game day of the last errand taken or refused
    int64_t diary_day = -1;     // the game day she last saw the diary
    int scold = 0;              // lessons missed, for her scolding
    int64_t money_ban_day = -1; // no pocket money until this game day has ended
    int64_t dad_day = -1;       // the game day the father last called

    bool operator==(const MotherState&) const = default;
};

// The night watch and the power cable she takes away.
struct CurfewState {
    bool warned = false;
    bool ignored = false;
    double check = 0;         // game second of her check; 0: none pending
    int64_t morning_day = -1; // the game day whose morning has ended the night's watch
    std::string hidden;       // the hiding place of the confiscated cable; empty: the player has it
    double caught = 0;        // game second of the catch that took the cable
    bool forgiven = false;    // the first catch ever was let go

    bool cable_taken() const { return !hidden.empty(); }
    bool operator==(const CurfewState&) const = default;
};

struct HomeState {
    NeedValues<double> needs{}; // 0..1000
    int tired = 100;            // percent by which the fall of vigour is scaled
    int64_t pocket = 0;         // roubles
    int64_t piggy = 0;
    Fridge fridge{};
    bool asleep = false;
    double sleep_began = 0; // game seconds
    bool tv_on = false;
    int tv_channel = 1;
    int pos_x = kNoPosition; // hundredths of metres; kNoPosition: none
    int pos_z = kNoPosition;
    int pos_yaw = 0;
    double last_call = kNeverSeconds;   // game seconds the last friend chat ended
    int64_t restock_day = -1;           // the game day of the last restock
    Activity activity = Activity::Idle; // Idle, Tv and Pc as the client reports; Sleep is the server's own
    double simulated_at = 0;            // game seconds the needs have been advanced to
    CardBalances cards;
    StoryState story;
    MotherState mother;
    CurfewState curfew;

    bool operator==(const HomeState&) const = default;
};
