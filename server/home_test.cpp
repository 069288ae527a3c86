/*
 * Unit tests for the home simulation: need rates and bounds in advance_needs, the server's check
 * of the reported activity, catching up on time away, each home action parsed by apply_hact with
 * its refusal codes, events and timing flag, the daily fridge restock, the key=value state message
 * and the economy file parser. Helpers build a HomeState with chosen needs and a context at home
 * at a chosen game time. run splits a command line into an action and its arguments and applies it
 * against a fresh default economy. Needs are doubles indexed by the Need constants, and many cases
 * start every need at 500 and compare the values after one call.
 */
#include "server/home.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Needs = std::array<double, kNeedCount>;
using Event = std::vector<std::string>;

// Game seconds for a day and an hour of that day: at(80, 20) = 80*86400 + 20*3600 = 6984000. Hours
// past 24 run into the next day, which the sleep cases use.
double at(int64_t day, double hour) {
    return static_cast<double>(day) * 86400 + hour * 3600;
}

// A default HomeState with only the needs replaced, so every other field keeps its default.
HomeState home_with(Needs needs) {
    HomeState h;
    h.needs = needs;
    return h;
}

// A context with the player at home, by default at 20:00 on day 80.
HactContext at_home(double game_seconds = at(80, 20)) {
    HactContext c;
    c.game_seconds = game_seconds;
    c.at_home = true;
    return c;
}

// Takes line[0] as the action and the rest as its arguments, so line must not be empty. Each call
// builds a fresh default economy.
HactResult run(HomeState& h, std::vector<std::string_view> line, const HactContext& context = at_home()) {
    const HomeEconomy economy;
    return apply_hact(h, line[0], std::span(line).subspan(1), context, economy);
}

// Compares each of the kNeedCount needs within 1e-9 and labels a failure with the case and the
// need's index.
void expect_needs(const HomeState& h, const Needs& expected, const std::string& label) {
    for (int i = 0; i < kNeedCount; ++i) EXPECT_NEAR(h.needs[i], expected[i], 1e-9) << label << " need " << i;
}

// The expected drops give the rates. Idle at tired 100 lowers vigour (index 1) by 50 an hour, and
// at tired 200 over 2 hours it falls 50*2*2 = 200 to 300, so vigour's fall is multiplied by
// tired/100. Pc at 150 gives 500 - 90 = 410, a base of 60. Tv raises index 4 by 150 an hour, so 4
// hours would reach 1100 but stop at 1000.
TEST(HomeNeeds, FollowTheRateTableWithVigoursFallScaledByTiredness) {
    struct Case {
        Activity kind;
        int tired;
        double hours;
        Needs expected; // from 500 each
    };
    const Case cases[] = {
        {Activity::Idle, 100, 1, {445, 450, 470, 435, 455, 465}},
        {Activity::Tv, 100, 2, {390, 420, 440, 370, 800, 430}},
        {Activity::Pc, 150, 1, {445, 410, 470, 435, 620, 480}},
        {Activity::Idle, 200, 2, {390, 300, 440, 370, 410, 430}},
        // Sleep's rise is not scaled, and needs stop at their bounds.
        {Activity::Sleep, 200, 0.25, {495, 750, 497, 493.75, 500, 498}},
        {Activity::Sleep, 100, 1, {480, 1000, 488, 475, 500, 492}},
        {Activity::Tv, 100, 4, {280, 340, 380, 240, 1000, 360}},
    };
    for (const Case& c : cases) {
        HomeState h = home_with({500, 500, 500, 500, 500, 500});
        h.tired = c.tired;
        // advance_needs returns whether the accident happened, and none of these cases reach it.
        EXPECT_FALSE(advance_needs(h, c.kind, c.hours));
        expect_needs(h, c.expected, activity_name(c.kind));
    }
}

TEST(HomeNeeds, TheAccidentComesOnlyWhenТуалетRunsOutFromAbove) {
    HomeState h = home_with({500, 500, 500, 40, 500, 500});
    EXPECT_FALSE(advance_needs(h, Activity::Idle, 0.5));
    // Idle lowers toilet by 65 an hour: 40 falls to 7.5 in the first half hour and past zero in
    // the second, which triggers the accident. Toilet then resets to 1000, and hygiene, at 470
    // after an hour of idling, loses 600 and stops at 0.
    EXPECT_TRUE(advance_needs(h, Activity::Idle, 0.5));
    EXPECT_EQ(h.needs[NeedToilet], 1000);
    EXPECT_EQ(h.needs[NeedHygiene], 0); // 470 less 600

    // A need that is already at 0 stays there with no accident, so only a fall from above zero
    // counts.
    HomeState empty = home_with({500, 500, 500, 0, 500, 500});
    EXPECT_FALSE(advance_needs(empty, Activity::Idle, 1));
    EXPECT_EQ(empty.needs[NeedToilet], 0);
}

// effective_activity replaces the client's report with what the state and place allow. Tv counts
// only while tv_on, and Pc only at Place::Home. A sleeper counts as Sleep at home or elsewhere,
// but as Idle in town.
TEST(HomeNeeds, WhatTheServerSimulatesIsCheckedNotTakenFromTheClient) {
    struct Case {
        Activity reported;
        bool tv_on, asleep;
        Place place;
        Activity expected;
    };
    const Case cases[] = {
        {Activity::Tv, true, false, Place::Home, Activity::Tv},
        {Activity::Tv, false, false, Place::Home, Activity::Idle},
        {Activity::Pc, false, false, Place::Home, Activity::Pc},
        {Activity::Pc, false, false, Place::Town, Activity::Idle},
        {Activity::Idle, false, true, Place::Home, Activity::Sleep},
        {Activity::Idle, false, true, Place::Elsewhere, Activity::Sleep},
        {Activity::Idle, false, true, Place::Town, Activity::Idle},
    };
    for (const Case& c : cases) {
        HomeState h;
        h.activity = c.reported;
        h.tv_on = c.tv_on;
        h.asleep = c.asleep;
        EXPECT_EQ(effective_activity(h, c.place), c.expected)
            << activity_name(c.reported) << " " << static_cast<int>(c.place);
    }
}

// first_day_home at 23:00 on day 80 and a resume at 07:00 on day 81 leave an 8-hour gap. An awake
// player's needs don't change at all. For a sleeper the gap runs as sleep: vigour fills to 1000,
// satiety falls 8*20 = 160, and simulated_at moves to the resume time.
TEST(HomeNeeds, TimeAwayStandsStillExceptForASleeper) {
    const HomeEconomy economy;
    HomeState awake = first_day_home(economy, at(80, 23));
    HomeState asleep = awake;
    asleep.asleep = true;
    const HomeState before = awake;
    resume_home(awake, economy, at(81, 7));
    resume_home(asleep, economy, at(81, 7));
    EXPECT_EQ(awake.needs, before.needs);
    EXPECT_EQ(asleep.needs[NeedVigour], 1000);
    EXPECT_NEAR(asleep.needs[NeedSatiety], before.needs[NeedSatiety] - 8 * 20, 1e-6);
    EXPECT_EQ(asleep.simulated_at, at(81, 7));
}

// The refusal codes are 'empty' with none of the food in the fridge, 'full' at satiety 960 (959 is
// still accepted) and 'args' for a name food_index doesn't know. For that name the index is
// negative, so the fridge isn't touched. A refusal must leave the state exactly as before; a
// success takes one item and sets answer_home.
TEST(HomeActions, EatingChecksTheFridgeAndTheStomach) {
    struct Case {
        std::string_view food;
        int count;
        Needs needs;
        std::string refusal;
        Needs after;
    };
    const Case cases[] = {
        {"milk", 0, {500, 500, 500, 500, 500, 500}, "empty", {}},
        {"kotlety", 3, {960, 500, 500, 500, 500, 500}, "full", {}},
        {"vodka", 3, {500, 500, 500, 500, 500, 500}, "args", {}},
        {"kotlety", 1, {959, 500, 500, 500, 500, 500}, "", {1000, 500, 500, 475, 520, 500}},
        // Туалет stays at 1 at least: eating never causes the accident.
        {"soda", 1, {500, 500, 500, 50, 990, 500}, "", {540, 500, 500, 1, 1000, 500}},
        {"sgush", 2, {500, 500, 10, 500, 500, 500}, "", {700, 500, 0, 480, 560, 500}},
    };
    for (const Case& c : cases) {
        HomeState h = home_with(c.needs);
        const int food = food_index(c.food);
        if (food >= 0) h.fridge[food] = c.count;
        const HomeState before = h;
        const HactResult r = run(h, {"eat", c.food});
        EXPECT_EQ(r.refusal, c.refusal) << c.food;
        if (!c.refusal.empty()) {
            EXPECT_EQ(h, before) << c.food;
            continue;
        }
        EXPECT_TRUE(r.answer_home);
        EXPECT_EQ(h.fridge[food], c.count - 1);
        // For example, kotlety from 959 clamps satiety at 1000, takes 25 from toilet and adds 20
        // to index 4. Soda takes toilet from 50 only down to 1, and sgush takes hygiene from 10
        // down to 0.
        expect_needs(h, c.after, std::string(c.food));
    }
    // With the context's girl flag set and satiety at 980, the test checks the answer text given
    // to the player rather than a refusal code.
    HomeState girl = home_with({980, 500, 500, 500, 500, 500});
    girl.fridge[0] = 1;
    HactContext context = at_home();
    context.girl = true;
    EXPECT_EQ(run(girl, {"eat", "milk"}, context).text, "Я не голодна. В меня больше не влезет!");
}

// piggy in takes an integer from 1 to 10 that the pocket can cover. An amount of 0, 11, a negative
// or non-numeric one, or 6 from a pocket of 5 gives 'amount'. An empty pocket gives 'empty' even
// for 1, so that check comes first. On success the amount moves from the pocket to the piggy and
// one event echoes it.
TEST(HomeActions, ThePiggyBankTakesOneToTenRoublesFromThePocket) {
    struct Case {
        int64_t pocket;
        std::string_view amount;
        std::string refusal;
    };
    const Case cases[] = {
        {15, "0", "amount"}, {15, "11", "amount"}, {5, "6", "amount"}, {15, "-3", "amount"},
        {15, "x", "amount"}, {0, "1", "empty"},    {15, "10", ""},     {5, "5", ""},
    };
    for (const Case& c : cases) {
        HomeState h;
        h.pocket = c.pocket;
        h.piggy = 7;
        const HactResult r = run(h, {"piggy", "in", c.amount});
        EXPECT_EQ(r.refusal, c.refusal) << c.pocket << " " << c.amount;
        if (!c.refusal.empty()) {
            EXPECT_EQ(h.pocket, c.pocket);
            EXPECT_EQ(h.piggy, 7);
            continue;
        }
        const int64_t n = std::stoll(std::string(c.amount));
        EXPECT_EQ(h.pocket, c.pocket - n);
        EXPECT_EQ(h.piggy, 7 + n);
        EXPECT_EQ(r.events, (std::vector<Event>{{"piggy", "in", std::to_string(n)}}));
    }
    // piggy out empties the whole bank into the pocket: 3 + 12 = 15, with an event carrying 12. A
    // second one moves 0, still reports it, and leaves the pocket at 15.
    HomeState h;
    h.pocket = 3;
    h.piggy = 12;
    EXPECT_EQ(run(h, {"piggy", "out"}).events, (std::vector<Event>{{"piggy", "out", "12"}}));
    EXPECT_EQ(h.pocket, 15);
    EXPECT_EQ(run(h, {"piggy", "out"}).events, (std::vector<Event>{{"piggy", "out", "0"}}));
    EXPECT_EQ(h.pocket, 15);
}

// At 14:30 sleep is refused through a nosleep event with the clock time rather than a refusal
// code. The player stays awake and gets no home answer.
TEST(HomeActions, SleepOnlyAtNightAndALateBedtimeCostsVigour) {
    HomeState h = home_with({500, 400, 500, 500, 500, 500});
    HactResult r = run(h, {"sleep"}, at_home(at(80, 14.5)));
    EXPECT_EQ(r.events, (std::vector<Event>{{"nosleep", "14:30"}}));
    EXPECT_FALSE(h.asleep);
    EXPECT_FALSE(r.answer_home);

    struct Case {
        double bedtime, wake;
        int penalty;
        std::string hours;
        int tired;
    };
    // Bedtimes past 24 fall on the next day: 25.5 is 01:30 and 30.5 is 06:30. The woke event
    // carries the penalty and the hours slept as text, e.g. 33 - 25.5 = 7.5. Going to bed 1.5
    // hours past midnight costs 150, while 6.5 hours past it is held at 400. From tired 130, the
    // cases expect 100, 175 and 300.
    const Case cases[] = {
        {22.5, 31, 0, "8.5", 100},   // before midnight: no penalty
        {25.5, 33, 150, "7.5", 175}, // half past one
        {30.5, 33, 400, "2.5", 300}, // capped
    };
    for (const Case& c : cases) {
        HomeState s = home_with({500, 990, 500, 500, 500, 500});
        s.tired = 130;
        ASSERT_TRUE(run(s, {"sleep"}, at_home(at(80, c.bedtime))).answer_home);
        ASSERT_TRUE(s.asleep);
        // While the player sleeps, eating is refused with 'asleep'.
        EXPECT_EQ(run(s, {"eat", "milk"}, at_home(at(80, c.bedtime))).refusal, "asleep");
        r = run(s, {"wake"}, at_home(at(80, c.wake)));
        EXPECT_EQ(r.events, (std::vector<Event>{{"woke", std::to_string(c.penalty), c.hours}})) << c.bedtime;
        EXPECT_FALSE(s.asleep);
        // The run calls don't advance vigour; the penalty only caps it. With no penalty, 990 stays
        // 990; at half past one the cap is 1000 - 150 = 850.
        EXPECT_EQ(s.needs[NeedVigour], std::min(990, 1000 - c.penalty));
        EXPECT_EQ(s.tired, c.tired);
    }
    // h never went to sleep, so wake is refused.
    EXPECT_EQ(run(h, {"wake"}).refusal, "awake");
}

// Each timed action has its own minimum for since_timed_action: wash is busy at 1.0 and allowed at
// 1.6, bath at 3.0 and 3.6, toilet at 1.9 and 2.1. Away from the flat, both timed actions and eat
// are refused, and an unknown action gives 'unknown'. timed is set only for an accepted action
// other than eat.
TEST(HomeActions, TimedActionsAreRateLimitedAndNeedTheFlat) {
    struct Case {
        std::string_view action;
        double since;
        bool home;
        std::string refusal;
    };
    const Case cases[] = {
        {"wash", 1.0, true, "busy"},  {"wash", 1.6, true, ""},       {"bath", 3.0, true, "busy"},
        {"bath", 3.6, true, ""},      {"toilet", 1.9, true, "busy"}, {"toilet", 2.1, true, ""},
        {"wash", 9.0, false, "away"}, {"eat", 9.0, false, "away"},   {"buy", 9.0, true, "unknown"},
    };
    for (const Case& c : cases) {
        HomeState h = home_with({500, 500, 100, 100, 500, 500});
        h.fridge[0] = 1;
        HactContext context = at_home();
        context.since_timed_action = c.since;
        context.at_home = c.home;
        const std::vector<std::string_view> line = {c.action, "milk"};
        const HactResult r = apply_hact(h, c.action, std::span(line).subspan(1), context, HomeEconomy{});
        EXPECT_EQ(r.refusal, c.refusal) << c.action << " " << c.since;
        EXPECT_EQ(r.timed, c.refusal.empty() && c.action != "eat") << c.action;
    }
    // With the default context, wash, bath and toilet are each accepted in turn. Hygiene and
    // toilet go from 100 to 1000, and index 4 from 100 to 140.
    HomeState h = home_with({500, 500, 100, 100, 100, 500});
    run(h, {"wash"});
    run(h, {"bath"});
    run(h, {"toilet"});
    expect_needs(h, {500, 500, 1000, 1000, 140, 500}, "washed");
}

TEST(HomeActions, ChatsTelevisionPositionAndActivityAreChecked) {
    HomeState h = home_with({500, 500, 500, 500, 500, 500});
    // call 1 at 18:00, then call 2 at 18:30 and again at 19:30, add 150, 40 and 150 to the social
    // need. 'call 10' is refused as 'args'.
    EXPECT_TRUE(run(h, {"call", "1"}, at_home(at(80, 18))).answer_home);
    run(h, {"call", "2"}, at_home(at(80, 18.5)));
    run(h, {"call", "2"}, at_home(at(80, 19.5)));
    EXPECT_EQ(h.needs[NeedSocial], 500 + 150 + 40 + 150);
    EXPECT_EQ(run(h, {"call", "10"}).refusal, "args");

    // tv with 2 and 3 is refused. With 1 and 7 it turns the set on, and the test expects channel
    // 1.
    EXPECT_EQ(run(h, {"tv", "2", "3"}).refusal, "args");
    run(h, {"tv", "1", "7"});
    EXPECT_TRUE(h.tv_on);
    EXPECT_EQ(h.tv_channel, 1);

    // Out-of-range values are not refused: x of -5000 is expected back as -195 and a yaw of 400 as
    // 315, while z of 120 is kept.
    run(h, {"pos", "-5000", "120", "400"});
    EXPECT_EQ((std::array{h.pos_x, h.pos_z, h.pos_yaw}), (std::array{-195, 120, 315}));
    // Away from the flat, setting a position is refused. pos with no arguments is still accepted
    // and clears the position to kNoPosition.
    HactContext away = at_home();
    away.at_home = false;
    EXPECT_EQ(run(h, {"pos", "1", "2", "3"}, away).refusal, "away");
    EXPECT_EQ(run(h, {"pos"}, away).refusal, "");
    EXPECT_EQ(h.pos_x, kNoPosition);

    // act won't select sleep and refuses it as 'args'; pc is accepted and stored.
    EXPECT_EQ(run(h, {"act", "sleep"}).refusal, "args");
    EXPECT_EQ(run(h, {"act", "pc"}).refusal, "");
    EXPECT_EQ(h.activity, Activity::Pc);
}

// first_day_home is at 18:00 on day 80, and at 16:54 on day 81 nothing is due. From 17:00 the
// fridge is topped up: sgush, not on the restock list, keeps 3, kotlety keeps 9, and borsch rises
// to its list level. Later that day nothing is due. At 10:00 on day 85, the 17:00 times of days 82
// to 84 have passed but only one restock happens, and at 16:00 the next one is not yet due.
TEST(HomeRestock, TheFridgeIsToppedUpOnceADayFromTheRestockHour) {
    const HomeEconomy economy;
    HomeState h = first_day_home(economy, at(80, 18));
    EXPECT_FALSE(restock_if_due(h, economy, at(81, 16.9)));
    h.fridge = {};
    h.fridge[food_index("sgush")] = 3;
    h.fridge[food_index("kotlety")] = 9;
    ASSERT_TRUE(restock_if_due(h, economy, at(81, 17)));
    EXPECT_EQ(h.fridge[food_index("sgush")], 3); // kept, not on the list
    EXPECT_EQ(h.fridge[food_index("kotlety")], 9);
    EXPECT_EQ(h.fridge[food_index("borsch")], economy.restock[food_index("borsch")]);
    EXPECT_FALSE(restock_if_due(h, economy, at(81, 23)));
    EXPECT_TRUE(restock_if_due(h, economy, at(85, 10))); // days missed: one restock
    EXPECT_FALSE(restock_if_due(h, economy, at(85, 16)));
}

// Doubles are written as whole numbers. Needs 499.6 and 12.4 become 500 and 12. The check time
// at(122, 3.5) + 0.7 = 10553400.7 appears as catch=10553400, and the game time 10551600.9 as
// gs=10551600. The two card arrays are written pairwise as first:second. mother.diary_day equals
// the current day 122, and diary=1.
TEST(HomeMessage, CarriesTheWholeStateAsKeyValueTokens) {
    HomeState h = home_with({499.6, 1000, 0, 12.4, 600, 600});
    h.pocket = 23;
    h.piggy = 4;
    h.fridge = {2, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0, 1};
    h.tired = 150;
    h.asleep = true;
    h.tv_on = true;
    h.tv_channel = 3;
    h.pos_x = 120;
    h.pos_z = -40;
    h.pos_yaw = -157;
    h.cards = {3600, {0, 1200, 7}, {0, 11000000, 0}};
    h.story = {.onboard = true, .lesson = true, .modem = 2, .line = 1};
    h.mother.asks = 1;
    h.mother.mood = 45;
    h.mother.errand = true;
    h.mother.diary_day = 122;
    h.curfew = {.warned = true, .ignored = true, .check = at(122, 3.5) + 0.7, .hidden = "tank"};
    EXPECT_EQ(home_fields(h, at(122, 3) + 0.9),
              (std::vector<std::string>{"needs=500,1000,0,12,600,600",
                                        "money=23",
                                        "piggy=4",
                                        "fridge=milk:2,kefir:1,kolbasa:0,cheese:0,sgush:0,yogurt:0,apple:0,"
                                        "kotlety:4,borsch:0,sosiski:0,soda:0,cake:1",
                                        "sleep=1",
                                        "tired=150",
                                        "tvon=1",
                                        "tvch=3",
                                        "pos=120,-40,-157",
                                        "date=01.01.2001",
                                        "card=3600",
                                        "cards=0:0,1200:11000000,7:0",
                                        "asks=1",
                                        "scold=0",
                                        "mood=45",
                                        "errand=1",
                                        "diary=1",
                                        "onboard=1",
                                        "lesson=1",
                                        "cable=1",
                                        "clue=В туалете брякнула крышка бачка...",
                                        "clueroom=toilet",
                                        "catch=10553400",
                                        "gs=10551600",
                                        "ignored=1",
                                        "warned=1",
                                        "modem=2",
                                        "line=1",
                                        "mshop=0"}));
    // Nothing hidden, no check pending.
    const std::vector<std::string> quiet = home_fields(HomeState{}, at(122, 3));
    // A default state has nothing hidden and no check pending, so these fields are 0 or empty.
    // Only their presence is checked, not their place in the list.
    for (const char* field : {"cable=0", "clue=", "clueroom=", "catch=0", "diary=0"})
        EXPECT_NE(std::find(quiet.begin(), quiet.end(), field), quiet.end()) << field;
}

// The economy text is ini-style: ';' starts a comment, also after a value, and spaces around '='
// are optional. Only the keys given change: pocket becomes 50, and the fridge list sets milk to 1
// and cake to 2 with every other food at 0. The needs keep their defaults.
TEST(HomeEconomyFile, IsReadOverTheDefaultsAndABrokenOneChangesNothing) {
    HomeEconomy e;
    std::string error;
    ASSERT_TRUE(parse_home_economy("; comment\n[start]\npocket = 50 ; roubles\nfridge = cake:2, milk:1\n"
                                   "[late_sleep]\ncap=250\n",
                                   e, error))
        << error;
    EXPECT_EQ(e.pocket, 50);
    EXPECT_EQ(e.fridge, (Fridge{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(e.late.cap, 250);
    EXPECT_EQ(e.needs, HomeEconomy{}.needs);

    // Each broken text must fail with an error message: a non-number, only three needs, an unknown
    // food, a shop hour, a restock hour of 25 and an unclosed section header. The copy must still
    // hold pocket 50 afterwards.
    for (const char* broken :
         {"[start]\npocket = lots\n", "[start]\nneeds = 1,2,3\n", "[start]\nfridge = beer:1\n",
          "[shop]\nhour = 9\n", "[restock]\nhour = 25\n", "[late_sleep\n"}) {
        HomeEconomy unchanged = e;
        EXPECT_FALSE(parse_home_economy(broken, unchanged, error)) << broken;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(unchanged.pocket, 50);
    }
}

} // namespace
