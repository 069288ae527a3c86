// One line per event on stderr. Nothing secret (passwords, tokens, chat text) is ever passed here.
#pragma once

#include <string>
#include <string_view>

enum class LogLevel { Error, Warn, Info, Debug };

void log_set_level(LogLevel level);
bool log_enabled(LogLevel level);
bool parse_log_level(std::string_view text, LogLevel& level);

// printf-style; the text is written as given (callers convert CP1251 with log_text first).
void log_write(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A CP1251 text made fit for a log line: UTF-8, control characters as '?', at most 40 characters.
std::string log_text(std::string_view cp1251);

#define LOG_ERROR(...) log_write(LogLevel::Error, __VA_ARGS__)
#define LOG_WARN(...) log_write(LogLevel::Warn, __VA_ARGS__)
#define LOG_INFO(...) log_write(LogLevel::Info, __VA_ARGS__)
#define LOG_DEBUG(...) (log_enabled(LogLevel::Debug) ? log_write(LogLevel::Debug, __VA_ARGS__) : void())
