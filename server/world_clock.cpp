/*
 * Game time and weather for the server. GameClock maps wall time to game seconds as a straight
 * line from an anchor that is moved on each rate change. The calendar folds game days onto one
 * repeating year starting on 1 September. weather_at derives a Weather from game seconds and a
 * seed alone, using seasonal month tables, smooth hashed noise and a day-by-day snow tally.
 */
#include "world_clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

GameClock::GameClock(double start_seconds, double rate, TimePoint now)
    : anchor_seconds_(start_seconds), anchor_(now), rate_(rate) {}

double GameClock::seconds(TimePoint now) const {
    return anchor_seconds_ + seconds_between(anchor_, now) * rate_;
}

void GameClock::set_rate(double rate, TimePoint now) {
    // Fixing the current value as the new anchor keeps time continuous: at rate 10 from 1000,
    // after 3 s the anchor becomes 1030, and at rate 60 one more second gives 1090.
    anchor_seconds_ = seconds(now);
    anchor_ = now;
    rate_ = rate;
}

int calendar_year_day(int64_t game_day) {
    if (game_day < 0) return 243;
    if (game_day <= 121) return static_cast<int>(game_day + 243);
    return static_cast<int>((game_day - 122) % 365);
}

CalendarDate calendar_date(int64_t game_day) {
    static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    CalendarDate date;
    int rest = calendar_year_day(game_day);
    while (rest >= kMonthDays[date.month - 1]) rest -= kMonthDays[date.month++ - 1];
    date.day = rest + 1;
    return date;
}

const char* weather_kind_name(int kind) {
    static const char* const names[] = {"clear", "cloudy", "rain", "snow", "sleet"};
    return kind >= 0 && kind < 5 ? names[kind] : "cloudy";
}

namespace {

// Monthly means of a mid-Russian city: temperature, its daily swing, and cloudiness.
constexpr double kTemperature[12] = {-9.0, -8.0, -2.5, 5.5, 12.5, 16.5, 18.5, 16.5, 11.0, 5.0, -1.0, -6.0};
constexpr double kDailySwing[12] = {2.0, 2.5, 3.5, 4.5, 5.0, 5.0, 5.0, 4.5, 4.0, 3.0, 2.0, 2.0};
constexpr double kCloudiness[12] = {0.75, 0.70, 0.65, 0.55, 0.50, 0.50, 0.50, 0.50, 0.60, 0.75, 0.85, 0.85};
constexpr int kSnowSeasonStart = 288; // 15 October

// A month table read at a day of the year, each value standing at the middle of its month.
double seasonal(const double (&table)[12], double year_day) {
    // The 0.5 shift puts each month's value at its middle; year day 0 gives x = -0.5, so m wraps
    // to December with f = 0.5, halfway from -6 to -9 in kTemperature: -7.5.
    const double x = year_day / 365.0 * 12.0 - 0.5;
    const double base = std::floor(x);
    const int m = (static_cast<int>(base) % 12 + 12) % 12;
    const double f = x - base;
    return table[m] + (table[(m + 1) % 12] - table[m]) * f;
}

double random01(uint32_t seed, uint32_t channel, int64_t knot) {
    uint64_t z =
        (static_cast<uint64_t>(seed) << 32 | channel) ^ static_cast<uint64_t>(knot) * 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    // The mixed bits depend on seed, channel and knot only; the top 53 bits give a value in [0,
    // 1).
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
}

// Smooth noise in [-1, 1] with a new random value every `period` hours.
double noise(uint32_t seed, uint32_t channel, double hours, double period) {
    const double x = hours / period;
    const double k = std::floor(x);
    // Cosine easing from knot k to k + 1 has zero slope at each knot, so the noise stays smooth
    // across knots.
    const double t = (1 - std::cos(std::numbers::pi * (x - k))) / 2;
    const auto knot = static_cast<int64_t>(k);
    const double a = random01(seed, channel, knot), b = random01(seed, channel, knot + 1);
    return (a + (b - a) * t) * 2 - 1;
}

struct Sky {
    double temperature; // degrees
    double cloudiness;  // 0..1
    double precipitation;
};

Sky sky_at(double hours, uint32_t seed) {
    const double year_day = calendar_year_day(static_cast<int64_t>(std::floor(hours / 24)));
    const double hour = hours - 24 * std::floor(hours / 24);
    Sky s;
    s.temperature = seasonal(kTemperature, year_day) +
                    seasonal(kDailySwing, year_day) * std::cos(2 * std::numbers::pi * (hour - 15) / 24) +
                    5.0 * noise(seed, 1, hours, 72) + 1.5 * noise(seed, 2, hours, 12);
    s.cloudiness = std::clamp(seasonal(kCloudiness, year_day) + 0.45 * noise(seed, 3, hours, 18) +
                                  0.15 * noise(seed, 4, hours, 5),
                              0.0, 1.0);
    // Precipitation needs cloud above about 0.78 when the noise is zero: cloudiness 0.9 gives wet
    // 0.12 and precipitation 0.3.
    const double wet = s.cloudiness - 0.78 + 0.25 * noise(seed, 5, hours, 6);
    s.precipitation = std::clamp(wet / 0.4, 0.0, 1.0);
    return s;
}

// Snow lying at the start of a game day: snowfall and thaw day by day since mid-October.
double snow_cover(int64_t game_day, uint32_t seed) {
    const int year_day = calendar_year_day(game_day);
    // Days since year day 288; more than 200 means outside the snow season.
    const int days = (year_day - kSnowSeasonStart + 365) % 365;
    if (days > 200) return 0; // late spring to autumn
    double cover = 0;
    for (int64_t day = game_day - days; day < game_day; ++day) {
        double temperature = 0, fall = 0;
        for (int h = 0; h < 24; h += 6) {
            const Sky s = sky_at(static_cast<double>(day) * 24 + h, seed);
            temperature += s.temperature / 4;
            fall += s.precipitation / 4;
        }
        // Between 0 and 0.5 degrees a day both adds fallen snow and thaws; a day at -3 with mean
        // precipitation 0.5 adds 45.
        if (temperature < 0.5) cover += fall * 90;
        if (temperature > 0) cover -= temperature * 40;
        cover = std::clamp(cover, 0.0, 1000.0);
    }
    return cover;
}

} // namespace

Weather weather_at(double game_seconds, uint32_t seed) {
    const double hours = game_seconds / 3600;
    const double hour = hours - 24 * std::floor(hours / 24);
    const Sky s = sky_at(hours, seed);
    Weather w;
    if (s.precipitation > 0.1) {
        w.kind = s.temperature > 2 ? WeatherRain : s.temperature < -1 ? WeatherSnow : WeatherSleet;
    } else {
        w.kind = s.cloudiness > 0.6 ? WeatherCloudy : WeatherClear;
    }
    // Positive only within six hours of 06:00 and cubed, so haze peaks in the morning;
    // precipitation adds up to 0.3 more.
    const double dawn = std::pow(std::max(0.0, std::cos(2 * std::numbers::pi * (hour - 6) / 24)), 3);
    const double haze = 0.1 + 0.5 * dawn * (0.5 + 0.5 * noise(seed, 6, hours, 24)) + 0.3 * s.precipitation;
    w.precipitation() = static_cast<int>(std::lround(s.precipitation * 1000));
    w.cloudiness() = static_cast<int>(std::lround(s.cloudiness * 1000));
    w.haze() = static_cast<int>(std::lround(std::clamp(haze, 0.0, 1.0) * 1000));
    w.snow_cover() =
        static_cast<int>(std::lround(snow_cover(static_cast<int64_t>(std::floor(hours / 24)), seed)));
    w.temperature() = static_cast<int>(std::lround(s.temperature * 10));
    // Wind is 150 plus 0 to 500, scaled by 0.6 to 1 with cloud, so it stays between 150 and 650.
    w.wind() = static_cast<int>(
        std::lround(150 + 500 * (0.5 + 0.5 * noise(seed, 7, hours, 8)) * (0.6 + 0.4 * s.cloudiness)));
    return w;
}
