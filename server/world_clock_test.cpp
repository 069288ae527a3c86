/*
 * Checks the game clock's rate change, the calendar mapping of game days, and the weather's
 * seasons, ranges, hourly smoothness and dependence on the seed.
 */
#include "server/world_clock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kDay = 86400;

TEST(GameClock, RunsAtItsRateAndChangesRateWithoutAJump) {
    const TimePoint t0{};
    GameClock clock(1000, 10, t0);
    EXPECT_DOUBLE_EQ(clock.seconds(t0 + std::chrono::seconds(3)), 1030);
    clock.set_rate(60, t0 + std::chrono::seconds(3));
    EXPECT_DOUBLE_EQ(clock.seconds(t0 + std::chrono::seconds(3)), 1030);
    EXPECT_DOUBLE_EQ(clock.seconds(t0 + std::chrono::seconds(4)), 1090);
}

TEST(Calendar, StartsOnTheFirstOfSeptemberAndStaysIn2001) {
    EXPECT_EQ(calendar_year_day(0), 243);   // 1 September
    EXPECT_EQ(calendar_year_day(121), 364); // 31 December
    EXPECT_EQ(calendar_year_day(122), 0);   // 1 January
    EXPECT_EQ(calendar_year_day(122 + 365), 0);
    EXPECT_EQ(calendar_year_day(-5), 243);
    struct Case {
        int64_t day;
        int d, m;
    };
    // Day 80 is 20 November, since September's 30 days and October's 31 come first.
    for (const Case c : {Case{0, 1, 9}, Case{80, 20, 11}, Case{121, 31, 12}, Case{122, 1, 1},
                         Case{122 + 58, 28, 2}, Case{122 + 59, 1, 3}, Case{122 + 364, 31, 12}}) {
        const CalendarDate date = calendar_date(c.day);
        EXPECT_EQ(date.day * 100 + date.month, c.d * 100 + c.m) << c.day;
        EXPECT_EQ(date.year, 2001);
    }
}

// Game seconds at noon of the day whose year day is given (0 = 1 January).
double noon_of_year_day(int year_day) {
    // Inverts calendar_year_day for the first year: year days from 243 are game days 0 to 121, and
    // earlier ones follow on from game day 122.
    const int game_day = year_day >= 243 ? year_day - 243 : year_day + 122;
    return game_day * kDay + 12 * 3600;
}

TEST(Weather, FollowsTheSeasons) {
    for (uint32_t seed : {1u, 2001u, 77777u}) {
        int january_snow = 0, july_warm = 0;
        for (int d = 0; d < 31; ++d) {
            // Year days 181 to 211 are July; values[3] is snow cover and values[4] is temperature
            // in tenths, so 100 means 10 degrees.
            const Weather jan = weather_at(noon_of_year_day(d), seed);
            const Weather jul = weather_at(noon_of_year_day(181 + d), seed);
            january_snow += jan.values[3] > 300;
            july_warm += jul.values[4] > 100;
            EXPECT_EQ(jul.values[3], 0);
            EXPECT_NE(jul.kind, WeatherSnow);
            EXPECT_NE(jul.kind, WeatherSleet);
        }
        // At least 25 of the 31 days must pass, so up to 6 days per seed may fall outside.
        EXPECT_GE(january_snow, 25) << seed;
        EXPECT_GE(july_warm, 25) << seed;
    }
}

TEST(Weather, IsConsistentSmoothAndRepeatable) {
    Weather previous = weather_at(0, 5);
    for (int hour = 1; hour < 24 * 365; ++hour) {
        const Weather w = weather_at(hour * 3600.0, 5);
        // Snow falls only in frost, rain only above it.
        if (w.kind == WeatherSnow) {
            EXPECT_LT(w.values[4], 0);
        } else if (w.kind == WeatherRain) {
            EXPECT_GT(w.values[4], 0);
        } else if (w.kind == WeatherClear) {
            EXPECT_LT(w.values[1], 700);
        }
        // Hourly temperature may move by at most 30 tenths, 3 degrees; the first four values are
        // in thousandths and must stay within 0 to 1000.
        EXPECT_LE(std::abs(w.values[4] - previous.values[4]), 30) << "temperature jumped at hour " << hour;
        for (int v : {w.values[0], w.values[1], w.values[2], w.values[3]}) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 1000);
        }
        previous = w;
    }
    // The same seed and time give an equal Weather; another seed must change at least one field.
    EXPECT_EQ(weather_at(12345678, 9), weather_at(12345678, 9));
    EXPECT_NE(weather_at(12345678, 9), weather_at(12345678, 10));
}

} // namespace
