/*
 * Checks the fields of an arrival form and keeps the reserved-name list; all text here is
 * single-byte Windows-1251. nick_key is the shared comparison form: ReservedNicks stores only keys
 * and compares keys, so case and Ё never decide a match. check_nick tries its rejections in a
 * fixed order: length, then characters, then mixed alphabets, then reserved names.
 */
#include "nick.h"

#include "common/appearance.h"
#include "common/cp1251.h"
#include "common/text.h"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace {

constexpr char kYo = '\xA8';
constexpr char kYoSmall = '\xB8';

bool latin(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool cyrillic(char c) {
    // Bytes from 0x80 to 0xBF other than the two Ё forms are not letters, so check_nick returns
    // Bad for them.
    return static_cast<unsigned char>(c) >= 0xC0 || c == kYo || c == kYoSmall;
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// Bytes at or above 0x80 pass, so Cyrillic text counts as printable.
bool printable(std::string_view s) {
    return std::none_of(s.begin(), s.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

} // namespace

std::string nick_key(std::string_view nick) {
    // Only the small Ё needs folding after lowering, as the test on "ЁЖИК" and "ежик" shows.
    std::string key = text::lower_1251(nick);
    std::replace(key.begin(), key.end(), kYoSmall, '\xE5');
    return key;
}

ReservedNicks::ReservedNicks() {
    for (std::string_view name : {"Система", "Гость", "Звонок", "Вы"}) add(name);
}

// A lone "*" trims to empty and is ignored. Duplicates are stored again, which does not change any
// result.
void ReservedNicks::add(std::string_view name) {
    name = text::trim(name);
    if (name.empty()) return;
    if (name.back() == '*') {
        name.remove_suffix(1);
        if (!name.empty()) prefixes_.push_back(nick_key(name));
    } else {
        exact_.push_back(nick_key(name));
    }
}

bool ReservedNicks::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // The comment is cut before conversion and add trims afterwards, so "Operator # note"
        // becomes "Operator". Loaded names join the built-in ones.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        add(cp1251::from_utf8(line));
    }
    return true;
}

// A prefix matches on the key, so "Админ*" reserves "Админ99". "Системка" stays free because
// "Система" is an exact name.
bool ReservedNicks::reserved(std::string_view nick) const {
    const std::string key = nick_key(nick);
    if (std::find(exact_.begin(), exact_.end(), key) != exact_.end()) return true;
    return std::any_of(prefixes_.begin(), prefixes_.end(),
                       [&](const std::string& p) { return key.starts_with(p); });
}

NickCheck check_nick(std::string_view nick, const ReservedNicks& reserved) {
    // Sizes are bytes, which equal characters in Windows-1251.
    if (nick.size() < 3 || nick.size() > 16) return NickCheck::Bad;
    bool has_latin = false, has_cyrillic = false;
    for (char c : nick) {
        if (latin(c)) {
            has_latin = true;
        } else if (cyrillic(c)) {
            has_cyrillic = true;
        } else if (!digit(c) && c != '.' && c != '-' && c != '_') {
            return NickCheck::Bad;
        }
    }
    if (!has_latin && !has_cyrillic) return NickCheck::Bad;
    // A mixed nick is reported as Mixed even if it would also be reserved.
    if (has_latin && has_cyrillic) return NickCheck::Mixed;
    if (reserved.reserved(nick)) return NickCheck::Reserved;
    return NickCheck::Ok;
}

bool password_ok(std::string_view password, std::string_view nick) {
    return password.size() >= 4 && password.size() <= 32 && printable(password) &&
           !text::iequals_1251(password, nick);
}

bool parse_birth_year(std::string_view text, int& year) {
    if (text.size() != 4 || !std::all_of(text.begin(), text.end(), digit)) return false;
    // The result of from_chars is not checked because every byte was already a digit. "2001" still
    // writes 2001 into year before false is returned.
    std::from_chars(text.data(), text.data() + 4, year);
    return year >= 1920 && year <= 2000;
}

std::string clean_city(std::string_view city) {
    city = text::trim(city);
    if (city.size() < 2 || city.size() > 24 || !printable(city)) return {};
    return std::string(city);
}

std::string normalise_appearance(std::string_view code, int sex) {
    auto look = parse_appearance_code(code);
    if (!look) return {};
    look->sex = sex;
    return appearance_code(*look);
}
