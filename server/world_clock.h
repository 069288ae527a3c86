// The game clock the server owns, and a weather that follows it through the calendar.
#pragma once

#include "clock.h"

#include <array>
#include <cstdint>

class GameClock {
  public:
    GameClock(double start_seconds, double rate, TimePoint now);

    // Game seconds at `now`.
    double seconds(TimePoint now) const;
    double rate() const { return rate_; }
    // Changes the rate from `now` on; the game time itself does not jump.
    void set_rate(double rate, TimePoint now);

  private:
    double anchor_seconds_;
    TimePoint anchor_;
    double rate_;
};

// The game calendar: day 0 is 1 September 2001 and the calendar never leaves 2001.
int calendar_year_day(int64_t game_day); // 0 = 1 January

struct CalendarDate {
    int day = 1;   // of the month, from 1
    int month = 1; // from 1
    int year = 2001;
};
CalendarDate calendar_date(int64_t game_day);

enum WeatherKind { WeatherClear, WeatherCloudy, WeatherRain, WeatherSnow, WeatherSleet };
const char* weather_kind_name(int kind);

// The six integers travel in this order: haze, cloudiness, precipitation (each in thousandths),
// snow cover (0-1000, above 300 snow lies), temperature in tenths of a degree, wind in cm/s.
struct Weather {
    int kind = WeatherCloudy;
    std::array<int, 6> values{};
    int& haze() { return values[0]; }
    int& cloudiness() { return values[1]; }
    int& precipitation() { return values[2]; }
    int& snow_cover() { return values[3]; }
    int& temperature() { return values[4]; }
    int& wind() { return values[5]; }
    bool operator==(const Weather&) const = default;
};

// The weather at a game time: the same for the same seed, changing smoothly from hour to hour,
// with the season's temperatures, cloud and snow.
Weather weather_at(double game_seconds, uint32_t seed);
