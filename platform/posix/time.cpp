/*
 * Supplies a monotonic millisecond tick, sleeping and local calendar time. set_fake_clock installs
 * a counter owned by the caller; ticks_ms then reads it and sleep_ms advances it instead of
 * sleeping, and passing null returns to the real clock.
 */
#include "platform/platform.h"

#include <ctime>
#include <time.h>

namespace plat {
namespace {
uint32_t* g_fake_clock = nullptr;
}

void set_fake_clock(uint32_t* fake_ms) {
    g_fake_clock = fake_ms;
}

uint32_t ticks_ms() {
    if (g_fake_clock) return *g_fake_clock;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The count wraps to zero after 2^32 ms.
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

void sleep_ms(int ms) {
    if (ms <= 0) return;
    if (g_fake_clock) {
        *g_fake_clock += static_cast<uint32_t>(ms);
        return;
    }
    timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {}
}

LocalTime local_time() {
    const time_t now = time(nullptr);
    tm t{};
    localtime_r(&now, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday};
}

} // namespace plat
