// The appearance record of a person and its code on the wire, "%d.%d.%d.%d.%d.%d": sex, face,
// hairstyle, hair colour, clothes and trousers colour. The game paints faces and figures from it;
// the server keeps each account's code and passes it to the other players.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct Appearance {
    int sex = 0; // 1 man, 2 woman; 0 before it is chosen, written as 1
    int face = 0, hairstyle = 0, hair_colour = 0, clothes = 0, trousers = 0;

    bool operator==(const Appearance&) const = default;
};

// What a player with a missing or malformed code looks like: "1.0.0.0.0.0".
inline constexpr Appearance kDefaultAppearance{.sex = 1};

// Up to six decimal numbers, each followed by at most one '.'; whatever follows them is ignored.
// Fewer than five numbers (a number must begin with a digit) or a first one other than 1 or 2 make
// the code malformed. The others are reduced into range: face, hairstyle and trousers 0-3 (modulo 4),
// hair colour 0-4 (modulo 5), clothes 0-5 (modulo 6); a missing sixth is 0.
std::optional<Appearance> parse_appearance_code(std::string_view code);
// The code of `look` with every value in range: any sex but 2 is written as 1.
std::string appearance_code(const Appearance& look);
