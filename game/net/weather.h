// The weather record the server sends: a kind and six integers (haze and cloudiness in thousandths,
// precipitation, snow cover, temperature in tenths of a degree, wind).
#pragma once

#include <array>

enum WeatherKind { WeatherClear, WeatherCloudy, WeatherRain, WeatherSnow, WeatherSleet };

struct Weather {
    int kind = WeatherCloudy;
    std::array<int, 6> values{0, 0, 200, 0, 10, 300};

    float haze() const { return static_cast<float>(values[0]) / 1000; }
    float cloudiness() const { return static_cast<float>(values[1]) / 1000; }
    int precipitation() const { return values[2]; }
    int snow_cover() const { return values[3]; }
    int temperature_tenths() const { return values[4]; }
};
