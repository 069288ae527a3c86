// Small CP1251 text helpers shared by both programs.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace text {

// Lower case of a CP1251 character: Latin A-Z, Cyrillic А-Я and Ё, and the other paired letters.
char lower_1251(char c);
std::string lower_1251(std::string_view s);
bool iequals_1251(std::string_view a, std::string_view b);
std::string_view trim(std::string_view s);
// The whole text as a decimal number within [low, high]; `value` is left alone otherwise.
template <typename T>
bool parse_number(std::string_view text, T& value, T low, T high) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Written so that a "nan" (which from_chars reads) is outside every range.
    if (ec != std::errc() || end != text.data() + text.size() || !(v >= low && v <= high)) return false;
    value = v;
    return true;
}
// Windows-style wildcard match ("*", "?"), without regard to case; "*.*" matches every name.
bool wildcard_match(std::string_view mask, std::string_view name);

} // namespace text
