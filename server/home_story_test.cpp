/*
 * Tests the story actions through apply_hact and story_clock on a fixture home, then end to end
 * through ServerHarness. The Story fixture builds state with first_day_home, runs each action line
 * with game_seconds and at_home set, and checks refusal codes, events and the resulting HomeState.
 * at() turns a day number and a fractional hour into game seconds. Several tests drive one home
 * through a sequence, so each step depends on the state the earlier ones left. The StoryServer
 * tests instead send protocol lines, advance the harness clock and inspect the HOME, HEV and
 * stored records.
 */
#include "server/content_file.h"
#include "server/crypto.h"
#include "server/home_story.h"
#include "server/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Event = std::vector<std::string>;
using Events = std::vector<Event>;

// The tests rely on day 85 counting as a Sunday under sunday()'s rule and on day 80 as a weekday,
// five days earlier.
constexpr int64_t kTuesday = 80, kSunday = 85; // 20 and 25 November 2001

// For example, at(80, 18.5) is 80 × 86400 + 66600 seconds.
double at(int64_t day, double hour) {
    return static_cast<double>(day) * 86400 + hour * 3600;
}

class Story : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(crypto_start()); }

    // The first word of the line names the action, and the rest are its arguments, passed as a
    // subspan.
    HactResult run(std::vector<std::string_view> line, double game_seconds) {
        HactContext context;
        context.game_seconds = game_seconds;
        context.at_home = true;
        return apply_hact(home, line[0], std::span(line).subspan(1), context, economy);
    }
    // Refusal code, or "" when accepted.
    std::string code(std::vector<std::string_view> line, double game_seconds) {
        return run(std::move(line), game_seconds).refusal;
    }
    StoryTick clock(double game_seconds) { return story_clock(home, economy, game_seconds); }

    HomeEconomy economy;
    // Each test starts from the first-day home at 18:00 on the Tuesday; cases that need a fresh
    // home reassign it.
    HomeState home = first_day_home(economy, at(kTuesday, 18));
};

TEST_F(Story, StepsComeInOrderAndOnlyTheLineGoesBack) {
    struct Step {
        std::vector<std::string_view> hact;
        std::string refusal;
        StoryState after;
    };
    const double t = at(kTuesday, 18.5);
    // Each step checks the refusal code and the whole StoryState afterwards. A refused step must
    // leave the state exactly as it was, and repeats must not move mshop_since.
    const Step steps[] = {
        {{"lesson"}, "order", {}},
        {{"modem_on"}, "order", {}},
        {{"line", "1"}, "order", {}},
        {{"onboard"}, "", {.onboard = true}},
        {{"lesson"}, "", {.onboard = true, .lesson = true, .mshop = true, .mshop_since = t}},
        // Repeated after a reconnect: nothing changes, the trip is not restarted.
        {{"onboard"}, "", {.onboard = true, .lesson = true, .mshop = true, .mshop_since = t}},
        {{"lesson"}, "", {.onboard = true, .lesson = true, .mshop = true, .mshop_since = t}},
        {{"modem_on"}, "order", {.onboard = true, .lesson = true, .mshop = true, .mshop_since = t}},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(code(s.hact, t), s.refusal) << s.hact[0];
        EXPECT_EQ(home.story, s.after) << s.hact[0];
    }

    // The modem comes home; the wiring follows in order.
    clock(t + 2 * 3600);
    // The sequence walks the line's rules: cable before the modem is on, plug before the cable is
    // run, out-of-range arguments, 2 to 1 forbidden, 0 to 2 forbidden, and re-wiring through 0.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> wiring = {
        {{"line", "1"}, "order"}, {{"modem_on"}, ""},  {{"line", "2"}, "order"}, {{"line", "3"}, "args"},
        {{"line", "x"}, "args"},  {{"line"}, "args"},  {{"line", "1"}, ""},      {{"line", "2"}, ""},
        {{"line", "1"}, "order"}, {{"line", "0"}, ""}, {{"line", "2"}, "order"}, {{"line", "1"}, ""},
        {{"line", "2"}, ""},      {{"modem_on"}, ""},
    };
    int expected_line = 0;
    for (const auto& [hact, refusal] : wiring) {
        EXPECT_EQ(code(hact, t + 3 * 3600), refusal) << hact[0] << " " << (hact.size() > 1 ? hact[1] : "");
        // On an accepted line step, the expected value is the argument's digit; refusals keep the
        // previous value, and the value is checked after every step.
        if (refusal.empty() && hact[0] == "line") expected_line = hact[1][0] - '0';
        EXPECT_EQ(home.story.line, expected_line);
    }
    EXPECT_EQ(home.story.modem, 2);
    // The mother puts the telephone back while the player sleeps; he cannot pull it out asleep.
    home.asleep = true;
    // Putting the telephone back works while asleep; running the cable again is refused with
    // "asleep" and leaves the line at 0.
    EXPECT_EQ(code({"line", "0"}, t), "");
    EXPECT_EQ(code({"line", "1"}, t), "asleep");
    EXPECT_EQ(home.story.line, 0);
}

TEST_F(Story, TheModemComesTwoGameHoursAfterTheLessonWithTheTrialCard) {
    struct Case {
        int64_t trial_before, trial_after;
    };
    // The first case gets the economy's trial card, which is 3600 here; the second keeps its
    // existing 125.
    for (const Case c : {Case{0, 3600}, Case{125, 125}}) {
        home = first_day_home(economy, at(kTuesday, 18));
        home.cards.trial = c.trial_before;
        ASSERT_EQ(code({"onboard"}, at(kTuesday, 18)), "");
        ASSERT_EQ(code({"lesson"}, at(kTuesday, 19)), "");
        // The lesson is at 19:00, so 20.99 is just short of two game hours and 21:00 reaches them
        // exactly.
        EXPECT_TRUE(clock(at(kTuesday, 20.99)).events.empty());
        EXPECT_EQ(home.story.modem, 0);
        EXPECT_EQ(clock(at(kTuesday, 21)).events, (Events{{"modem_gift", "1"}}));
        EXPECT_EQ(home.story.modem, 1);
        EXPECT_FALSE(home.story.mshop);
        EXPECT_EQ(home.cards.trial, c.trial_after);
        // A later tick brings no second gift, because mshop was cleared.
        EXPECT_TRUE(clock(at(kTuesday, 23)).events.empty()); // once
    }
    // A modem already there (set by hand): the lesson sends nobody to the shop.
    home = first_day_home(economy, at(kTuesday, 18));
    // With a modem already present, the lesson must not start a shopping trip.
    home.story = {.onboard = true, .modem = 1};
    ASSERT_EQ(code({"lesson"}, at(kTuesday, 19)), "");
    EXPECT_FALSE(home.story.mshop);
}

TEST_F(Story, PocketMoneyAnswersEveryRequestWithAVerdict) {
    struct Case {
        const char* label;
        double hygiene;
        int64_t ban_day;
        int bad_marks;
        double last_money_hours_ago;
        int asks;
        std::string verdict, amount; // amount "" for ok: one of the list
    };
    // Each row changes one condition from a passing base (hygiene 300, no ban, no marks, long
    // since the last money, asks left). The "dirty beats all" row shows that priority decides when
    // several apply.
    const Case cases[] = {
        {"unwashed", 299, -1, 0, 99, 2, "dirty", "0"},
        {"truant today", 300, kTuesday, 0, 99, 2, "ban", "0"},
        {"truant tomorrow", 300, kTuesday + 1, 0, 99, 2, "ban", "0"},
        {"ban over", 300, kTuesday - 1, 0, 99, 2, "ok", ""},
        {"bad marks", 300, -1, 2, 99, 2, "grades", "2"},
        {"just given", 300, -1, 0, 0.99, 2, "soon", "0"},
        {"no asks left", 300, -1, 0, 1, 0, "limit", "0"},
        {"dirty beats all", 10, kTuesday, 1, 0, 0, "dirty", "0"},
        {"granted", 300, -1, 0, 1, 1, "ok", ""},
    };
    const double now = at(kTuesday, 18);
    for (const Case& c : cases) {
        home = first_day_home(economy, now);
        home.needs[NeedHygiene] = c.hygiene;
        home.mother.money_ban_day = c.ban_day;
        // 0.99 hours ago gives soon and one hour gives ok, which places the wait at one game hour
        // in this economy.
        home.mother.last_money = now - c.last_money_hours_ago * 3600;
        home.mother.asks = c.asks;
        const int64_t pocket = home.pocket;
        const Event answer = ask_money(home, economy, now, c.bad_marks);
        ASSERT_EQ(answer.size(), 3u) << c.label;
        EXPECT_EQ(answer[0], "money");
        EXPECT_EQ(answer[2], c.verdict) << c.label;
        if (c.verdict != "ok") {
            EXPECT_EQ(answer[1], c.amount) << c.label;
            EXPECT_EQ(home.pocket, pocket) << c.label;
            EXPECT_EQ(home.mother.asks, c.asks) << c.label;
            continue;
        }
        // A granted amount must come from the configured list and be added to the pocket and to
        // last_money.
        const int amount = std::stoi(answer[1]);
        EXPECT_NE(std::find(economy.mother.money.begin(), economy.mother.money.end(), amount),
                  economy.mother.money.end())
            << amount;
        EXPECT_EQ(home.pocket, pocket + amount) << c.label;
        EXPECT_EQ(home.mother.asks, c.asks - 1) << c.label;
        EXPECT_EQ(home.mother.last_money, now);
    }

    // Through the action: two a day, an hour apart, never an ERR; a new day brings two more.
    home = first_day_home(economy, now);
    std::vector<std::string> verdicts;
    // The sequence gives ok (asks 2 to 1), then soon half an hour later, then ok (1 to 0), then
    // limit twice. The last time is day 81 at 0.1 h, a new day with fresh asks, so it gives ok
    // again.
    for (double hour : {18.0, 18.5, 19.0, 20.5, 23.9, 24.1})
        for (const Event& e : run({"money"}, at(kTuesday, hour)).events) verdicts.push_back(e.at(2));
    EXPECT_EQ(verdicts, (std::vector<std::string>{"ok", "soon", "ok", "limit", "limit", "ok"}));
    EXPECT_EQ(home.mother.asks, 1);
    // This request is soon after the 24.1 grant, and a refusal neither stores anything nor resends
    // HOME.
    const HactResult refused_one = run({"money"}, at(kTuesday + 1, 0.2));
    EXPECT_FALSE(refused_one.changed) << "a refusal is not stored";
    EXPECT_FALSE(refused_one.answer_home);
}

TEST_F(Story, TheErrandIsOfferedOnceADayInItsHoursAndFailsAtClosingTime) {
    struct Case {
        int64_t day;
        double hour;
        bool lesson;
        std::string refusal;
    };
    // The rows probe the edges of the weekday window (14:30 and 19:00) and the Sunday window (9:00
    // and 18:59), plus one row without the lesson.
    const Case cases[] = {
        {kTuesday, 14.49, true, "errand"}, {kTuesday, 14.5, true, ""}, {kTuesday, 19, true, "errand"},
        {kSunday, 8.99, true, "errand"},   {kSunday, 9, true, ""},     {kSunday, 18.99, true, ""},
        {kTuesday, 15, false, "errand"},
    };
    for (const Case& c : cases) {
        for (const char* action : {"errand_take", "errand_refuse"}) {
            home = first_day_home(economy, at(c.day, 0));
            home.story.onboard = true;
            home.story.lesson = c.lesson;
            // A refused take or refuse must leave the whole home untouched.
            const HomeState before = home;
            const HactResult r = run({action}, at(c.day, c.hour));
            EXPECT_EQ(r.refusal, c.refusal) << action << " " << c.day << " " << c.hour;
            if (!c.refusal.empty()) {
                EXPECT_EQ(home, before);
            }
        }
    }

    home = first_day_home(economy, at(kTuesday, 0));
    home.story = {.onboard = true, .lesson = true};
    const int64_t pocket = home.pocket;
    EXPECT_EQ(code({"errand_done"}, at(kTuesday, 15)), "errand"); // not sent yet
    EXPECT_EQ(run({"errand_take"}, at(kTuesday, 15)).events, (Events{{"errand", "given"}}));
    EXPECT_TRUE(home.mother.errand);
    EXPECT_EQ(home.pocket, pocket + economy.mother.errand_money);
    // Taken again after a reconnect, or refused after all: not paid twice.
    EXPECT_EQ(code({"errand_take"}, at(kTuesday, 15.1)), "errand");
    EXPECT_EQ(code({"errand_refuse"}, at(kTuesday, 15.1)), "errand");
    EXPECT_EQ(home.pocket, pocket + economy.mother.errand_money);
    // Back without a loaf: the backpack is not on the server, so there never is one yet.
    const HactResult done = run({"errand_done"}, at(kTuesday, 16));
    EXPECT_EQ(done.events, (Events{{"errand", "nobread"}}));
    EXPECT_FALSE(done.changed);
    EXPECT_TRUE(home.mother.errand);

    EXPECT_TRUE(clock(at(kTuesday, 20.99)).events.empty());
    // Closing time here is 21:00, and the failure costs 10 mood.
    EXPECT_EQ(clock(at(kTuesday, 21)).events, (Events{{"errand", "failed"}}));
    EXPECT_FALSE(home.mother.errand);
    EXPECT_EQ(home.mother.mood, economy.mood - 10);
    // The next day she asks again; refusing upsets her a little.
    EXPECT_EQ(run({"errand_refuse"}, at(kTuesday + 1, 15)).events, (Events{{"errand", "refused"}}));
    // Refusing the next day costs 5 more, for −15 in total; it also uses up that day, so take is
    // then refused.
    EXPECT_EQ(home.mother.mood, economy.mood - 15);
    EXPECT_EQ(code({"errand_take"}, at(kTuesday + 1, 15.5)), "errand");

    // A loaf handed over ends the errand with her reward.
    home.mother.errand = true;
    const int64_t before = home.pocket;
    EXPECT_EQ(hand_over_loaf(home, economy, true).events,
              (Events{{"errand", "done", std::to_string(economy.mother.errand_reward)}}));
    EXPECT_FALSE(home.mother.errand);
    EXPECT_EQ(home.pocket, before + economy.mother.errand_reward);
    // The loaf's +10 brings the running total from −15 to −5.
    EXPECT_EQ(home.mother.mood, economy.mood - 5);
}

TEST_F(Story, TalksFatherScoldingAndTheDiary) {
    const double t = at(kTuesday, 18);
    home.needs[NeedSocial] = 500;
    home.mother.mood = 99;
    // Each row is hours after the first talk at t, and the Social need after talking then. The
    // gain grows with the time since the previous talk: 0.2 h adds nothing, 0.5 h adds 20 and 1.1
    // h adds 60.
    const double social_after[][2] = {{0, 560}, {0.2, 560}, {0.5, 580}, {1.6, 640}};
    for (const auto& [hours_later, social] : social_after) {
        EXPECT_EQ(code({"talk"}, t + hours_later * 3600), "");
        EXPECT_EQ(home.needs[NeedSocial], social) << hours_later;
    }
    // Only the first talk raises mood above the starting 99, and change_mood caps it at 100.
    EXPECT_EQ(home.mother.mood, 100); // capped

    EXPECT_EQ(code({"dad"}, at(kSunday, 19.5)), "order"); // no computer given yet: no calls
    home.story.onboard = true;
    // The window is Sunday 19:00 to 21:15, so Tuesday, Sunday 18.99 and Sunday 21.3 are all
    // outside it.
    for (const double when : {at(kTuesday, 19.5), at(kSunday, 18.99), at(kSunday, 21.3)})
        EXPECT_EQ(code({"dad"}, when), "time") << when;
    const int64_t pocket = home.pocket;
    const Event paid{"dad", std::to_string(economy.mother.dad)};
    EXPECT_EQ(run({"dad"}, at(kSunday, 19.5)).events, (Events{paid}));
    EXPECT_EQ(run({"dad"}, at(kSunday, 20)).events, (Events{{"dad", "0"}})); // a repeat pays nothing
    EXPECT_EQ(home.pocket, pocket + economy.mother.dad);
    // The next Sunday's call pays again, because dad_day only matches the same day.
    EXPECT_EQ(run({"dad"}, at(kSunday + 7, 20.5)).events, (Events{paid}));

    const HomeState calm = home;
    // With scold at 0, scolded is still answered, but the home must compare equal to its earlier
    // state.
    EXPECT_TRUE(run({"scolded"}, t).answer_home);
    EXPECT_EQ(home, calm) << "nothing to scold for";
    home.mother.scold = 3;
    EXPECT_EQ(code({"scolded"}, t), "");
    EXPECT_EQ(home.mother.scold, 0);
    EXPECT_EQ(home.mother.mood, calm.mother.mood - 5);
    home.needs[NeedHygiene] = 1000;
    // Hygiene and last_money are set so that only the ban can refuse. Day 81 is under the ban, and
    // day 82 is past it.
    home.mother.last_money = kNeverSeconds;
    EXPECT_EQ(run({"money"}, at(kTuesday + 1, 20)).events.at(0).at(2), "ban"); // "tomorrow without money"
    EXPECT_EQ(run({"money"}, at(kTuesday + 2, 9)).events.at(0).at(2), "ok");

    EXPECT_EQ(run({"diary"}, t).text, "Сегодня оценок нет.");
}

TEST_F(Story, TheWarningSetsTheCheckAndTheMorningEndsTheWatch) {
    std::set<double> delays;
    // Alternates sleep and ignore on fresh homes and records each check delay read back from the
    // HOME fields.
    for (int i = 0; i < 40; ++i) {
        const char* answer = i % 2 ? "ignore" : "sleep";
        home = first_day_home(economy, at(kTuesday, 18));
        ASSERT_EQ(code({"warn", answer}, at(kTuesday, 22)), "");
        EXPECT_TRUE(home.curfew.warned);
        EXPECT_EQ(home.curfew.ignored, i % 2 == 1);
        // The game waits catch - gs from the HOME line.
        const std::vector<std::string> fields = home_fields(home, at(kTuesday, 22));
        const auto value = [&](const std::string& key) {
            const auto it = std::find_if(fields.begin(), fields.end(),
                                         [&](const std::string& f) { return f.starts_with(key + "="); });
            return it == fields.end() ? -1.0 : std::stod(it->substr(key.size() + 1));
        };
        // catch and gs are whole game seconds, so the difference divided by 3600 is the delay in
        // hours.
        const double delay = (value("catch") - value("gs")) / 3600;
        EXPECT_GE(delay, 1.5);
        EXPECT_LE(delay, 4.0);
        delays.insert(delay);
    }
    // With 40 draws over a million steps, more than 30 distinct delays shows the delay is drawn at
    // random.
    EXPECT_GT(delays.size(), 30u) << "drawn at random";
    EXPECT_EQ(code({"warn", "later"}, at(kTuesday, 22)), "args");
    EXPECT_EQ(code({"warn"}, at(kTuesday, 22)), "args");

    // The morning here is 7:00. The watch survives until then, and it ends with a change but no
    // event.
    EXPECT_TRUE(clock(at(kTuesday + 1, 6.99)).events.empty());
    EXPECT_TRUE(home.curfew.warned);
    const StoryTick morning = clock(at(kTuesday + 1, 7));
    EXPECT_TRUE(morning.changed);
    EXPECT_TRUE(morning.events.empty());
    EXPECT_FALSE(home.curfew.warned || home.curfew.ignored);
    EXPECT_EQ(home.curfew.check, 0);
}

TEST_F(Story, TheFirstCatchIsForgivenThenTheCableIsHiddenAndSearchedFor) {
    const double late = at(kTuesday, 23.5);
    // With nothing hidden, even a valid place is refused with "order".
    EXPECT_EQ(code({"search", "sofa"}, late), "order"); // nothing hidden
    EXPECT_EQ(code({"caught"}, at(kTuesday, 22.5)), "time");
    // A pending check, even one before 23:00, lets the catch through at 22:30. The first catch is
    // then forgiven without a mood change.
    home.curfew.check = at(kTuesday, 22.4); // her check came before 23:00: the client's to ignore
    EXPECT_EQ(run({"caught"}, at(kTuesday, 22.5)).events, (Events{{"let_go", "0"}}));
    EXPECT_FALSE(home.curfew.cable_taken());
    EXPECT_EQ(home.curfew.check, 0);
    EXPECT_EQ(home.mother.mood, economy.mood);

    const HactResult hidden = run({"caught"}, late);
    ASSERT_EQ(hidden.events.size(), 1u);
    const Event& e = hidden.events[0];
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0], "hidden");
    EXPECT_EQ(e[1], hiding_room(home.curfew.hidden)) << "the room of the place she chose";
    EXPECT_EQ(e[2], room_clue(e[1]));
    EXPECT_FALSE(e[2].empty());
    EXPECT_EQ(home.mother.mood, economy.mood - 15);
    // A second catch while the cable is taken is refused.
    EXPECT_EQ(code({"caught"}, late), "order");

    // Every place answers; the right one gives the cable back.
    EXPECT_EQ(code({"search", "attic"}, late), "args");
    EXPECT_EQ(code({"search"}, late), "args");
    home.curfew.warned = home.curfew.ignored = true;
    const std::string place = home.curfew.hidden;
    // Every hiding place except the chosen one answers found=no without any stored change.
    for (const char* other : {"rug", "sofa", "stenka", "tv", "bathcab", "tank", "breadbox", "oven", "fridge",
                              "boots", "momward"}) {
        if (other == place) continue;
        const HactResult r = run({"search", other}, late);
        EXPECT_EQ(r.events, (Events{{"found", "no"}})) << other;
        EXPECT_FALSE(r.changed);
    }
    EXPECT_EQ(run({"search", place}, late).events, (Events{{"found", "yes"}}));
    EXPECT_FALSE(home.curfew.cable_taken());
    EXPECT_FALSE(home.curfew.warned || home.curfew.ignored);
    EXPECT_EQ(code({"search", place}, late), "order");

    // Her choice covers every room.
    std::set<std::string> rooms;
    // Each run clears hidden so the catch is accepted again. 300 draws make a missing room
    // practically impossible when each room has a 1/6 chance.
    for (int i = 0; i < 300; ++i) {
        home.curfew.hidden.clear();
        rooms.insert(run({"caught"}, late).events.at(0).at(1));
    }
    EXPECT_EQ(rooms, (std::set<std::string>{"liv", "kit", "bath", "toilet", "hall", "mom"}));
}

TEST_F(Story, TheCableComesBackTheNextMorning) {
    // forgiven is preset so the first catch here already takes the cable.
    home.curfew.forgiven = true;
    struct Case {
        double caught, not_yet, back;
    };
    // The first case is caught before midnight and returns at 7:00 the next day. The second is
    // caught at 1:00 that day, before its morning, and is returned by the 7:30 tick.
    const Case cases[] = {
        {at(kTuesday, 23.5), at(kTuesday + 1, 6.99), at(kTuesday + 1, 7)},
        {at(kTuesday + 1, 1), at(kTuesday + 1, 6.99), at(kTuesday + 1, 7.5)},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(run({"caught"}, c.caught).events.empty());
        ASSERT_TRUE(home.curfew.cable_taken());
        EXPECT_TRUE(clock(c.not_yet).events.empty());
        EXPECT_EQ(clock(c.back).events, (Events{{"cable_back", "0"}}));
        EXPECT_FALSE(home.curfew.cable_taken());
    }
}

TEST(StoryEconomy, TheShippedFileIsTheBuiltInEconomyAndItsRangesAreChecked) {
    std::string text;
    ASSERT_TRUE(read_content_file(std::string(DIALGRAD_SERVER_CONTENT) + "/home_economy.ini", text));
    HomeEconomy read;
    // These non-default values are set before parsing, so the equality check proves the file
    // overwrote them.
    read.mother.money = {1};
    read.curfew.morning = 9;
    std::string error;
    ASSERT_TRUE(parse_home_economy(text, read, error)) << error;
    EXPECT_EQ(read, HomeEconomy{});

    // Each broken input must fail and leave the target at its defaults, so a bad file never
    // half-applies.
    for (const char* broken : {"[mother]\nmoney = 10,,20\n", "[mother]\nmoney =\n", "[mother]\nmoney = 0\n",
                               "[curfew]\ncheck_from = 5\ncheck_to = 2\n", "[story]\ntrial = -1\n",
                               "[mother]\nshop_closes = 18\n"}) {
        HomeEconomy unchanged;
        EXPECT_FALSE(parse_home_economy(broken, unchanged, error)) << broken;
        EXPECT_EQ(unchanged, HomeEconomy{}) << broken;
    }
}

// [through the server]

using H = ServerHarness;

// Returns "?" when the key is absent, so a missing field fails the comparison instead of matching
// an empty value.
std::string home_value(const Fields& home, const std::string& key) {
    for (const std::string& field : home)
        if (field.starts_with(key + "=")) return field.substr(key.size() + 1);
    return "?";
}

TEST(StoryServer, TheModemComesByItselfAndTheLineNeedsItsWire) {
    ServerSettings settings = H::test_settings();
    // At a clock rate of 60, each second advanced is one game minute, so advance(120) spans the
    // two-hour modem trip.
    settings.clock_rate = 60; // a game minute a second
    H h(settings);
    const ClientId a = h.guest();
    h.line(a, {"REG", "Mishka", "secret1", "1", "1990", "Омск", "1.0.0.0.0.0"});
    const int64_t account = std::stoll(H::named(h.take(a), "OK").back().at(2));
    h.line(a, {"JOIN", "home"});
    EXPECT_EQ(home_value(H::named(h.take(a), "HOME").at(0), "mood"), "60");
    h.line(a, {"WDIAL", "8-800-200-20-01"});
    const auto refused = H::named(h.take(a), "WFAIL");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0][1], "Модем не найден. Модем продаётся в компьютерном магазине «Бит и Байт».");

    h.line(a, {"HACT", "onboard"});
    h.line(a, {"HACT", "lesson"});
    const auto homes = H::named(h.take(a), "HOME");
    // onboard and lesson each produce a HOME line, and the second shows the shopping trip under
    // way.
    ASSERT_EQ(homes.size(), 2u);
    EXPECT_EQ(home_value(homes[1], "mshop"), "1");
    // At 119 game minutes there is no event yet; one more minute delivers the modem.
    h.advance(119);
    EXPECT_TRUE(H::named(h.take(a), "HEV").empty());
    h.advance(1);
    // The event, then the fresh HOME that carries it (the hour's weather may come too).
    const auto gift = h.take(a);
    const auto event = std::find(gift.begin(), gift.end(), Fields{"HEV", "modem_gift", "1"});
    ASSERT_NE(event, gift.end());
    const auto home = std::find_if(event, gift.end(), [](const Fields& f) { return f[0] == "HOME"; });
    ASSERT_NE(home, gift.end());
    // The HOME after the gift shows the delivered modem, the trip ended and the granted trial
    // card.
    EXPECT_EQ(home_value(*home, "modem") + " " + home_value(*home, "mshop") + " " + home_value(*home, "card"),
              "1 0 3600");

    h.line(a, {"HACT", "modem_on"});
    h.line(a, {"HACT", "line", "1"});
    h.line(a, {"HACT", "line", "2"});
    h.take(a);
    h.line(a, {"WDIAL", "8-800-200-20-01"});
    EXPECT_EQ(h.take(a), (std::vector<Fields>{{"WUP", "trial", "28800"}}));
    h.advance(10);
    h.take(a);
    // The telephone put back: the line is cut and billed no further.
    h.line(a, {"HACT", "line", "0"});
    const auto cut = h.take(a);
    ASSERT_EQ(H::named(cut, "WDOWN"),
              (std::vector<Fields>{{"WDOWN", "-", "Связь разорвана: нет гудка в линии."}}));
    HomeState stored;
    ASSERT_EQ(h.storage->load_home(account, stored), StoreResult::Ok);
    // After the line is cut, the card shows 10 fewer units than its 3600 start, for the 10 seconds
    // advanced. It stays the same after 20 more seconds and a disconnect, so billing stopped with
    // the cut.
    EXPECT_EQ(stored.cards.trial, 3590);
    EXPECT_EQ(stored.story.line, 0);
    h.advance(20);
    h.server->on_disconnect(a, h.now);
    ASSERT_EQ(h.storage->load_home(account, stored), StoreResult::Ok);
    EXPECT_EQ(stored.cards.trial, 3590);
}

TEST(StoryServer, ARepeatedRequestIsAnsweredAgainButNotPaidTwice) {
    H h;
    const ClientId a = h.citizen("Kopilka");
    h.line(a, {"HACT", "money"});
    const auto first = h.take(a);
    // A granted request produces the HEV and then a HOME line, with one ask left.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0][1] + " " + first[0][3], "money ok");
    const std::string pocket = home_value(first[1], "money");
    EXPECT_EQ(home_value(first[1], "asks"), "1");
    h.line(a, {"HACT", "money"});
    const auto again = h.take(a);
    // The repeat is refused as soon and gets only the event, with no HOME line.
    EXPECT_EQ(again, (std::vector<Fields>{{"HEV", "money", "0", "soon"}}));
    h.advance(60);
    // The next HOME shows the same pocket, so the refused repeat paid nothing.
    EXPECT_EQ(home_value(H::named(h.take(a), "HOME").at(0), "money"), pocket);
}

} // namespace
