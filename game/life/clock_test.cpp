#include "game/life/clock.h"

#include "game/game_state.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(Calendar, DaysOfTheGameYear) {
    struct Case {
        int day, month, date, weekday;
    };
    const Case cases[] = {
        {0, 9, 1, 5},     // 1 September 2001, a Saturday
        {80, 11, 20, 1},  // 20 November, a Tuesday
        {121, 12, 31, 0}, // 31 December
        {122, 1, 1, 0},   // the year runs on from 1 January, still 2001
        {-5, 9, 1, 5},    {122 + 365, 1, 1, 0},
    };
    for (const auto& c : cases) {
        const CalendarDate d = calendar(c.day);
        EXPECT_EQ(d.month, c.month) << c.day;
        EXPECT_EQ(d.day, c.date) << c.day;
        EXPECT_EQ(d.weekday, c.weekday) << c.day;
        EXPECT_EQ(d.year, 2001);
    }
}

TEST(Clock, UnsyncedStartsAtHalfPastSixAndFollowsTheServer) {
    auto game = std::make_unique<GameState>();
    EXPECT_FLOAT_EQ(clock_hour(*game), 18.5f);
    game->world.running_time = 1800; // 30 real minutes: five game hours
    EXPECT_NEAR(clock_hour(*game), 23.5f, 1e-4);
    EXPECT_EQ(clock_day(*game), 80);
    on_clock_message(*game, {"CLOCK", "90000", "20"});
    EXPECT_EQ(clock_day(*game), 1);
    EXPECT_NEAR(clock_hour(*game), 1, 1e-4);
    game->world.running_time += 180; // 3600 game seconds later
    EXPECT_NEAR(clock_hour(*game), 2, 1e-4);
    EXPECT_TRUE(is_night(23.5f));
    EXPECT_FALSE(is_night(12));
}

// Such a CLOCK once made the day count a cast of NaN or of a number past the int range.
TEST(Clock, IgnoresClockFieldsThatAreNotNumbersInRange) {
    auto game = std::make_unique<GameState>();
    on_clock_message(*game, {"CLOCK", "90000", "20"});
    const std::vector<std::vector<std::string>> bad = {
        {"CLOCK", "nan", "10"},    {"CLOCK", "90000", "nan"}, {"CLOCK", "inf", "10"},
        {"CLOCK", "1e300", "10"},  {"CLOCK", "-5", "10"},     {"CLOCK", "90000", "1e9"},
        {"CLOCK", "90000x", "10"}, {"CLOCK", "", "10"},
    };
    for (const auto& fields : bad) {
        on_clock_message(*game, fields);
        EXPECT_EQ(clock_day(*game), 1) << fields[1] << " " << fields[2];
        EXPECT_NEAR(clock_hour(*game), 1, 1e-4) << fields[1] << " " << fields[2];
    }
}

} // namespace
