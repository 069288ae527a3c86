// The home state the server keeps for every account: needs, money, fridge, sleep, television and
// where the player last stood in the flat. Plain data; the rules are in home.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum Need { NeedSatiety, NeedVigour, NeedHygiene, NeedToilet, NeedFun, NeedSocial, kNeedCount };

// What the needs follow. Idle, Tv and Pc are reported by the client; Sleep is the server's own.
enum class Activity { Idle, Tv, Sleep, Pc };
const char* activity_name(Activity a);
std::optional<Activity> parse_activity(std::string_view name);

// The foods in the fridge, in the order every fridge list uses.
constexpr int kFoodCount = 12;
constexpr std::array<std::string_view, kFoodCount> kFoodIds = {"milk",   "kefir",   "kolbasa", "cheese",
                                                               "sgush",  "yogurt",  "apple",   "kotlety",
                                                               "borsch", "sosiski", "soda",    "cake"};
using Fridge = std::array<int, kFoodCount>;
int food_index(std::string_view id); // -1 when unknown

// "milk:2,kefir:1,...": every food in table order.
std::string fridge_text(const Fridge& fridge);
// Reads such a list (any order, any subset; foods not named are 0). False on an unknown food, a
// count outside 0..999 or a malformed entry.
bool parse_fridge(std::string_view text, Fridge& fridge);

constexpr int kNoPosition = -99999;
constexpr double kNeverSeconds = -1e12; // a game time long before anything

struct HomeState {
    std::array<double, kNeedCount> needs{}; // 0..1000
    int tired = 100;                        // percent by which the fall of vigour is scaled
    int64_t pocket = 0;                     // roubles
    int64_t piggy = 0;
    Fridge fridge{};
    bool asleep = false;
    double sleep_began = 0; // game seconds
    bool tv_on = false;
    int tv_channel = 1;
    int pos_x = kNoPosition; // hundredths of metres; kNoPosition: none
    int pos_z = kNoPosition;
    int pos_yaw = 0;
    double last_call = kNeverSeconds; // game seconds the last friend chat ended
    int64_t restock_day = -1;         // the game day of the last restock
    Activity activity = Activity::Idle;
    double simulated_at = 0; // game seconds the needs have been advanced to

    bool operator==(const HomeState&) const = default;
};
