// The rules of life at home that both programs apply: the six needs and how time and the actions at
// home change them, the foods and the fridge list, and the hours one may sleep. The server keeps the
// authoritative home; the game runs the same rules between the server's messages. Texts are CP1251.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

// [needs] ---------------------------------------------------------------------------------------

enum Need { NeedSatiety, NeedVigour, NeedHygiene, NeedToilet, NeedFun, NeedSocial };
inline constexpr int kNeedCount = 6;
inline constexpr int kNeedMax = 1000; // shown as 100 %
extern const std::array<const char*, kNeedCount> kNeedNames;

// The game keeps the needs as floats, the server as doubles; the rules below serve both.
template <typename T>
using NeedValues = std::array<T, kNeedCount>;
// A new player's needs.
template <typename T>
inline constexpr NeedValues<T> kFirstDayNeeds = {700, 800, 700, 800, 600, 600};

// [activities] ----------------------------------------------------------------------------------

// What the needs follow.
enum class Activity { Idle, Tv, Sleep, Pc };
const char* activity_name(Activity kind); // "idle", "tv", "sleep", "pc"
std::optional<Activity> parse_activity(std::string_view name);

// [time] ----------------------------------------------------------------------------------------

// Change of `need` per game hour of `kind`; the fall of vigour (not its rise) is scaled by the
// tiredness factor, a percentage.
double need_rate(Activity kind, Need need, int tiredness);

// Adds `amount` to a need, keeping it within low..1000.
template <typename T>
void add_need(NeedValues<T>& needs, Need need, double amount, T low = 0) {
    needs[need] = std::clamp(needs[need] + static_cast<T>(amount), low, static_cast<T>(kNeedMax));
}

// Advances the needs by `hours` game hours of `kind`, each kept within 0..1000. True when Туалет has
// just run out: the caller applies the accident or leaves it to the server.
template <typename T>
bool advance_needs(NeedValues<T>& needs, Activity kind, int tiredness, double hours) {
    if (hours <= 0) return false;
    const T toilet_before = needs[NeedToilet];
    for (int i = 0; i < kNeedCount; ++i) {
        const auto need = static_cast<Need>(i);
        const T change = static_cast<T>(need_rate(kind, need, tiredness)) * static_cast<T>(hours);
        needs[need] = std::clamp(needs[need] + change, T{0}, static_cast<T>(kNeedMax));
    }
    return toilet_before > 0 && needs[NeedToilet] <= 0;
}

// The accident: Туалет is full again and Гигиена loses 600.
template <typename T>
void apply_accident(NeedValues<T>& needs) {
    needs[NeedToilet] = kNeedMax;
    add_need(needs, NeedHygiene, -600);
}

// Sleep is allowed only at night: from 22:00 until 7:00.
bool is_night(double hour);

// [actions at home] -----------------------------------------------------------------------------

// The washbasin or the kitchen sink.
template <typename T>
void apply_wash(NeedValues<T>& needs) {
    add_need(needs, NeedHygiene, 220);
}

template <typename T>
void apply_bath(NeedValues<T>& needs) {
    needs[NeedHygiene] = kNeedMax;
    add_need(needs, NeedFun, 40);
}

template <typename T>
void apply_toilet(NeedValues<T>& needs) {
    needs[NeedToilet] = kNeedMax;
}

// A telephone chat with a friend, `game_seconds_since` after the previous one ended. True when that
// was less than a game hour: the smaller gain.
template <typename T>
bool apply_friend_chat(NeedValues<T>& needs, double game_seconds_since) {
    const bool again = game_seconds_since < 3600;
    add_need(needs, NeedSocial, again ? 40 : 150);
    return again;
}

// A talk with the mother, `game_seconds_since` the previous one: Общение rises by 60, by 20 within a
// game hour and not at all within a quarter of an hour. Returns the rise.
template <typename T>
int apply_mother_talk(NeedValues<T>& needs, double game_seconds_since) {
    const int rise = game_seconds_since < 900 ? 0 : game_seconds_since < 3600 ? 20 : 60;
    add_need(needs, NeedSocial, rise);
    return rise;
}

// The piggy bank takes at most this many roubles per press.
inline constexpr int kPiggyMostPerPress = 10;

// [foods] ---------------------------------------------------------------------------------------

struct Food {
    const char* id;
    const char* name;
    int satiety, toilet, fun, hygiene; // changes when eaten
};
inline constexpr int kFoodCount = 12;
// In the order every fridge list uses.
extern const std::array<Food, kFoodCount> kFoods;
int food_index(std::string_view id); // -1 when unknown

inline constexpr int kFullSatiety = 960;
enum class EatRefusal { None, Full, Empty };
// Why a food of which the fridge holds `count` cannot be eaten now; a full stomach is said first.
template <typename T>
EatRefusal eat_refusal(const NeedValues<T>& needs, int count) {
    if (needs[NeedSatiety] >= kFullSatiety) return EatRefusal::Full;
    return count <= 0 ? EatRefusal::Empty : EatRefusal::None;
}
const char* eat_refusal_text(EatRefusal why, bool girl);
// The food's changes; Туалет stays at 1 at least, so eating alone never brings the accident.
template <typename T>
void apply_food(NeedValues<T>& needs, const Food& food) {
    add_need(needs, NeedSatiety, food.satiety);
    add_need(needs, NeedToilet, food.toilet, T{1});
    add_need(needs, NeedFun, food.fun);
    add_need(needs, NeedHygiene, food.hygiene);
}

// [fridge] --------------------------------------------------------------------------------------

using Fridge = std::array<int, kFoodCount>;
// "milk:2,kefir:1,...": every food in table order.
std::string fridge_text(const Fridge& fridge);
enum class UnknownFoods { Refuse, Skip };
// Reads such a list over the whole fridge: any order, any subset (foods not named are 0), spaces
// around ids and counts and empty entries allowed. False on a malformed entry, a count outside
// 0..999 or, with UnknownFoods::Refuse, an unknown food; `fridge` is then unchanged.
bool parse_fridge(std::string_view text, Fridge& fridge, UnknownFoods unknown = UnknownFoods::Refuse);
