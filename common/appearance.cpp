#include "appearance.h"

#include <cstdio>

namespace {

// How many values face, hairstyle, hair colour, clothes and trousers colour have.
constexpr int kFaces = 4, kHairstyles = 4, kHairColours = 5, kClothes = 6, kTrousers = 4;

int wrap(int value, int range) {
    return (value % range + range) % range;
}

Appearance in_range(Appearance look) {
    look.sex = look.sex == 2 ? 2 : 1;
    look.face = wrap(look.face, kFaces);
    look.hairstyle = wrap(look.hairstyle, kHairstyles);
    look.hair_colour = wrap(look.hair_colour, kHairColours);
    look.clothes = wrap(look.clothes, kClothes);
    look.trousers = wrap(look.trousers, kTrousers);
    return look;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<Appearance> parse_appearance_code(std::string_view code) {
    // The sex is needed whole, the others only modulo their ranges: they keep their remainder modulo
    // 60, a multiple of every range, so that no run of digits can overflow.
    constexpr int kCap = 1000, kModulo = 60;
    int values[6] = {};
    int count = 0;
    size_t at = 0;
    while (count < 6 && at < code.size() && is_digit(code[at])) {
        int whole = 0, rest = 0;
        for (; at < code.size() && is_digit(code[at]); ++at) {
            const int digit = code[at] - '0';
            whole = whole < kCap ? whole * 10 + digit : kCap;
            rest = (rest * 10 + digit) % kModulo;
        }
        values[count] = count == 0 ? whole : rest;
        ++count;
        if (at < code.size() && code[at] == '.') ++at;
    }
    if (count < 5 || (values[0] != 1 && values[0] != 2)) return std::nullopt;
    return in_range({values[0], values[1], values[2], values[3], values[4], values[5]});
}

std::string appearance_code(const Appearance& look) {
    const Appearance v = in_range(look);
    char code[32];
    std::snprintf(code, sizeof code, "%d.%d.%d.%d.%d.%d", v.sex, v.face, v.hairstyle, v.hair_colour,
                  v.clothes, v.trousers);
    return code;
}
