/*
 * Holds the tables behind the home rules (need names, foods, hourly rates per activity) together
 * with the lookups, the vigour rate rule, the night test, the refusal texts and the fridge list in
 * both directions. Activities are found by enum order and foods by table order, which fridge_text
 * writes and parse_fridge reads back by id.
 */
#include "needs.h"

#include "text.h"

#include <cmath>

const std::array<const char*, kNeedCount> kNeedNames = {"Сытость", "Бодрость",    "Гигиена",
                                                        "Туалет",  "Развлечения", "Общение"};

// Each row follows Food's field order: id, name, then the satiety, toilet, fun and hygiene
// changes.
const std::array<Food, kFoodCount> kFoods = {{
    {"milk", "Молоко", 120, -70, 0, 0},
    {"kefir", "Кефир", 100, -60, 0, 0},
    {"kolbasa", "Колбаса «Докторская»", 180, -20, 10, 0},
    {"cheese", "Сыр «Российский»", 150, -10, 5, 0},
    {"sgush", "Сгущёнка", 200, -20, 60, -20},
    {"yogurt", "Йогурт", 90, -30, 15, 0},
    {"apple", "Яблоко", 60, -15, 0, 0},
    {"kotlety", "Мамины котлеты", 260, -25, 20, 0},
    {"borsch", "Борщ", 300, -60, 10, 0},
    {"sosiski", "Сосиски", 130, -15, 10, 0},
    {"soda", "Газировка «Колокольчик»", 40, -130, 60, 0},
    {"cake", "Торт «Наполеон»", 200, -20, 80, -10},
}};

namespace {

// This array must keep Activity's order, because activity_name indexes it by enum value and
// parse_activity casts the index back.
constexpr const char* kActivityNames[] = {"idle", "tv", "sleep", "pc"};

// Change per game hour, by activity and need.
constexpr int kRates[][kNeedCount] = {
    {-55, -50, -30, -65, -45, -35}, // idle
    {-55, -40, -30, -65, 150, -35}, // tv
    {-20, 1000, -12, -25, 0, -8},   // sleep
    {-55, -60, -30, -65, 120, -20}, // pc
};

// Cuts `text` at the first `separator`: returns the part before it and leaves the rest in `text`.
std::string_view take_until(std::string_view& text, char separator) {
    const size_t at = text.find(separator);
    const std::string_view head = text.substr(0, at);
    // Without the separator the whole text is the head and text becomes empty; "a:1,b" gives "a:1"
    // and leaves "b".
    text = at == std::string_view::npos ? std::string_view{} : text.substr(at + 1);
    return head;
}

} // namespace

const char* activity_name(Activity kind) {
    return kActivityNames[static_cast<int>(kind)];
}

std::optional<Activity> parse_activity(std::string_view name) {
    for (int i = 0; i < 4; ++i)
        if (name == kActivityNames[i]) return static_cast<Activity>(i);
    return std::nullopt;
}

double need_rate(Activity kind, Need need, int tiredness) {
    const double rate = kRates[static_cast<int>(kind)][need];
    // Only a falling vigour is scaled: idle's -50 at tiredness 150 becomes -50 * 150 / 100 = -75,
    // while sleep's 1000 stays as it is.
    return need == NeedVigour && rate < 0 ? rate * tiredness / 100 : rate;
}

bool is_night(double hour) {
    // Hours past 24 wrap: 46 gives 22 and is night, 31 gives 7 and is not.
    const double h = std::fmod(hour, 24.0);
    return h >= 22 || h < 7;
}

int food_index(std::string_view id) {
    for (int i = 0; i < kFoodCount; ++i)
        if (id == kFoods[i].id) return i;
    return -1;
}

const char* eat_refusal_text(EatRefusal why, bool girl) {
    switch (why) {
        case EatRefusal::Full:
            return girl ? "Я не голодна. В меня больше не влезет!" : "Я не голоден. В меня больше не влезет!";
        case EatRefusal::Empty:
            return "Это уже кончилось.";
        case EatRefusal::None:
            break;
    }
    return "";
}

std::string fridge_text(const Fridge& fridge) {
    std::string text;
    for (int i = 0; i < kFoodCount; ++i) {
        if (i) text += ',';
        // Every food is written in table order, zero counts included.
        text.append(kFoods[i].id).append(":").append(std::to_string(fridge[i]));
    }
    return text;
}

bool parse_fridge(std::string_view text, Fridge& fridge, UnknownFoods unknown) {
    Fridge read{};
    while (!text.empty()) {
        std::string_view entry = text::trim(take_until(text, ','));
        // take_until has already consumed the entry, so skipping an empty one still moves on.
        if (entry.empty()) continue;
        if (entry.find(':') == std::string_view::npos) return false;
        const int food = food_index(text::trim(take_until(entry, ':')));
        int count = 0;
        // The count is checked even for an unknown food that Skip will drop.
        if (!text::parse_number(text::trim(entry), count, 0, 999)) return false;
        // A food named twice keeps its last count.
        if (food >= 0)
            read[food] = count;
        else if (unknown == UnknownFoods::Refuse)
            return false;
    }
    // fridge is written only here, after every entry has passed.
    fridge = read;
    return true;
}
