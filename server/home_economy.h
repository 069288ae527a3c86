// The numbers of the home economy: a new player's first day, the mother's daily restock and the
// rule for going to bed late. Read from content/home_economy.ini at start; built-in defaults
// stand in when the file is missing or broken.
#pragma once

#include "home_state.h"

#include <string>
#include <string_view>

struct LateSleepRule {
    double from_hour = 0;         // going to bed between this hour and 7:00 is late
    int per_hour = 100;           // vigour lost per late hour
    int cap = 400;                // the most vigour lost
    double tired_per_point = 0.5; // the next day's tiredness factor: 100 + penalty x this
};

struct HomeEconomy {
    NeedValues<double> needs = kFirstDayNeeds<double>;
    int64_t pocket = 20;
    int64_t piggy = 0;
    Fridge fridge{2, 1, 1, 1, 1, 2, 3, 4, 2, 2, 1, 0};
    double restock_hour = 17;
    Fridge restock{2, 1, 1, 1, 0, 2, 3, 4, 2, 2, 0, 0}; // the fridge is topped up to these counts
    LateSleepRule late;
};

// Reads the INI text over `economy` (keys it does not name keep their values). False with `error`
// set on an unknown section or key or a value out of range; `economy` is then unchanged.
bool parse_home_economy(std::string_view text, HomeEconomy& economy, std::string& error);
// The file's economy, or the built-in one (with a log line) when it cannot be read.
HomeEconomy load_home_economy(const std::string& path);
