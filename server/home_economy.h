// The numbers of the home economy: a new player's first day, the mother's daily restock, the rule
// for going to bed late, the mother's money, the curfew and the computer story. Read from
// content/home_economy.ini at start; built-in defaults stand in when the file is missing or broken.
#pragma once

#include "home_state.h"

#include <string>
#include <string_view>
#include <vector>

struct LateSleepRule {
    double from_hour = 0;         // going to bed between this hour and 7:00 is late
    int per_hour = 100;           // vigour lost per late hour
    int cap = 400;                // the most vigour lost
    double tired_per_point = 0.5; // the next day's tiredness factor: 100 + penalty x this

    bool operator==(const LateSleepRule&) const = default;
};

struct MotherRules {
    std::vector<int> money{10, 15, 20, 25, 30, 50}; // pocket money: one of these, drawn at random
    double soon_hours = 1;                          // no pocket money again within this time
    int asks = 2;                                   // pocket-money requests a game day
    int64_t errand_money = 10;                      // given for the loaf
    int64_t errand_reward = 5;                      // and added when the loaf is brought
    double shop_closes = 21;                        // an errand still on at this hour has failed
    int64_t dad = 50;                               // the father's Sunday transfer

    bool operator==(const MotherRules&) const = default;
};

struct CurfewRules {
    double check_from = 1.5; // game hours from her warning to her check: drawn in this range
    double check_to = 4;
    double morning = 7; // the hour the cable comes back and the night's watch ends

    bool operator==(const CurfewRules&) const = default;
};

struct StoryRules {
    double modem_gift_hours = 2; // the mother's trip for the modem
    int64_t trial = 3600;        // seconds on the trial card that comes with it

    bool operator==(const StoryRules&) const = default;
};

struct HomeEconomy {
    NeedValues<double> needs = kFirstDayNeeds<double>;
    int64_t pocket = 20;
    int64_t piggy = 0;
    Fridge fridge{2, 1, 1, 1, 1, 2, 3, 4, 2, 2, 1, 0};
    double restock_hour = 17;
    Fridge restock{2, 1, 1, 1, 0, 2, 3, 4, 2, 2, 0, 0}; // the fridge is topped up to these counts
    LateSleepRule late;
    int mood = 60; // the mother's mood on the first day
    MotherRules mother;
    CurfewRules curfew;
    StoryRules story;

    bool operator==(const HomeEconomy&) const = default;
};

// Reads the INI text over `economy` (keys it does not name keep their values). False with `error`
// set on an unknown section or key or a value out of range; `economy` is then unchanged.
bool parse_home_economy(std::string_view text, HomeEconomy& economy, std::string& error);
// The file's economy, or the built-in one (with a log line) when it cannot be read.
HomeEconomy load_home_economy(const std::string& path);
