/*
 * Reads the home economy from INI text. `read_ini` hands each section and key to a table of
 * setters, and each setter parses and range-checks one value into a working copy. The copy
 * replaces the caller's economy only when every line parsed and the curfew range is in order, so a
 * failed read leaves the caller's economy as it was. `load_home_economy` reads the file and falls
 * back to the built-in defaults, with a warning that says why.
 */
#include "home_economy.h"
#include "common/text.h"

#include "content_file.h"
#include "log.h"

#include <functional>
#include <map>
#include <utility>

namespace {

// Needs exactly `kNeedCount` comma-separated numbers, each in 0..1000; on failure `needs` keeps
// its old values.
bool parse_needs(std::string_view text, NeedValues<double>& needs) {
    NeedValues<double> read{};
    for (int i = 0; i < kNeedCount; ++i) {
        const size_t comma = text.find(',');
        const std::string_view item = text::trim(text.substr(0, comma));
        if (!text::parse_number(item, read[i], 0.0, 1000.0)) return false;
        // A comma must follow every item but the last. With three needs, "1,2" fails at i=1
        // because no comma is left before the last item, and "1,2,3,4" fails at i=2 because a
        // comma still follows the last item.
        if ((comma == std::string_view::npos) != (i == kNeedCount - 1)) return false;
        // After the last item the text is emptied, and the loop ends with it.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    needs = read;
    return true;
}

// Whole roubles separated by commas: at least one, at most 16.
bool parse_amounts(std::string_view text, std::vector<int>& amounts) {
    std::vector<int> read;
    while (true) {
        const size_t comma = text.find(',');
        int amount = 0;
        // The count is checked before parsing, so a 17th amount fails. Each amount must be in
        // 1..100000, and an item that does not parse, such as an empty one between two commas,
        // fails the whole list.
        if (read.size() == 16 || !text::parse_number(text::trim(text.substr(0, comma)), amount, 1, 100000))
            return false;
        read.push_back(amount);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // The list replaces the old amounts only once every item has parsed.
    amounts = std::move(read);
    return true;
}

using Setter = std::function<bool(std::string_view, HomeEconomy&)>;

// Built once, on the first call, and shared by every later read. Keys are "section.key" names, and
// any name missing from the table is refused by the caller.
const std::map<std::string, Setter, std::less<>>& setters() {
    static const std::map<std::string, Setter, std::less<>> table = {
        {"start.needs", [](std::string_view v, HomeEconomy& e) { return parse_needs(v, e.needs); }},
        {"start.pocket",
         [](std::string_view v, HomeEconomy& e) {
             return text::parse_number(v, e.pocket, int64_t{0}, int64_t{1000000});
         }},
        {"start.piggy",
         [](std::string_view v, HomeEconomy& e) {
             return text::parse_number(v, e.piggy, int64_t{0}, int64_t{1000000});
         }},
        {"start.fridge",
         [](std::string_view v, HomeEconomy& e) { return parse_fridge(v, e.fridge, UnknownFoods::Refuse); }},
        {"restock.hour", [](std::string_view v,
                            HomeEconomy& e) { return text::parse_number(v, e.restock_hour, 0.0, 23.99); }},
        {"restock.fridge",
         [](std::string_view v, HomeEconomy& e) { return parse_fridge(v, e.restock, UnknownFoods::Refuse); }},
        {"late_sleep.from",
         [](std::string_view v, HomeEconomy& e) {
             return text::parse_number(v, e.late.from_hour, 0.0, 23.99);
         }},
        {"late_sleep.per_hour",
         [](std::string_view v, HomeEconomy& e) { return text::parse_number(v, e.late.per_hour, 0, 1000); }},
        {"late_sleep.cap",
         [](std::string_view v, HomeEconomy& e) { return text::parse_number(v, e.late.cap, 0, 1000); }},
        {"late_sleep.tired_per_point",
         [](std::string_view v, HomeEconomy& e) {
             return text::parse_number(v, e.late.tired_per_point, 0.0, 10.0);
         }},
        {"start.mood",
         [](std::string_view v, HomeEconomy& e) { return text::parse_number(v, e.mood, 0, 100); }},
        {"mother.money", [](std::string_view v, HomeEconomy& e) { return parse_amounts(v, e.mother.money); }},
        {"mother.soon",
         [](std::string_view v, HomeEconomy& e) {
             return text::parse_number(v, e.mother.soon_hours, 0.0, 240.0);
         }},
        {"mother.asks",
         [](std::string_view v, HomeEconomy& e) { return text::parse_number(v, e.mother.asks, 0, 100); }},
        {"mother.errand_money",
         [](std::string_view v, HomeEconomy& e) {
             return text::parse_number(v, e.mother.errand_money, int64_t{0}, int64_t{100000});
         }},
        {"mother.errand_reward",
         [](std::string_view v, HomeEconomy& e) {
             return text::parse_number(v, e.mother.errand_reward, int64_t{0}, int64_t{100000});
         }},
        {"mother.shop_closes",
         [](std::string_view v, HomeEconomy& e) {
             // The shop's closing hour is held to 19..24, late enough that a day errand has time
             // to run.
             return text::parse_number(v, e.mother.shop_closes, 19.0, 24.0);
         }},
        {"mother.dad",
         [](std::string_view v, HomeEconomy& e) {
             return text::parse_number(v, e.mother.dad, int64_t{0}, int64_t{100000});
         }},
        {"curfew.check_from",
         [](std::string_view v, HomeEconomy& e) {
             // Both curfew bounds are 0..12 game hours; their order is checked only after the
             // whole text has been read.
             return text::parse_number(v, e.curfew.check_from, 0.0, 12.0);
         }},
        {"curfew.check_to",
         [](std::string_view v, HomeEconomy& e) {
             return text::parse_number(v, e.curfew.check_to, 0.0, 12.0);
         }},
        {"curfew.morning", [](std::string_view v,
                              HomeEconomy& e) { return text::parse_number(v, e.curfew.morning, 5.0, 12.0); }},
        {"story.modem_gift",
         [](std::string_view v, HomeEconomy& e) {
             return text::parse_number(v, e.story.modem_gift_hours, 0.0, 240.0);
         }},
        {"story.trial",
         [](std::string_view v, HomeEconomy& e) {
             return text::parse_number(v, e.story.trial, int64_t{0}, int64_t{360000});
         }},
    };
    return table;
}

} // namespace

bool parse_home_economy(std::string_view text, HomeEconomy& economy, std::string& error) {
    // Starting from the caller's economy lets keys that the text does not name keep their current
    // values.
    HomeEconomy read = economy;
    const bool ok = read_ini(
        text,
        [&](std::string_view section, std::string_view key, std::string_view value, std::string& why) {
            // For example, section "mother" with key "asks" looks up "mother.asks".
            const std::string name = std::string(section) + "." + std::string(key);
            const auto setter = setters().find(name);
            if (setter == setters().end()) {
                why = "unknown key " + name;
                return false;
            }
            // A failing setter may already have written part of `read`, but `read` is then
            // discarded along with everything else read so far.
            if (!setter->second(value, read)) {
                why = "bad value for " + name;
                return false;
            }
            return true;
        },
        error);
    if (!ok) return false;
    // Equal bounds pass, so the delay of the mother's check can be fixed rather than drawn from a
    // range.
    if (read.curfew.check_from > read.curfew.check_to) {
        error = "curfew.check_from is after curfew.check_to";
        return false;
    }
    economy = read;
    return true;
}

HomeEconomy load_home_economy(const std::string& path) {
    HomeEconomy economy;
    std::string text;
    // An unreadable file gives the defaults that `HomeEconomy`'s own member initializers set.
    if (!read_content_file(path, text)) {
        LOG_WARN("content: %s not read; built-in home economy", path.c_str());
        return economy;
    }
    std::string error;
    if (!parse_home_economy(text, economy, error)) {
        LOG_WARN("content: %s: %s; built-in home economy", path.c_str(), error.c_str());
        return economy; // untouched by the failed read
    }
    LOG_INFO("content: home economy from %s", path.c_str());
    return economy;
}
