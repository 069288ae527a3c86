/*
 * CP1251 helpers: byte-by-byte lower casing, case-blind comparison built on it, whitespace
 * trimming, and a case-blind wildcard matcher.
 */
#include "text.h"

namespace text {

char lower_1251(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
    // Cyrillic upper case sits at 0xC0-0xDF with its lower case 32 above, the same step as ASCII.
    if (b >= 0xC0 && b <= 0xDF) return static_cast<char>(b + 32);
    // The remaining upper-case letters share no common offset, so each is paired with its
    // lower-case byte.
    switch (b) {
        case 0xA8:
            return '\xB8'; // Ё
        case 0x80:
            return '\x90'; // Ђ
        case 0x81:
            return '\x83'; // Ѓ
        case 0x8A:
            return '\x9A'; // Љ
        case 0x8C:
            return '\x9C'; // Њ
        case 0x8D:
            return '\x9D'; // Ќ
        case 0x8E:
            return '\x9E'; // Ћ
        case 0x8F:
            return '\x9F'; // Џ
        case 0xA1:
            return '\xA2'; // Ў
        case 0xA3:
            return '\xBC'; // Ј
        case 0xA5:
            return '\xB4'; // Ґ
        case 0xAA:
            return '\xBA'; // Є
        case 0xAF:
            return '\xBF'; // Ї
        case 0xB2:
            return '\xB3'; // І
        case 0xBD:
            return '\xBE'; // Ѕ
        default:
            return c;
    }
}

std::string lower_1251(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower_1251(c);
    return out;
}

bool iequals_1251(std::string_view a, std::string_view b) {
    // Lowering maps one byte to one byte, so strings of different lengths can never be equal.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower_1251(a[i]) != lower_1251(b[i])) return false;
    return true;
}

std::string_view trim(std::string_view s) {
    // Only space, tab, CR and LF count as space; other control bytes are kept.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool wildcard_match(std::string_view mask, std::string_view name) {
    // Turning "*.*" into "*" lets it match names without a dot.
    if (mask == "*.*") mask = "*";
    // Iterative matcher with one backtrack point: linear for the masks people type.
    size_t m = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || lower_1251(mask[m]) == lower_1251(name[n]))) {
            ++m, ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            star = m++, resume = n;
        } else if (star != std::string_view::npos) {
            // After a mismatch, the last star takes one more character and matching restarts. For
            // "*b*b" against "abxbb", the second star grows over 'x', then 'xb', until the final
            // 'b' lines up.
            m = star + 1, n = ++resume;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

} // namespace text
