/*
 * Turns the world's running time into game time. Before any CLOCK arrives, clock_hour runs from
 * 18:30 at ten game seconds per real second and clock_day stays at 80. Once on_clock_message has
 * stored the server's game seconds, its rate and the running time of arrival, clock_seconds
 * extrapolates linearly from that anchor, and the hour and day both derive from it. calendar maps
 * a day number onto the game's calendar.
 */
#include "game/life/clock.h"

#include "common/text.h"
#include "game/game_state.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr double kDay = 86400;
constexpr double kUnsyncedStart = 66600; // 18:30
// Beyond any clock the server keeps (and the day count stays an int); the rate as the server allows it.
constexpr double kMaxSeconds = 1e13, kMaxRate = 10000;
} // namespace

double clock_seconds(const GameState& game) {
    const ClockState& c = game.clock;
    if (!c.synced) return 6976800; // day 80, as reported before the first CLOCK
    // For example, a CLOCK of 90000 seconds at rate 20 that arrived 180 real seconds ago gives
    // 90000 + 180 * 20 = 93600.
    return (game.world.running_time - c.sync_running_time) * c.rate + c.sync_game_seconds;
}

float clock_hour(const GameState& game) {
    const ClockState& c = game.clock;
    if (c.hour_override >= 0) return c.hour_override;
    const double seconds = c.synced ? clock_seconds(game) : game.world.running_time * 10 + kUnsyncedStart;
    // A floored modulo keeps the hour in [0, 24) even for negative seconds; 93600 leaves 7200
    // seconds, which is hour 2.
    return static_cast<float>((seconds - kDay * std::floor(seconds / kDay)) / 3600);
}

int clock_day(const GameState& game) {
    return game.clock.synced ? static_cast<int>(std::floor(clock_seconds(game) / kDay)) : 80;
}

std::string clock_time_text(float hour) {
    const int minute = static_cast<int>(hour * 60) % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(hour), minute);
    return text;
}

CalendarDate calendar(int day) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    CalendarDate date{};
    // Days 0..121 land on day_of_year 243..364, which is 1 September to 31 December. Day 122 wraps
    // to 0 and the cycle then repeats every 365 days. Any negative day is treated as 1 September.
    date.day_of_year = day < 0 ? 243 : day <= 121 ? day + 243 : (day - 122) % 365;
    date.weekday = date.day_of_year % 7;
    date.year = 2001;
    // Subtracts month lengths until the rest fits: day 80 gives day_of_year 323, and taking off
    // January to October (304) leaves 19, so the result is month 11, day 20.
    int rest = date.day_of_year;
    date.month = 1;
    while (rest >= kLengths[date.month - 1]) rest -= kLengths[date.month++ - 1];
    date.day = rest + 1;
    return date;
}

void on_clock_message(GameState& game, const std::vector<std::string>& fields) {
    double seconds = 0, rate = 0;
    // The ranges reject NaN, infinities, negatives and oversized values, and any failure leaves
    // the previous sync in place.
    if (fields.size() < 3 || !text::parse_number<double>(fields[1], seconds, 0, kMaxSeconds) ||
        !text::parse_number<double>(fields[2], rate, 0, kMaxRate))
        return;
    ClockState& c = game.clock;
    c.sync_game_seconds = seconds;
    c.rate = rate;
    // This is the anchor that clock_seconds extrapolates from.
    c.sync_running_time = game.world.running_time;
    c.synced = true;
}
