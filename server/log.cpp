/*
 * Keeps one process-wide log level in an atomic and writes the lines that pass it to stderr, one
 * timestamped line per call; log_text prepares CP1251 text before it is put into such a line.
 */
#include "log.h"

#include "common/cp1251.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace {

std::atomic<LogLevel> g_level{LogLevel::Info};

const char* level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "error";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Info:
            return "info";
        case LogLevel::Debug:
            return "debug";
    }
    return "?";
}

} // namespace

void log_set_level(LogLevel level) {
    g_level = level;
}

bool log_enabled(LogLevel level) {
    // Lower enum values are more severe, so one comparison filters: at Info, Error, Warn and Info
    // pass and Debug does not. A relaxed load is enough because only this one value is read.
    return level <= g_level.load(std::memory_order_relaxed);
}

bool parse_log_level(std::string_view text, LogLevel& level) {
    // Accepts exactly the names level_name writes, so "warn" parses and "WARN" or "warning" do
    // not; level is left unchanged on failure.
    for (LogLevel l : {LogLevel::Error, LogLevel::Warn, LogLevel::Info, LogLevel::Debug}) {
        if (text == level_name(l)) {
            level = l;
            return true;
        }
    }
    return false;
}

void log_write(LogLevel level, const char* format, ...) {
    if (!log_enabled(level)) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    // A message longer than the buffer is cut to 1023 bytes and still ends in a terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    // The stamp is UTC, from gmtime_r, with second precision.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    // One fprintf per line: lines from the worker threads do not interleave.
    std::fprintf(stderr, "%s %s %s\n", stamp, level_name(level), text);
}

std::string log_text(std::string_view cp1251) {
    std::string clean;
    // The cut to 40 bytes comes before conversion, so a multi-byte UTF-8 result can be longer than
    // 40 bytes while still holding at most 40 characters.
    for (char c : cp1251.substr(0, 40)) clean += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return cp1251::to_utf8(clean);
}
