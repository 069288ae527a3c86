// Rules for the fields of an arrival form: nick, password, year, city and appearance code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class NickCheck { Ok, Bad, Mixed, Reserved };

// Names nobody may take: exact names, or prefixes written with a trailing '*'. Compared without
// regard to case, with Ё taken as Е.
class ReservedNicks {
  public:
    ReservedNicks(); // the names the game itself shows as speakers
    // One name per line, UTF-8; '#' starts a comment. False when the file cannot be read.
    bool load(const std::string& path);
    void add(std::string_view cp1251_name);
    bool reserved(std::string_view nick) const;

  private:
    std::vector<std::string> exact_;
    std::vector<std::string> prefixes_;
};

// The key under which a nick is unique: lower case, Ё folded to Е.
std::string nick_key(std::string_view nick);

// 3-16 Latin or Cyrillic letters, digits, '.', '-', '_', at least one letter, one alphabet only.
NickCheck check_nick(std::string_view nick, const ReservedNicks& reserved);
// 4-32 printable characters, not the nick itself.
bool password_ok(std::string_view password, std::string_view nick);
// Exactly four digits from 1920 to 2000.
bool parse_birth_year(std::string_view text, int& year);
// 2-24 printable characters after trimming; returns the trimmed city or empty.
std::string clean_city(std::string_view city);
// The canonical "%d.%d.%d.%d.%d.%d" form of an appearance code with the given sex instead of its own,
// or empty when the code is malformed.
std::string normalise_appearance(std::string_view code, int sex);
