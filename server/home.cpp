/*
 * Simulates a player's flat: needs that change with game time, a fridge restocked each game day,
 * sleep, pocket money and a piggy bank, plus the HOME field list sent to the client. apply_hact()
 * looks a client action up in kActions and in the story's table. It then checks where the player
 * is, whether they are asleep, and the gap since the last timed action, before running the action.
 * Homes keeps one Session per logged-in player. log_in loads or creates the state, simulate()
 * brings it up to the game clock on each action and tick, and save() writes it to Storage. log_out
 * and save_all advance the state and save before a session ends.
 */
#include "home.h"
#include "common/text.h"

#include "home_actions.h"
#include "home_story.h"

#include "log.h"
#include "presence.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

// [rules] ---------------------------------------------------------------------------------------

namespace {

std::string num(int64_t v) {
    return std::to_string(v);
}

constexpr double kDay = 86400, kHour = 3600;

// The last game day whose restock hour has come.
int64_t restock_day_due(double game_seconds, const HomeEconomy& economy) {
    const int64_t day = day_of(game_seconds);
    // Before the restock hour, the due day is yesterday. With restock_hour 8, 07:00 on day 5 gives
    // 4 and 09:00 gives 5.
    return hour_of(game_seconds) >= economy.restock_hour ? day : day - 1;
}

} // namespace

int64_t day_of(double game_seconds) {
    // floor rather than truncation, so negative seconds fall on negative days: -1 s is day -1.
    return static_cast<int64_t>(std::floor(game_seconds / kDay));
}

double hour_of(double game_seconds) {
    // The hour within its day, always in [0,24), also for negative time: -1 s gives about 23.9997.
    return (game_seconds - kDay * std::floor(game_seconds / kDay)) / kHour;
}

HomeState first_day_home(const HomeEconomy& economy, double game_seconds) {
    HomeState home;
    home.needs = economy.needs;
    home.pocket = economy.pocket;
    home.piggy = economy.piggy;
    home.fridge = economy.fridge;
    // restock_day starts at the day already due, so a new home is not restocked again at once, and
    // its fridge starts as economy.fridge.
    home.restock_day = restock_day_due(game_seconds, economy);
    home.simulated_at = game_seconds;
    start_story(home, economy, game_seconds);
    return home;
}

bool advance_needs(HomeState& home, Activity kind, double hours) {
    // apply_accident runs only when the needs overload returns true, and this function returns
    // that same result.
    if (!advance_needs(home.needs, kind, home.tired, hours)) return false;
    apply_accident(home.needs);
    return true;
}

Activity effective_activity(const HomeState& home, Place place) {
    // Asleep counts as Sleep everywhere except Town, where it counts as Idle. Away from home, or
    // with Tv chosen while the set is off, the activity is Idle.
    if (home.asleep) return place == Place::Town ? Activity::Idle : Activity::Sleep;
    if (place != Place::Home || (home.activity == Activity::Tv && !home.tv_on)) return Activity::Idle;
    return home.activity;
}

bool advance_to(HomeState& home, Activity kind, double game_seconds) {
    bool accident = false;
    // At most an hour per step, so that a long stretch (a night asleep) has each accident in turn.
    while (home.simulated_at < game_seconds) {
        // From 22:30 to 01:00 the steps are 1 h, 1 h and 0.5 h.
        const double step = std::min(kHour, game_seconds - home.simulated_at);
        accident |= advance_needs(home, kind, step / kHour);
        home.simulated_at += step;
    }
    return accident;
}

void resume_home(HomeState& home, const HomeEconomy& economy, double game_seconds) {
    home.simulated_at = std::min(home.simulated_at, game_seconds); // the clock was set back
    // An asleep player keeps sleeping through the offline time. An awake one skips it, with needs
    // left unchanged.
    if (home.asleep) {
        advance_to(home, Activity::Sleep, game_seconds);
    } else {
        home.simulated_at = game_seconds;
    }
    restock_if_due(home, economy, game_seconds);
}

bool restock_if_due(HomeState& home, const HomeEconomy& economy, double game_seconds) {
    const int64_t due = restock_day_due(game_seconds, economy);
    // Does nothing when the due day, or a later one, is already recorded. Missed days are not
    // counted: one restock covers any gap.
    if (home.restock_day >= due) return false;
    home.restock_day = due;
    // A restock only tops up the fridge; a food already above economy.restock keeps its count.
    for (int i = 0; i < kFoodCount; ++i) home.fridge[i] = std::max(home.fridge[i], economy.restock[i]);
    return true;
}

int late_sleep_penalty(const LateSleepRule& rule, double bedtime_hour) {
    // Hours past the rule's hour, counted only while the night lasts (until 7:00).
    const double late = std::fmod(bedtime_hour - rule.from_hour + 48, 24);
    const double window = std::fmod(7 - rule.from_hour + 48, 24);
    if (late >= window) return 0;
    // Rounded to a whole number, then capped at rule.cap.
    return static_cast<int>(std::min<double>(rule.cap, std::lround(rule.per_hour * late)));
}

namespace {

// cards=<seconds>:<night until>,... for cards 1-3.
std::string cards_text(const CardBalances& cards) {
    std::string text = "cards=";
    for (size_t i = 0; i < cards.seconds.size(); ++i) {
        if (i) text += ',';
        text += num(cards.seconds[i]) + ":" + num(cards.night_until[i]);
    }
    return text;
}

} // namespace

std::vector<std::string> home_fields(const HomeState& home, double game_seconds) {
    std::string needs = "needs=";
    for (int i = 0; i < kNeedCount; ++i) {
        if (i) needs += ',';
        // Needs are sent rounded to whole numbers.
        needs += num(std::lround(home.needs[i]));
    }
    const CalendarDate d = calendar_date(day_of(game_seconds));
    char date[48];
    std::snprintf(date, sizeof date, "date=%02d.%02d.%d", d.day, d.month, d.year);
    std::vector<std::string> fields = {needs,
                                       "money=" + num(home.pocket),
                                       "piggy=" + num(home.piggy),
                                       "fridge=" + fridge_text(home.fridge),
                                       std::string("sleep=") + (home.asleep ? "1" : "0"),
                                       "tired=" + num(home.tired),
                                       std::string("tvon=") + (home.tv_on ? "1" : "0"),
                                       "tvch=" + num(home.tv_channel),
                                       "pos=" + num(home.pos_x) + "," + num(home.pos_z) + "," +
                                           num(home.pos_yaw),
                                       date,
                                       "card=" + num(home.cards.trial),
                                       cards_text(home.cards)};
    // The story appends its fields after the fixed ones, which keep the order listed.
    append_story_fields(home, game_seconds, fields);
    return fields;
}

// [actions] -------------------------------------------------------------------------------------

namespace {

using Args = HactArgs;
using hact::answered;
using hact::bad_arguments;
using hact::refused;
using hact::silent;

std::string time_text(double game_seconds) {
    const double hour = hour_of(game_seconds);
    char text[16];
    // Minutes come from the fractional hour: 18.0833 h gives 1085 minutes, and 1085 % 60 is 5, so
    // 18:05.
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(hour), static_cast<int>(hour * 60) % 60);
    return text;
}

std::string one_decimal(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

HactResult act(HomeState& home, Args args, const HactContext&, const HomeEconomy&) {
    const auto kind = parse_activity(args.empty() ? "" : args[0]);
    // Sleep cannot be chosen here; it goes through the sleep action, which sets sleep_began.
    if (!kind || *kind == Activity::Sleep) return bad_arguments();
    const bool changed = home.activity != *kind;
    home.activity = *kind;
    return silent(changed);
}

HactResult pos(HomeState& home, Args args, const HactContext& context, const HomeEconomy&) {
    if (args.empty()) { // leaving the flat
        const bool changed = home.pos_x != kNoPosition;
        // kNoPosition marks a player outside the flat. The changed flag looks at pos_x alone.
        home.pos_x = home.pos_z = kNoPosition;
        home.pos_yaw = 0;
        return silent(changed);
    }
    int x = 0, z = 0, yaw = 0;
    if (args.size() < 3 || !text::parse_number(args[0], x, -100000, 100000) ||
        !text::parse_number(args[1], z, -100000, 100000) ||
        !text::parse_number(args[2], yaw, -100000, 100000))
        return bad_arguments();
    // Checked after parsing, so malformed arguments answer bad_arguments even away from home.
    if (!context.at_home) return refused("away", "Это можно только дома.");
    // The flat's walkable floor, in hundredths of metres.
    home.pos_x = std::clamp(x, -195, 795);
    home.pos_z = std::clamp(z, -245, 795);
    // Yaw is clamped to ±315 after parsing within ±100000.
    home.pos_yaw = std::clamp(yaw, -315, 315);
    return silent(true);
}

HactResult eat(HomeState& home, Args args, const HactContext& context, const HomeEconomy&) {
    const int food = food_index(args.empty() ? "" : args[0]);
    if (food < 0) return bad_arguments();
    const EatRefusal refusal = eat_refusal(home.needs, home.fridge[food]);
    if (refusal != EatRefusal::None)
        return refused(refusal == EatRefusal::Full ? "full" : "empty",
                       eat_refusal_text(refusal, context.girl));
    // The food's count is lowered only after eat_refusal has answered None.
    --home.fridge[food];
    apply_food(home.needs, kFoods[food]);
    return answered();
}

HactResult wash(HomeState& home, Args, const HactContext&, const HomeEconomy&) {
    apply_wash(home.needs);
    return answered();
}

HactResult bath(HomeState& home, Args, const HactContext&, const HomeEconomy&) {
    apply_bath(home.needs);
    return answered();
}

HactResult toilet(HomeState& home, Args, const HactContext&, const HomeEconomy&) {
    apply_toilet(home.needs);
    return answered();
}

HactResult call(HomeState& home, Args args, const HactContext& context, const HomeEconomy&) {
    int friend_number = 0;
    if (args.empty() || !text::parse_number(args[0], friend_number, 0, 9)) return bad_arguments();
    // The chat's effect is given the game seconds since the previous call, and last_call then
    // moves to now.
    apply_friend_chat(home.needs, context.game_seconds - home.last_call);
    home.last_call = context.game_seconds;
    return answered();
}

HactResult sleep(HomeState& home, Args, const HactContext& context, const HomeEconomy&) {
    // Outside the night, a nosleep event carries the current game time. No refusal text is set and
    // the state stays as it was.
    if (!is_night(hour_of(context.game_seconds))) {
        HactResult r;
        r.events = {{"nosleep", time_text(context.game_seconds)}};
        return r;
    }
    // A repeated sleep keeps the first sleep_began, so the length and the penalty count from when
    // sleep began.
    if (!home.asleep) {
        home.asleep = true;
        home.sleep_began = context.game_seconds;
    }
    return answered();
}

HactResult wake(HomeState& home, Args, const HactContext& context, const HomeEconomy& economy) {
    if (!home.asleep) return refused("awake", "Ты и так не спишь.");
    const double hours = std::max(0.0, context.game_seconds - home.sleep_began) / kHour;
    // The penalty depends on the hour the player went to bed, not on when they wake.
    const int penalty = late_sleep_penalty(economy.late, hour_of(home.sleep_began));
    home.asleep = false;
    home.needs[NeedVigour] = std::min<double>(home.needs[NeedVigour], 1000 - penalty);
    // With a penalty of 30 and tired_per_point 2, tired becomes 160.
    home.tired = 100 + static_cast<int>(std::lround(penalty * economy.late.tired_per_point));
    return answered({{"woke", num(penalty), one_decimal(hours)}});
}

HactResult tv(HomeState& home, Args args, const HactContext&, const HomeEconomy&) {
    int on = 0, channel = 1;
    if (args.empty() || !text::parse_number(args[0], on, 0, 1)) return bad_arguments();
    // A missing or out-of-range channel falls back to 1 instead of being refused.
    if (args.size() < 2 || !text::parse_number(args[1], channel, 1, 5)) channel = 1;
    const bool changed = home.tv_on != (on == 1) || home.tv_channel != channel;
    home.tv_on = on == 1;
    home.tv_channel = channel;
    return silent(changed);
}

HactResult piggy(HomeState& home, Args args, const HactContext&, const HomeEconomy&) {
    const std::string_view way = args.empty() ? "" : args[0];
    if (way == "out") {
        const int64_t amount = home.piggy;
        home.pocket += amount;
        home.piggy = 0;
        HactResult r = answered({{"piggy", "out", num(amount)}});
        // Reported as changed only when there was money in the piggy bank.
        r.changed = amount > 0;
        return r;
    }
    if (way != "in") return bad_arguments();
    // An empty pocket is refused before the amount is parsed.
    if (home.pocket <= 0) return refused("empty", "Класть нечего: в кармане пусто.");
    int64_t amount = 0;
    // The upper bound is the smaller of the pocket and kPiggyMostPerPress, so a pocket of 4 allows
    // 1 to 4.
    if (args.size() < 2 ||
        !text::parse_number(args[1], amount, int64_t{1}, std::min(home.pocket, int64_t{kPiggyMostPerPress})))
        return refused("amount", "Положить можно от 1 до 10 р., но не больше, чем в кармане.");
    home.pocket -= amount;
    home.piggy += amount;
    return answered({{"piggy", "in", num(amount)}});
}

// The client's report of card time used on-line: the server bills the line from its own record.
HactResult online(HomeState&, Args, const HactContext&, const HomeEconomy&) {
    return silent(false);
}

// The client runs washing (1.8 s), the bath (4 s), the toilet (2.2 s) and a friend's chat (5 s)
// as timed actions and reports each at its end; a report sooner than its action can take after
// the previous one (less a little for the network) is scripted and refused.
constexpr ActionRule kActions[] = {
    {"act", false, false, 0, act},   {"pos", false, false, 0, pos},    {"eat", true, true, 0, eat},
    {"wash", true, true, 1.5, wash}, {"bath", true, true, 3.5, bath},  {"toilet", true, true, 2.0, toilet},
    {"call", true, true, 4.5, call}, {"sleep", true, false, 0, sleep}, {"wake", false, false, 0, wake},
    {"tv", true, false, 0, tv},      {"piggy", true, true, 0, piggy},  {"online", false, false, 0, online},
};

} // namespace

HactResult apply_hact(HomeState& home, std::string_view action, Args args, const HactContext& context,
                      const HomeEconomy& economy) {
    const ActionRule* rule = nullptr;
    // A later match overwrites an earlier one, so a story action with the same name as one in
    // kActions replaces it.
    for (const std::span<const ActionRule> table : {std::span<const ActionRule>(kActions), story_actions()})
        for (const ActionRule& r : table)
            if (r.name == action) rule = &r;
    if (!rule) return refused("unknown", "Сервер не знает такого действия.");
    if (rule->at_home && !context.at_home) return refused("away", "Это можно только дома.");
    if (rule->awake && home.asleep) return refused("asleep", "Сначала проснись.");
    // The checks run in a fixed order (unknown, away, asleep, busy), so an unknown action is
    // refused before anything else.
    if (context.since_timed_action < rule->min_gap) return refused("busy", "Не так быстро.");
    HactResult result = rule->apply(home, args, context, economy);
    // Only an action that succeeds and has a min_gap restarts the gap.
    result.timed = rule->min_gap > 0 && result.refusal.empty();
    return result;
}

// [sessions] ------------------------------------------------------------------------------------

namespace {

constexpr double kHomeRefreshGap = 60; // a fresh HOME while at home
constexpr double kSaveGap = 60;        // the needs run on: saved this often

} // namespace

Place place_of(const Player* p) {
    // A null player, a player with no room, and the airport all count as Elsewhere.
    if (!p || !p->room || p->room->kind == RoomKind::Airport) return Place::Elsewhere;
    return p->room->kind == RoomKind::Home ? Place::Home : Place::Town;
}

bool in_home(const Player& p) {
    return place_of(&p) == Place::Home;
}

bool Homes::log_in(Player& p, const Account& account) {
    const auto existing = sessions_.find(p.id);
    if (existing != sessions_.end()) {
        // Logging in with the same account again keeps the session. A different account first
        // closes the old session, saving it.
        if (existing->second.account == account.id) return true;
        log_out(p);
    }
    const double now = clock_.seconds(players_.now());
    Session s;
    s.account = account.id;
    s.girl = account.sex == 2;
    // NotFound gives a first-day home, and any other storage failure refuses the login.
    switch (storage_.load_home(account.id, s.state)) {
        case StoreResult::Ok:
            resume_home(s.state, economy_, now);
            break;
        case StoreResult::NotFound:
            s.state = first_day_home(economy_, now);
            break;
        default:
            return false;
    }
    // The state is saved before the session is kept, so a state that cannot be written ends the
    // login with false and no session.
    if (!save(s)) return false;
    sessions_.emplace(p.id, std::move(s));
    return true;
}

void Homes::log_out(Player& p) {
    const auto it = sessions_.find(p.id);
    if (it == sessions_.end()) return;
    Session& s = it->second;
    // Advances with the activity for the player's current place. The final save's failure is only
    // logged, and the session is dropped anyway.
    advance_to(s.state, effective_activity(s.state, place_of(&p)), clock_.seconds(players_.now()));
    save(s);
    sessions_.erase(it);
}

void Homes::joined(Player& p) {
    const auto it = sessions_.find(p.id);
    if (it == sessions_.end() || !in_home(p)) return;
    // simulate() runs with the previous activity before it is reset to Idle.
    simulate(p, it->second);
    it->second.state.activity = Activity::Idle; // the game enters its flat walking
    send_home(p, it->second);
}

void Homes::hact(Player& p, const dgc::Line& line) {
    const auto it = sessions_.find(p.id);
    if (it == sessions_.end()) return refuse(p, "guest", "Сначала пройдите паспортный контроль.");
    Session& s = it->second;
    simulate(p, s);
    const TimePoint now = players_.now();
    HactContext context;
    context.game_seconds = clock_.seconds(now);
    context.at_home = in_home(p);
    context.girl = s.girl;
    if (s.last_timed) context.since_timed_action = seconds_between(*s.last_timed, now);
    // Fields from index 2 onward are the arguments, while field 1 names the action.
    const std::vector<std::string_view> args(line.fields.begin() + std::min<size_t>(line.size(), 2),
                                             line.fields.begin() + line.size());
    // A copy kept so the state can be rolled back if the save fails.
    const HomeState before = s.state;
    const HactResult r = apply_hact(s.state, line[1], args, context, economy_);
    if (!r.refusal.empty()) return refuse(p, r.refusal, r.text);
    // What the client is told has been done is committed first.
    if (r.changed && (r.answer_home || !r.events.empty()) && !save(s)) {
        // Rolled back so the session never holds a reported change the database lacks. Silent
        // changes are not saved here and wait for the periodic save.
        s.state = before;
        return refuse(p, "error", "Ошибка сервера: действие не сохранилось. Попробуйте ещё раз.");
    }
    // The timed stamp is set only after the commit has passed.
    if (r.timed) s.last_timed = now;
    for (const auto& event : r.events) send_fields(p, "HEV", event);
    if (r.answer_home) send_home(p, s);
}

void Homes::tick() {
    const TimePoint now = players_.now();
    for (auto& [id, s] : sessions_) {
        Player* p = players_.find(id);
        if (!p) continue;
        simulate(*p, s);
        if (in_home(*p) && seconds_between(s.last_home, now) >= kHomeRefreshGap) send_home(*p, s);
        // Sessions of players not found are skipped, so they are not saved here.
        if (seconds_between(s.last_saved, now) >= kSaveGap) save(s);
    }
}

void Homes::save_all() {
    const double now = clock_.seconds(players_.now());
    for (auto& [id, s] : sessions_) {
        const Player* p = players_.find(id);
        // Unlike tick, a session whose player is gone is still advanced, with place_of(nullptr)
        // giving Elsewhere.
        advance_to(s.state, effective_activity(s.state, place_of(p)), now);
        save(s);
    }
}

CardBalances* Homes::cards(const Player& p) {
    const auto it = sessions_.find(p.id);
    // Points into sessions_ and stays valid only until that session is erased.
    return it == sessions_.end() ? nullptr : &it->second.state.cards;
}

const HomeState* Homes::state(const Player& p) const {
    const auto it = sessions_.find(p.id);
    return it == sessions_.end() ? nullptr : &it->second.state;
}

bool Homes::commit(Player& p) {
    const auto it = sessions_.find(p.id);
    // Saves, then sends a fresh HOME only if the player is in the flat.
    if (it == sessions_.end() || !save(it->second)) return false;
    if (in_home(p)) send_home(p, it->second);
    return true;
}

void Homes::simulate(Player& p, Session& s) {
    const double now = clock_.seconds(players_.now());
    const bool accident = advance_to(s.state, effective_activity(s.state, place_of(&p)), now);
    const bool restocked = restock_if_due(s.state, economy_, now);
    const StoryTick story = story_clock(s.state, economy_, now);
    // An accident, a restock or a story event triggers an immediate save and a HOME; anything else
    // waits.
    if (!accident && !restocked && story.events.empty()) return; // a quiet change waits for the next save
    save(s);
    // The game ignores events without an argument: each carries what it changed.
    if (accident) send_fields(p, "HEV", {"accident", num(std::lround(s.state.needs[NeedHygiene]))});
    if (restocked) send_fields(p, "HEV", {"restock", fridge_text(s.state.fridge)});
    for (const auto& event : story.events) send_fields(p, "HEV", event);
    send_home(p, s);
}

bool Homes::save(Session& s) {
    // last_saved is set even when the save fails, so tick waits a full kSaveGap before trying
    // again.
    s.last_saved = players_.now();
    if (storage_.save_home(s.account, s.state) == StoreResult::Ok) return true;
    LOG_ERROR("home of account %lld not saved", static_cast<long long>(s.account));
    return false;
}

void Homes::send_home(Player& p, Session& s) {
    // Restarts tick's kHomeRefreshGap countdown.
    s.last_home = players_.now();
    send_fields(p, "HOME", home_fields(s.state, clock_.seconds(players_.now())));
}

void Homes::refuse(Player& p, std::string_view code, std::string_view text) {
    players_.send(p, {"ERR", "HACT", code, text});
}

void Homes::send_fields(Player& p, std::string_view name, const std::vector<std::string>& fields) {
    // The views point into fields, which outlives this call. line_ is a reused buffer, cleared
    // before each line is encoded.
    std::vector<std::string_view> views{name};
    views.insert(views.end(), fields.begin(), fields.end());
    line_.clear();
    dgc::append_line(line_, views, dgc::kServerLimits);
    players_.send_encoded(p, line_);
}
