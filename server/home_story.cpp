/*
 * Implements the home-story actions for the computer gift, the mother and the night curfew, plus
 * the changes that game time brings about by itself. Each handler takes the HomeState, the
 * action's arguments, the context's game_seconds and the HomeEconomy tunables. It changes state
 * and returns an answered, refused, silent or bad_arguments result that carries event rows.
 * kStoryActions binds the handlers to action names, and story_actions exposes that table.
 * story_clock is the other path for state: given the current game time, it resets the daily asks,
 * ends the night watch, returns the cable, delivers the modem and fails an overdue errand.
 * append_story_fields renders the same state as key=value fields.
 */
#include "home_story.h"
#include "common/text.h"

#include "crypto.h"
#include "home_actions.h"

#include <algorithm>
#include <cmath>

namespace {

using Event = std::vector<std::string>;
using hact::answered;
using hact::bad_arguments;
using hact::refused;
using hact::silent;

// Seconds per game day and per game hour. Every hour-of-day constant below is multiplied by kHour
// before it is compared with game_seconds.
constexpr double kDay = 86400, kHour = 3600;

// The mother's mood changes.
constexpr int kTalkMood = 2, kRefusedMood = -5, kFailedMood = -10, kLoafMood = 10, kCaughtMood = -15,
              kScoldedMood = -5;
// She sends for bread from 9:00 on Sundays and 14:30 on other days until 19:00.
constexpr double kErrandSunday = 9, kErrandWeekday = 14.5, kErrandUntil = 19;
// The father calls on Sundays from 19:00 to 21:00; an unanswered call is reported when it stops
// ringing, a little after.
constexpr double kDadFrom = 19, kDadUntil = 21.25;
// Her check catches a player still up from 23:00 to 5:00.
constexpr double kNightFrom = 23, kNightUntil = 5;

std::string num(int64_t v) {
    return std::to_string(v);
}

std::string flag(std::string_view key, bool on) {
    return std::string(key) + (on ? "=1" : "=0");
}

// Days whose calendar_year_day leaves 6 modulo 7 count as Sundays. Both the errand window and the
// father's call depend on this.
bool sunday(int64_t day) {
    return calendar_year_day(day) % 7 == 6; // 1 January 2001 was a Monday
}

// Mood is kept within 0..100. For example, a mood of 99 plus kTalkMood becomes 100, and a mood of
// 3 plus kCaughtMood becomes 0.
void change_mood(MotherState& mother, int by) {
    mother.mood = std::clamp(mother.mood + by, 0, 100);
}

// A new game day starts the pocket-money requests afresh.
bool new_day_asks(MotherState& mother, const HomeEconomy& economy, int64_t day) {
    // Returns true only on the first call of a new day, so the caller can mark a quiet change.
    // Later calls on the same day leave asks as they are, so a spent allowance is not refilled.
    if (mother.asks_day == day) return false;
    mother.asks = economy.mother.asks;
    mother.asks_day = day;
    return true;
}

// The first morning hour after the catch.
double cable_back_time(double caught, const HomeEconomy& economy) {
    // Builds the morning of the catch's own day and moves it one day on if it is not after the
    // catch. With a morning hour of 7, a catch at 23:30 on day 80 returns at 7:00 on day 81. A
    // catch at 1:00 on day 81 returns at 7:00 that same day.
    const double morning = static_cast<double>(day_of(caught)) * kDay + economy.curfew.morning * kHour;
    return morning > caught ? morning : morning + kDay;
}

// The six rooms and the clue heard from each; room_clue and random_hiding_place both look rooms up
// by id.
struct HidingRoom {
    std::string_view id, clue;
};
constexpr HidingRoom kRooms[] = {
    {"liv", "Скрипнула дверца серванта в зале..."},
    {"kit", "На кухне что-то звякнуло..."},
    {"bath", "В ванной стукнула дверца шкафчика..."},
    {"toilet", "В туалете брякнула крышка бачка..."},
    {"hall", "В прихожей что-то зашуршало у обувной полки..."},
    {"mom", "В маминой комнате скрипнул платяной шкаф..."},
};

struct HidingPlace {
    std::string_view id, room;
};
// Each hiding place names its room by id. Every room in kRooms has at least one place, so the
// count taken in random_hiding_place is never zero.
constexpr HidingPlace kPlaces[] = {
    {"rug", "liv"},      {"sofa", "liv"},    {"stenka", "liv"},   {"tv", "liv"},
    {"bathcab", "bath"}, {"tank", "toilet"}, {"breadbox", "kit"}, {"oven", "kit"},
    {"fridge", "kit"},   {"boots", "hall"},  {"momward", "mom"},
};

// A room at random, then a place in it at random.
std::string_view random_hiding_place() {
    // The room is drawn uniformly first, so a room's only place (the bath cabinet) comes up with
    // chance 1/6, while each of the four living-room places comes up with chance 1/24.
    const std::string_view room = kRooms[random_below(static_cast<uint32_t>(std::size(kRooms)))].id;
    const auto in_room = [&](const HidingPlace& p) { return p.room == room; };
    uint32_t pick =
        random_below(static_cast<uint32_t>(std::count_if(std::begin(kPlaces), std::end(kPlaces), in_room)));
    // Because of short-circuit evaluation, pick is decremented only on places in the chosen room.
    // In "kit" with pick 2, breadbox takes it to 1, oven to 0, and fridge matches 0 and is
    // returned.
    for (const HidingPlace& p : kPlaces)
        if (in_room(p) && pick-- == 0) return p.id;
    return kPlaces[0].id;
}

// [the story] -----------------------------------------------------------------------------------

HactResult onboard(HomeState& home, HactArgs, const HactContext&, const HomeEconomy&) {
    // Repeating the action is allowed; changed is true only the first time, so a resent onboard
    // stores nothing.
    const bool changed = !home.story.onboard;
    home.story.onboard = true;
    return answered({}, changed);
}

HactResult lesson(HomeState& home, HactArgs, const HactContext& context, const HomeEconomy&) {
    StoryState& story = home.story;
    // The lesson needs the computer first. A repeat returns unchanged and does not restart the
    // modem trip or its mshop_since time.
    if (!story.onboard) return refused("order", "Сначала мама подарит тебе компьютер.");
    if (story.lesson) return answered({}, false);
    story.lesson = true;
    // The trip starts only when no modem exists. story_clock later ends it and delivers the modem
    // once modem_gift_hours have passed since mshop_since.
    if (story.modem == 0) { // convinced by the programme, she goes to buy one
        story.mshop = true;
        story.mshop_since = context.game_seconds;
    }
    return answered();
}

HactResult modem_on(HomeState& home, HactArgs, const HactContext&, const HomeEconomy&) {
    if (home.story.modem == 0) return refused("order", "Модема ещё нет.");
    // modem 0 means none, 1 means delivered and 2 means connected. Only 1 or 2 are accepted here,
    // and connecting again reports no change.
    const bool changed = home.story.modem != 2;
    home.story.modem = 2;
    return answered({}, changed);
}

HactResult line(HomeState& home, HactArgs args, const HactContext&, const HomeEconomy&) {
    int to = 0;
    // Only 0 (back on the telephone), 1 (run to the computer) and 2 (plugged into the modem) are
    // accepted. "3", "x" or a missing argument gives bad_arguments.
    if (args.empty() || !text::parse_number(args[0], to, 0, 2)) return bad_arguments();
    StoryState& story = home.story;
    // Putting the telephone back is the mother's doing too, whatever the player is doing.
    if (to > 0 && home.asleep) return refused("asleep", "Сначала проснись.");
    // Running the cable needs a connected modem. It is also refused from 2, so going from 2 back
    // to 1 must pass through 0.
    if (to == 1 && story.modem < 2)
        return refused("order", "Сначала подключи модем к компьютеру — коробка у тебя на столе.");
    if (to == 1 && story.line == 2) return refused("order", "Провод уже в модеме.");
    // Plugging in (2) needs the cable already run (1). Repeating 2 is allowed and reports no
    // change.
    if (to == 2 && story.line == 0)
        return refused("order", "Сначала протяни телефонный провод к компьютеру.");
    const bool changed = story.line != to;
    story.line = to;
    return answered({}, changed);
}

// [the mother] ----------------------------------------------------------------------------------

HactResult talk(HomeState& home, HactArgs, const HactContext& context, const HomeEconomy&) {
    MotherState& mother = home.mother;
    // Mood rises only when apply_mother_talk reports a gain for the time since the last talk.
    // last_talk is reset regardless, so frequent talks keep the elapsed time short.
    if (apply_mother_talk(home.needs, context.game_seconds - mother.last_talk) > 0)
        change_mood(mother, kTalkMood);
    mother.last_talk = context.game_seconds;
    return answered();
}

// Every answer is an event: the game waits for one.
HactResult money(HomeState& home, HactArgs, const HactContext& context, const HomeEconomy& economy) {
    // The school keeps no marks yet: none wait to be put right.
    Event answer = ask_money(home, economy, context.game_seconds, 0);
    // answer is {"money", amount, verdict}; index 2 is the verdict. A refusal goes out through
    // silent(false, ...), so no change is stored for it.
    const bool granted = answer[2] == "ok";
    return granted ? answered({std::move(answer)}) : silent(false, {std::move(answer)});
}

// Why the errand cannot be offered now; null when it can.
const char* errand_closed(const HomeState& home, double game_seconds) {
    // Reasons are checked in a fixed order, and the first one that applies is returned. The time
    // window is Sunday 9:00 to before 19:00, or 14:30 to before 19:00 on other days.
    const int64_t day = day_of(game_seconds);
    const double hour = hour_of(game_seconds);
    if (!home.story.lesson) return "Мама пока не посылает за хлебом.";
    if (home.mother.errand) return "Ты уже ходишь за батоном.";
    if (home.mother.errand_day == day) return "Сегодня мама уже посылала за хлебом.";
    if (hour < (sunday(day) ? kErrandSunday : kErrandWeekday) || hour >= kErrandUntil)
        return "Сейчас мама за хлебом не посылает.";
    return nullptr;
}

HactResult errand_take(HomeState& home, HactArgs, const HactContext& context, const HomeEconomy& economy) {
    if (const char* why = errand_closed(home, context.game_seconds)) return refused("errand", why);
    // errand_day is set by both take and refuse, so either one uses up the day's offer. The errand
    // money is paid up front, when the errand is taken.
    home.mother.errand = true;
    home.mother.errand_day = day_of(context.game_seconds);
    home.pocket += economy.mother.errand_money;
    return answered({{"errand", "given"}});
}

HactResult errand_refuse(HomeState& home, HactArgs, const HactContext& context, const HomeEconomy&) {
    if (const char* why = errand_closed(home, context.game_seconds)) return refused("errand", why);
    // A refusal only uses up the day and lowers mood; no errand starts.
    home.mother.errand_day = day_of(context.game_seconds);
    change_mood(home.mother, kRefusedMood);
    return answered({{"errand", "refused"}});
}

HactResult errand_done(HomeState& home, HactArgs, const HactContext&, const HomeEconomy& economy) {
    // Always passes false, so the result is the nobread event and the errand stays on until
    // story_clock fails it at closing time.
    if (!home.mother.errand) return refused("errand", "Мама не посылала за хлебом.");
    // The backpack is not kept on the server yet, so no loaf can be found in it.
    return hand_over_loaf(home, economy, false);
}

// The one place the school's marks will answer from: until it exists there are none.
HactResult diary(HomeState&, HactArgs, const HactContext&, const HomeEconomy&) {
    return refused("nomarks", "Сегодня оценок нет.");
}

HactResult scolded(HomeState& home, HactArgs, const HactContext& context, const HomeEconomy&) {
    MotherState& mother = home.mother;
    // With nothing to scold for, this answers with no change and the mood is left alone.
    if (mother.scold == 0) return answered({}, false);
    mother.scold = 0;
    change_mood(mother, kScoldedMood);
    // ask_money refuses while day <= money_ban_day, so the ban covers both the rest of today and
    // all of tomorrow.
    mother.money_ban_day = day_of(context.game_seconds) + 1; // "Завтра без карманных денег."
    return answered();
}

// Reported when the call ends, answered or not; the transfer comes either way, once a Sunday.
HactResult dad(HomeState& home, HactArgs, const HactContext& context, const HomeEconomy& economy) {
    const int64_t day = day_of(context.game_seconds);
    const double hour = hour_of(context.game_seconds);
    if (!home.story.onboard) return refused("order", "Телефон молчит.");
    // The call window is Sunday from 19:00 up to but not including 21:25; kDadUntil allows for the
    // late report of an unanswered call.
    if (!sunday(day) || hour < kDadFrom || hour >= kDadUntil)
        return refused("time", "Папа звонит по воскресеньям вечером.");
    // dad_day makes the transfer once per Sunday. A repeat still answers with an amount of "0" but
    // changes nothing.
    if (home.mother.dad_day == day) return silent(false, {{"dad", "0"}}); // a repeat: paid already
    home.mother.dad_day = day;
    home.pocket += economy.mother.dad;
    return answered({{"dad", num(economy.mother.dad)}});
}

// [the curfew] ----------------------------------------------------------------------------------

HactResult warn(HomeState& home, HactArgs args, const HactContext& context, const HomeEconomy& economy) {
    // Only "sleep" or "ignore" is accepted; ignored records which one was given.
    const std::string_view answer = args.empty() ? "" : args[0];
    if (answer != "sleep" && answer != "ignore") return bad_arguments();
    CurfewState& curfew = home.curfew;
    curfew.warned = true;
    curfew.ignored = answer == "ignore";
    const double spread = economy.curfew.check_to - economy.curfew.check_from;
    // The draw spans 0..1000000 inclusive, so the delay covers [check_from, check_to] hours. With
    // 1.5 and 4, a draw of 500000 gives 1.5 + 2.5 × 0.5 = 2.75 hours after the warning.
    const double delay = economy.curfew.check_from + spread * random_below(1000001) / 1e6;
    curfew.check = context.game_seconds + delay * kHour;
    return answered();
}

HactResult caught(HomeState& home, HactArgs, const HactContext& context, const HomeEconomy&) {
    CurfewState& curfew = home.curfew;
    const double hour = hour_of(context.game_seconds);
    if (curfew.cable_taken()) return refused("order", "Провод и так у мамы.");
    // This is refused only when no check is pending and the hour is in the daytime span 5:00 to
    // before 23:00, since the night wraps past midnight. A pending check lets a catch through at
    // any hour.
    if (curfew.check == 0 && hour < kNightFrom && hour >= kNightUntil)
        return refused("time", "Мама сейчас не проверяет.");
    curfew.check = 0;
    // The first catch of the account only sets forgiven and clears the check, with no mood change.
    // The cable is taken from the second catch on.
    if (!curfew.forgiven) {
        curfew.forgiven = true;
        return answered({{"let_go", "0"}});
    }
    // The place is stored, but the event carries only its room and clue, so the player must search
    // the places in that room.
    curfew.hidden = random_hiding_place();
    curfew.caught = context.game_seconds;
    change_mood(home.mother, kCaughtMood);
    const std::string_view room = hiding_room(curfew.hidden);
    return answered({{std::string("hidden"), std::string(room), std::string(room_clue(room))}});
}

HactResult search(HomeState& home, HactArgs args, const HactContext&, const HomeEconomy&) {
    const std::string_view place = args.empty() ? "" : args[0];
    // The argument must be a known hiding place; an unknown or missing place is bad_arguments
    // whether or not anything is hidden.
    if (hiding_room(place).empty()) return bad_arguments();
    CurfewState& curfew = home.curfew;
    if (!curfew.cable_taken()) return refused("order", "Провод у тебя: искать нечего.");
    // A wrong guess answers found=no silently and leaves state unchanged, so guesses can be
    // repeated freely.
    if (place != curfew.hidden) return silent(false, {{"found", "no"}});
    curfew.hidden.clear();
    // Finding the cable also clears the night's warning, as the morning reset does.
    curfew.warned = curfew.ignored = false;
    return answered({{"found", "yes"}});
}

// Each row binds an action name to its handler; the other fields of ActionRule are not read in
// this file.
constexpr ActionRule kStoryActions[] = {
    {"onboard", true, true, 0, onboard},
    {"lesson", true, true, 0, lesson},
    {"modem_on", true, true, 0, modem_on},
    {"line", true, false, 0, line},
    {"talk", true, true, 0, talk},
    {"money", true, true, 0, money},
    {"errand_take", true, true, 0, errand_take},
    {"errand_refuse", true, true, 0, errand_refuse},
    {"errand_done", true, true, 0, errand_done},
    {"diary", true, true, 0, diary},
    {"scolded", true, true, 0, scolded},
    {"dad", true, true, 0, dad},
    {"warn", true, true, 0, warn},
    {"caught", true, true, 0, caught},
    {"search", true, true, 0, search},
};

} // namespace

std::span<const ActionRule> story_actions() {
    return kStoryActions;
}

void start_story(HomeState& home, const HomeEconomy& economy, double game_seconds) {
    // Sets the starting mood and today's allowance of asks for a new account.
    home.mother.mood = economy.mood;
    new_day_asks(home.mother, economy, day_of(game_seconds));
    // Game time is shifted back by the morning hour, so times before the morning belong to the
    // previous day. With a morning hour of 7, a start at 3:00 on day 80 stores 79, and the 7:00
    // tick then counts as a new morning.
    home.curfew.morning_day = day_of(game_seconds - economy.curfew.morning * kHour);
}

StoryTick story_clock(HomeState& home, const HomeEconomy& economy, double game_seconds) {
    StoryTick tick;
    MotherState& mother = home.mother;
    CurfewState& curfew = home.curfew;
    StoryState& story = home.story;
    // Asks are refilled before anything else, and a new day alone marks the tick changed.
    tick.changed = new_day_asks(mother, economy, day_of(game_seconds));
    // The cable is returned at the first morning after the catch, even if the player never found
    // it.
    if (curfew.cable_taken() && game_seconds >= cable_back_time(curfew.caught, economy)) {
        curfew.hidden.clear();
        curfew.warned = curfew.ignored = false;
        tick.events.push_back({"cable_back", "0"});
    }
    // morning_day advances once per game morning. Passing it ends the warning, the ignore flag and
    // any pending check, all without an event.
    const int64_t morning = day_of(game_seconds - economy.curfew.morning * kHour);
    if (curfew.morning_day < morning) { // the night is over, and her watch with it
        curfew.morning_day = morning;
        curfew.warned = curfew.ignored = false;
        curfew.check = 0;
        tick.changed = true;
    }
    // With modem_gift_hours of 2, a lesson at 19:00 delivers the modem at the first tick at or
    // after 21:00. mshop is cleared, so the delivery happens once.
    if (story.mshop && game_seconds >= story.mshop_since + economy.story.modem_gift_hours * kHour) {
        story.mshop = false;
        // max keeps a modem that is already connected (2) from dropping back to delivered (1).
        story.modem = std::max(story.modem, 1);
        // The trial card is granted only if none is left; a positive balance is kept as it is.
        if (home.cards.trial <= 0) home.cards.trial = economy.story.trial;
        tick.events.push_back({"modem_gift", num(story.modem)});
    }
    // The deadline is shop_closes hours into the day the errand was given, not the current day, so
    // an errand left overnight fails at the next tick.
    if (mother.errand &&
        game_seconds >= static_cast<double>(mother.errand_day) * kDay + economy.mother.shop_closes * kHour) {
        mother.errand = false;
        change_mood(mother, kFailedMood);
        tick.events.push_back({"errand", "failed"});
    }
    // Any event also marks the tick changed, on top of the quiet new-day and new-morning changes.
    tick.changed |= !tick.events.empty();
    return tick;
}

void append_story_fields(const HomeState& home, double game_seconds, std::vector<std::string>& fields) {
    const MotherState& mother = home.mother;
    const CurfewState& curfew = home.curfew;
    const StoryState& story = home.story;
    const std::string_view room = hiding_room(curfew.hidden);
    // The check and the game time both in whole game seconds: the game waits the difference.
    const auto whole = [](double seconds) { return num(static_cast<int64_t>(std::floor(seconds))); };
    // Key order is fixed. clue and clueroom are empty when nothing is hidden, because hiding_room
    // of an empty place is empty. catch is 0 when no check is pending.
    fields.insert(fields.end(),
                  {"asks=" + num(mother.asks), "scold=" + num(mother.scold), "mood=" + num(mother.mood),
                   flag("errand", mother.errand), flag("diary", mother.diary_day == day_of(game_seconds)),
                   flag("onboard", story.onboard), flag("lesson", story.lesson),
                   flag("cable", curfew.cable_taken()), "clue=" + std::string(room_clue(room)),
                   "clueroom=" + std::string(room), "catch=" + whole(curfew.check),
                   "gs=" + whole(game_seconds), flag("ignored", curfew.ignored),
                   flag("warned", curfew.warned), "modem=" + num(story.modem), "line=" + num(story.line),
                   flag("mshop", story.mshop)});
}

std::vector<std::string> ask_money(HomeState& home, const HomeEconomy& economy, double game_seconds,
                                   int bad_marks) {
    MotherState& mother = home.mother;
    const int64_t day = day_of(game_seconds);
    // Refreshing the asks here means the first request of a new day sees the full allowance even
    // before story_clock has ticked.
    new_day_asks(mother, economy, day);
    const auto verdict = [](int64_t amount, const char* word) { return Event{"money", num(amount), word}; };
    // Verdicts are checked in priority order: dirty, then ban, grades, soon and limit. Only the
    // grades verdict carries a non-zero amount, and that amount is the number of bad marks.
    if (home.needs[NeedHygiene] < 300) return verdict(0, "dirty");
    if (day <= mother.money_ban_day) return verdict(0, "ban");
    if (bad_marks > 0) return verdict(bad_marks, "grades");
    if (game_seconds - mother.last_money < economy.mother.soon_hours * kHour) return verdict(0, "soon");
    if (mother.asks <= 0) return verdict(0, "limit");
    // The amount is one entry of the configured list, chosen at random. The parser rejects an
    // empty list, so there is always an entry to choose from.
    const int amount = economy.mother.money[random_below(static_cast<uint32_t>(economy.mother.money.size()))];
    home.pocket += amount;
    --mother.asks;
    mother.last_money = game_seconds;
    return verdict(amount, "ok");
}

HactResult hand_over_loaf(HomeState& home, const HomeEconomy& economy, bool loaf) {
    // Without a loaf, the nobread event is sent silently and the errand stays on.
    if (!loaf) return silent(false, {{"errand", "nobread"}});
    home.mother.errand = false;
    home.pocket += economy.mother.errand_reward;
    change_mood(home.mother, kLoafMood);
    return answered({{"errand", "done", num(economy.mother.errand_reward)}});
}

std::string_view hiding_room(std::string_view place) {
    // Both lookups are linear scans of the small tables and return an empty view for an unknown
    // id.
    for (const HidingPlace& p : kPlaces)
        if (p.id == place) return p.room;
    return {};
}

std::string_view room_clue(std::string_view room) {
    for (const HidingRoom& r : kRooms)
        if (r.id == room) return r.clue;
    return {};
}
