#include "game/life/clock.h"

#include "game/game_state.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr double kDay = 86400;
constexpr double kUnsyncedStart = 66600; // 18:30
} // namespace

double clock_seconds(const GameState& game) {
    const ClockState& c = game.clock;
    if (!c.synced) return 6976800; // day 80, as reported before the first CLOCK
    return (game.world.running_time - c.sync_running_time) * c.rate + c.sync_game_seconds;
}

float clock_hour(const GameState& game) {
    const ClockState& c = game.clock;
    if (c.hour_override >= 0) return c.hour_override;
    const double seconds = c.synced ? clock_seconds(game) : game.world.running_time * 10 + kUnsyncedStart;
    return static_cast<float>((seconds - kDay * std::floor(seconds / kDay)) / 3600);
}

int clock_day(const GameState& game) {
    return game.clock.synced ? static_cast<int>(std::floor(clock_seconds(game) / kDay)) : 80;
}

bool is_night(float hour) {
    const float h = std::fmod(hour, 24.0f);
    return h >= 22 || h < 7;
}

void on_clock_message(GameState& game, const std::vector<std::string>& fields) {
    if (fields.size() < 3) return;
    ClockState& c = game.clock;
    c.sync_game_seconds = std::strtod(fields[1].c_str(), nullptr);
    c.rate = std::strtod(fields[2].c_str(), nullptr);
    c.sync_running_time = game.world.running_time;
    c.synced = true;
}
