// The server's time: the event loop's steady clock, passed into every handler so tests can set it.
#pragma once

#include <chrono>
#include <cstdint>

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

inline double seconds_between(TimePoint from, TimePoint to) {
    return std::chrono::duration<double>(to - from).count();
}

// Wall-clock seconds since 1970, for what is stored (token expiry, report dates).
int64_t unix_now();
