/*
 * Exercises the mother's fixed rules with no game state: schedule rows looked up by hour, paths
 * through the flat checked against `room_at` from the flat plan, the talk menu and its lines, the
 * pocket-money and diary lines, the small parsers for grades and bag values, and the windows for
 * her offers and the father's call. Each test calls the pure functions directly and compares their
 * results with literal values.
 */
#include "game/life/mother_rules.h"

#include "game/world/flat_plan.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MotherSchedule, HoursGiveTheirActivityAndPlace) {
    struct Case {
        float hour;
        int activity, place;
    };
    const Case cases[] = {
        {0, ActSleeps, PlaceBed},
        {6.49f, ActSleeps, PlaceBed},
        {6.5f, ActWashes, PlaceWashbasin},
        {7.1f, ActWakes, PlaceMyDoor},
        {7.25f, ActCooks, PlaceStove},
        {8.5f, ActCleans, PlaceFirstCleaning},
        {8.75f, ActCleans, PlaceFirstCleaning + 1},  // a new spot every 12 game minutes
        {10.15f, ActCleans, PlaceFirstCleaning + 1}, // floor((10.15 - 8.5) x 5) = 8, mod 7 = 1
        {13.5f, ActOnPhone, PlaceTelephone},
        {16.5f, ActShopping, PlaceFrontDoor},
        {17.1f, ActUnpacks, PlaceFridge},
        {17.3f, ActCooks, PlaceStove},
        {19.5f, ActOnPhone, PlaceTelephone},
        {21.9f, ActWatchesTv, PlaceSofa},
        {22.1f, ActCallsToBed, PlaceMyDoor},
        {22.5f, ActReads, PlaceReading},
        {23.5f, ActSleeps, PlaceBed},
    };
    for (const Case& c : cases) {
        const ScheduleSlot slot = mother_schedule(c.hour);
        EXPECT_EQ(slot.activity, c.activity) << c.hour;
        EXPECT_EQ(slot.place, c.place) << c.hour;
    }
    // Cleaning cycles through the seven spots.
    EXPECT_EQ(mother_schedule(8.5f + 7 * 0.2f + 0.01f).place, PlaceFirstCleaning);
    // Both checks wrap around the seven cleaning spots: 8.5 + 1.41 gives floor(1.41 × 5) = 7, mod
    // 7 = 0, the first spot; the afternoon case counts from 14:00, floor(1.21 × 5) = 6, the last
    // spot.
    EXPECT_EQ(mother_schedule(14 + 6 * 0.2f + 0.01f).place, PlaceFirstCleaning + 6);
    // 19.1 falls in the evening telephone row, so the name checked is the phone activity's.
    EXPECT_STREQ(mother_activity_name(mother_schedule(19.1f).activity), "говорит по телефону");
}

// The double loop also pairs each place with itself, so 16 × 16 paths are planned, and every one
// must end on its target.
TEST(MotherPath, GoesThroughEveryDoorwayOnTheWay) {
    // From every place to every other: each leg stays in one room or crosses one doorway.
    for (const MotherPlace& a : kMotherPlacePoints) {
        for (const MotherPlace& b : kMotherPlacePoints) {
            const MotherPath path = mother_path({a.x, a.z}, {b.x, b.z});
            ASSERT_GE(path.count, 1);
            // Only the last point's x is compared; `count - 1` indexes the final leg.
            EXPECT_FLOAT_EQ(path.points[static_cast<size_t>(path.count - 1)].x, b.x);
            FlatPoint at{a.x, a.z};
            for (int i = 0; i < path.count; ++i) {
                const FlatPoint next = path.points[static_cast<size_t>(i)];
                // Each leg runs from the previous point `at` to the next one, and both ends are
                // classified by room.
                const int from = room_at(at.x, at.z), to = room_at(next.x, next.z);
                // A leg between two rooms other than the corridor must not exist: doors lead to it.
                EXPECT_TRUE(from == to || from == RoomCorridor || to == RoomCorridor)
                    << "(" << at.x << "," << at.z << ") -> (" << next.x << "," << next.z << ")";
                // Moving `at` forward makes the next leg start where this one ended.
                at = next;
            }
        }
    }
    // Bed to kitchen stove: out of her door, along the corridor, in through the kitchen's door.
    const MotherPath p = mother_path({-1.1f, 6.5f}, {7.0f, 5.3f});
    // Five points: her doorway (z 4.55), the corridor's centre line (z 3.25), along it to x 5.45
    // in front of the kitchen door, through that doorway (z 4.55), then the stove itself.
    ASSERT_EQ(p.count, 5);
    EXPECT_FLOAT_EQ(p.points[0].z, 4.55f);
    EXPECT_FLOAT_EQ(p.points[1].z, 3.25f);
    EXPECT_FLOAT_EQ(p.points[2].x, 5.45f);
    EXPECT_FLOAT_EQ(p.points[3].z, 4.55f);
    // Planned again from the corridor line in front of the arch: on into the living room.
    const MotherPath again = mother_path({3.5f, 3.2f}, {2.55f, -0.6f});
    // Starting on the corridor line, only two points remain: through the arch (z below 2.5) and
    // then the sofa spot.
    ASSERT_EQ(again.count, 2);
    EXPECT_LT(again.points[0].z, 2.5f);
    // Within one room: straight there.
    EXPECT_EQ(mother_path({5, 0.8f}, {2.45f, 0}).count, 1);
}

// With a loaf errand the loaf answer comes first and the work question drops out, so the menu
// keeps four entries either way.
TEST(MotherTalk, MenuKeepsFourAnswers) {
    EXPECT_EQ(talk_menu(false), (std::vector<int>{TalkMoney, TalkHowAreYou, TalkWork, TalkNothing}));
    EXPECT_EQ(talk_menu(true), (std::vector<int>{TalkLoaf, TalkMoney, TalkHowAreYou, TalkNothing}));
    // Pick 2 is the cutlets line; `girl` only switches "поел" to "поела".
    EXPECT_EQ(how_are_you_line(2, true), "Ты поела? В холодильнике котлеты. Сама жарила!");
    EXPECT_EQ(how_are_you_line(2, false), "Ты поел? В холодильнике котлеты. Сама жарила!");
}

// For "grades" the amount is the number of bad marks, so 1 gives "двойка" and 3 gives "двойки"; an
// unknown verdict falls back to the "already gave today" line.
TEST(MotherMoney, VerdictsGiveTheirLines) {
    EXPECT_EQ(money_line("ok", 25, 1), "Вот 25 рублей. Сдачу принесёшь.");
    EXPECT_NE(money_line("grades", 1, 0).find("двойка в дневнике"), std::string::npos);
    EXPECT_NE(money_line("grades", 3, 0).find("двойки в дневнике"), std::string::npos);
    EXPECT_EQ(money_line("busy", 0, 0), "Ой, кошелёк в сумке, а сумка... Попозже спроси, ладно?");
    EXPECT_EQ(money_line("limit", 0, 2), "Уже давала сегодня. Экономь — завтра ещё дам.");
    EXPECT_EQ(money_line("whatever", 0, 0), "Я тебе сегодня уже давала. Завтра спросишь.");
}

// `grades_list_day` allows a space after a comma and matches whole numbers only (170 is not 17);
// `bag_count` matches a whole id, so "breadx" does not count as "bread".
TEST(MotherDiary, BadMarkReminderFollowsEveryVerdictButBad) {
    EXPECT_EQ(diary_line("good", 20, 0), "Мама: «Неплохо, неплохо. Вот тебе 20 р. Но можно и лучше».");
    EXPECT_NE(diary_line("great", 30, 1).find("А двойку когда исправишь?"), std::string::npos);
    EXPECT_EQ(diary_line("bad", 0, 2).find("А двойку когда исправишь?"), std::string::npos);
    EXPECT_TRUE(grades_list_day("3, 17,21", 17));
    EXPECT_FALSE(grades_list_day("3,170", 17));
    EXPECT_FALSE(grades_list_day("", 0));
    EXPECT_EQ(bag_count("chips:2,bread:1", "bread"), 1);
    EXPECT_EQ(bag_count("breadx:3", "bread"), 0);
}

// All flags start true and the facts are then changed one at a time: weekday 15:00 allowed, 10:00
// refused, Sunday 10:00 allowed, Sunday 19:00 refused; 50 s since her last approach blocks the
// errand (needs 60) but not the diary (needs 45), and the diary also needs `linked`.
TEST(MotherOffers, ErrandAndDiaryWindows) {
    OfferFacts f;
    f.given = f.lesson = f.linked = f.home_and_free = f.player_free = true;
    f.hour = 15;
    EXPECT_TRUE(errand_offer_due(f));
    f.hour = 10;
    EXPECT_FALSE(errand_offer_due(f)) << "weekdays from 14:30";
    f.sunday = true;
    EXPECT_TRUE(errand_offer_due(f)) << "Sundays from 9:00";
    f.hour = 19;
    EXPECT_FALSE(errand_offer_due(f));
    f.hour = 15;
    f.since_approach = 50;
    EXPECT_FALSE(errand_offer_due(f)) << "60 s after her last approach";
    EXPECT_TRUE(diary_offer_due(f)) << "45 s for the diary";
    f.linked = false;
    EXPECT_FALSE(diary_offer_due(f));
    // The father's window holds only on Sundays: 19:30 passes with `sunday` true and fails without
    // it.
    EXPECT_TRUE(father_call_window(true, 19.5f));
    EXPECT_FALSE(father_call_window(false, 19.5f));
    // The scolding agrees with the count and the gender: 5 gives "уроков", 2 gives "урока", and a
    // girl "прогуляла".
    EXPECT_NE(scolding_line(true, 5).find("прогуляла 5 уроков!"), std::string::npos);
    EXPECT_NE(scolding_line(false, 2).find("прогулял 2 урока!"), std::string::npos);
}
