// The home state the server keeps for every account: needs, money, fridge, sleep, television, where
// the player last stood in the flat and his Internet cards. Plain data; the rules are in home.h and
// common/needs.h.
#pragma once

#include "common/needs.h"

#include <array>
#include <cstdint>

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

    bool operator==(const HomeState&) const = default;
};
