/*
 * Checks the needs model: hourly rates by activity and tiredness, advance_needs in double and
 * float, clamping with the toilet accident, home actions and friend chat, eating refusals and food
 * effects, the night window, CP1251 names and the fridge's text form.
 */
#include "common/needs.h"

#include "common/cp1251.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// char8_t literals do not convert to char, so the UTF-8 bytes are reinterpreted to feed
// cp1251::from_utf8.
std::string u8s(const char8_t* s) {
    return reinterpret_cast<const char*>(s);
}

TEST(Needs, RatesScaleOnlyVigoursFallAndBothPrecisionsAgree) {
    struct Case {
        Activity kind;
        int tiredness;
        NeedValues<double> per_hour;
    };
    // Each row gives the expected hourly change of all six needs; index 1 rises by 1000 an hour in
    // Sleep, and index 4 rises under Tv and Pc.
    const Case cases[] = {
        {Activity::Idle, 100, {-55, -50, -30, -65, -45, -35}},
        {Activity::Tv, 100, {-55, -40, -30, -65, 150, -35}},
        {Activity::Sleep, 200, {-20, 1000, -12, -25, 0, -8}}, // the rise while asleep is not scaled
        {Activity::Pc, 150, {-55, -90, -30, -65, 120, -20}},
    };
    for (const Case& c : cases) {
        NeedValues<double> wide;
        NeedValues<float> narrow;
        wide.fill(500);
        narrow.fill(500);
        advance_needs(wide, c.kind, c.tiredness, 0.1);
        advance_needs(narrow, c.kind, c.tiredness, 0.1);
        for (int i = 0; i < kNeedCount; ++i) {
            EXPECT_DOUBLE_EQ(need_rate(c.kind, static_cast<Need>(i), c.tiredness), c.per_hour[i])
                << activity_name(c.kind) << " " << i;
            // A step of 0.1 is a tenth of an hour: Idle's first need goes 500 + (-55)/10 = 494.5.
            EXPECT_NEAR(wide[i], 500 + c.per_hour[i] / 10, 1e-9) << activity_name(c.kind) << " " << i;
            // The float copy can differ from the double one by rounding, so only agreement within
            // 1e-3 is asked.
            EXPECT_NEAR(narrow[i], wide[i], 1e-3) << activity_name(c.kind) << " " << i;
        }
    }
}

TEST(Needs, StayWithinBoundsAndTheAccidentIsOnlyTheFallToZero) {
    NeedValues<double> n = {10, 990, 10, 30, 10, 10};
    // Two needs reach zero in this step, yet no accident is reported: only Туалет reaching zero
    // counts.
    EXPECT_FALSE(advance_needs(n, Activity::Sleep, 100, 1));
    // One hour of Sleep: 10-20 and 10-12 clamp to 0, 990+1000 clamps to 1000, 30-25 leaves Туалет
    // at 5, and 10-8 gives 2.
    EXPECT_EQ(n, (NeedValues<double>{0, 1000, 0, 5, 10, 2}));
    EXPECT_TRUE(advance_needs(n, Activity::Sleep, 100, 1));  // Туалет 5 -> 0
    EXPECT_FALSE(advance_needs(n, Activity::Sleep, 100, 1)); // already empty: no second accident
    // A negative step reports no accident, and Туалет stays at 0.
    EXPECT_FALSE(advance_needs(n, Activity::Idle, 100, -1)); // time never runs backwards
    EXPECT_EQ(n[NeedToilet], 0);

    NeedValues<float> f = {500, 500, 450, 0, 500, 500};
    apply_accident(f);
    EXPECT_EQ(f[NeedToilet], 1000);
    EXPECT_EQ(f[NeedHygiene], 0); // 450 less 600, clamped
}

TEST(Needs, ActionsAtHome) {
    NeedValues<double> n = {500, 500, 900, 100, 980, 900};
    apply_wash(n);
    EXPECT_EQ(n[NeedHygiene], 1000);
    n[NeedHygiene] = 100;
    // Bath fills hygiene from 100 to 1000 and also brings fun up to 1000.
    apply_bath(n);
    EXPECT_EQ(n[NeedHygiene], 1000);
    EXPECT_EQ(n[NeedFun], 1000);
    apply_toilet(n);
    EXPECT_EQ(n[NeedToilet], 1000);

    // A second chat within the game hour gains less; exactly an hour later it is a new chat.
    n[NeedSocial] = 100;
    // The second argument is read as time since the last chat: 3599 is inside the hour, so the
    // call returns true and adds only 40 (100 to 140).
    EXPECT_TRUE(apply_friend_chat(n, 3599));
    EXPECT_EQ(n[NeedSocial], 140);
    // At 3600 the chat counts as new: the call returns false and adds 150 (140 to 290), and a
    // later time such as 1e12 does the same.
    EXPECT_FALSE(apply_friend_chat(n, 3600));
    EXPECT_EQ(n[NeedSocial], 290);
    EXPECT_FALSE(apply_friend_chat(n, 1e12));
    EXPECT_EQ(n[NeedSocial], 440);
}

TEST(Needs, EatingIsRefusedFullFirstAndNeverEmptiesTheToilet) {
    struct Case {
        double satiety;
        int count;
        EatRefusal expected;
    };
    // 959 and 960 bracket the fullness limit, and a count of 0 or below gives Empty.
    const Case cases[] = {
        {959, 1, EatRefusal::None},   {960, 1, EatRefusal::Full}, {500, 0, EatRefusal::Empty},
        {500, -1, EatRefusal::Empty}, {980, 0, EatRefusal::Full}, // a full stomach is said first
    };
    for (const Case& c : cases) {
        NeedValues<double> n{};
        n[NeedSatiety] = c.satiety;
        EXPECT_EQ(eat_refusal(n, c.count), c.expected) << c.satiety << " " << c.count;
    }
    EXPECT_EQ(std::string(eat_refusal_text(EatRefusal::Full, true)),
              cp1251::from_utf8(u8s(u8"Я не голодна. В меня больше не влезет!")));
    EXPECT_EQ(std::string(eat_refusal_text(EatRefusal::Empty, false)),
              cp1251::from_utf8(u8s(u8"Это уже кончилось.")));

    NeedValues<float> f = {950, 500, 10, 50, 990, 500};
    // Soda here: satiety 950+40 = 990, Туалет 50-130 stops at 1 rather than 0, index 4 990+60
    // clamps to 1000, and hygiene stays at 10.
    apply_food(f, kFoods[food_index("soda")]); // +40, -130, +60, 0
    EXPECT_EQ(f, (NeedValues<float>{990, 500, 10, 1, 1000, 500}));
    f[NeedToilet] = 0;
    apply_food(f, kFoods[food_index("sgush")]); // Туалет at 0 rises to 1: no accident
    EXPECT_EQ(f[NeedToilet], 1);
    // sgush takes hygiene from 10 down to 0.
    EXPECT_EQ(f[NeedHygiene], 0);
}

TEST(Needs, SleepIsForTheNightFromTenUntilSeven) {
    // Hours wrap by 24: 46 is 22:00 (night), 31.5 is 7:30 (day) and -1 is 23:00 (night). 22 is the
    // first night hour and 7 the first day hour.
    const std::pair<double, bool> cases[] = {{21.99, false}, {22, true}, {23.5, true}, {0, true},
                                             {6.99, true},   {7, false}, {12, false},  {46, true},
                                             {31.5, false},  {-1, true}};
    for (const auto& [hour, night] : cases) EXPECT_EQ(is_night(hour), night) << hour;
}

TEST(Needs, NamesAreCp1251AndActivitiesRoundTrip) {
    EXPECT_EQ(std::string(kNeedNames[NeedSatiety]), cp1251::from_utf8(u8s(u8"Сытость")));
    EXPECT_EQ(std::string(kNeedNames[NeedSocial]), cp1251::from_utf8(u8s(u8"Общение")));
    EXPECT_EQ(std::string(kFoods[food_index("kolbasa")].name),
              cp1251::from_utf8(u8s(u8"Колбаса «Докторская»")));
    for (Activity a : {Activity::Idle, Activity::Tv, Activity::Sleep, Activity::Pc})
        EXPECT_EQ(parse_activity(activity_name(a)), a);
    // The English enumerator name is not an accepted spelling, and empty text is refused.
    EXPECT_FALSE(parse_activity("Idle"));
    EXPECT_FALSE(parse_activity(""));
}

TEST(Fridge, ListsEveryFoodAndReadsItBack) {
    std::set<std::string_view> ids;
    // Each id must map back to its own index, and the set catches two foods sharing an id.
    for (int i = 0; i < kFoodCount; ++i) {
        EXPECT_EQ(food_index(kFoods[i].id), i);
        ids.insert(kFoods[i].id);
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(kFoodCount));
    EXPECT_EQ(food_index("pie"), -1);

    // Twelve counts in kFoods order. 999 is the largest count the parser takes back, since 1000 is
    // refused below.
    const Fridge full = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 999};
    EXPECT_EQ(fridge_text(full), "milk:0,kefir:1,kolbasa:2,cheese:3,sgush:4,yogurt:5,apple:6,kotlety:7,"
                                 "borsch:8,sosiski:9,soda:10,cake:999");
    Fridge read{};
    ASSERT_TRUE(parse_fridge(fridge_text(full), read));
    EXPECT_EQ(read, full);
}

TEST(Fridge, ParsingTakesSubsetsAndRefusesOrSkipsUnknownFoods) {
    struct Case {
        const char* text;
        bool refusing_ok, skipping_ok;
        Fridge expected; // when read
    };
    const Fridge none{};
    // Spaces around ids, colons and counts are ignored, as are empty items and a trailing comma,
    // and order is free. An unknown id fails only in Refuse mode. A bad, missing, negative or
    // four-digit count fails in both modes, and so does a bare word.
    const Case cases[] = {
        {"", true, true, none},
        {" cake : 2 , milk:1,", true, true, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
        {"milk:1,,kefir:2", true, true, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"milk:2,pie:4", false, true, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"milk:x", false, false, none},
        {"milk", false, false, none},
        {"milk:-1", false, false, none},
        {"milk:1000", false, false, none},
        {"pie", false, false, none},
    };
    for (const Case& c : cases) {
        for (const UnknownFoods mode : {UnknownFoods::Refuse, UnknownFoods::Skip}) {
            Fridge f;
            // The sevens mark the old contents: a successful parse zeroes every food the text
            // leaves out, and a failed one changes nothing.
            f.fill(7);
            const bool ok = mode == UnknownFoods::Refuse ? c.refusing_ok : c.skipping_ok;
            EXPECT_EQ(parse_fridge(c.text, f, mode), ok) << c.text;
            Fridge expected = c.expected;
            if (!ok) expected.fill(7); // left alone
            EXPECT_EQ(f, expected) << c.text;
        }
    }
}

} // namespace
