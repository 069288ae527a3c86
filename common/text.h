// Small CP1251 text helpers shared by both programs.
#pragma once

#include <string>
#include <string_view>

namespace text {

// Lower case of a CP1251 character: Latin A-Z, Cyrillic А-Я and Ё, and the other paired letters.
char lower_1251(char c);
std::string lower_1251(std::string_view s);
bool iequals_1251(std::string_view a, std::string_view b);
std::string_view trim(std::string_view s);
// Windows-style wildcard match ("*", "?"), without regard to case; "*.*" matches every name.
bool wildcard_match(std::string_view mask, std::string_view name);

} // namespace text
