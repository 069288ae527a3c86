/*
 * Table-driven tests of the nick rules: the character classes and their bounds, the key folding, a
 * reserved list loaded from a temporary UTF-8 file, the password, year and city limits, and the
 * canonical appearance codes.
 */
#include "server/nick.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

TEST(Nick, CheckTable) {
    ReservedNicks reserved;
    // A prefix rule on top of the built-in exact names, so the table can test both kinds.
    reserved.add("Админ*");
    struct Case {
        std::string nick;
        NickCheck expected;
    };
    // The bounds sit at 2/3 and 16/17 bytes. "Ёлка_ёж-1" shows that both Ё bytes count as Cyrillic
    // letters and that '_', '-' and digits are allowed beside them.
    const Case cases[] = {
        {"abc", NickCheck::Ok},
        {"ab", NickCheck::Bad},
        {std::string(16, 'a'), NickCheck::Ok},
        {std::string(17, 'a'), NickCheck::Bad},
        {"Вася.Пупкин", NickCheck::Ok},
        {"Ёлка_ёж-1", NickCheck::Ok},
        {"a b", NickCheck::Bad},
        {"a!b", NickCheck::Bad},
        {"1.2-3", NickCheck::Bad},       // no letter
        {"Vasya\xE2", NickCheck::Mixed}, // a Cyrillic "в" at the end
        {"\xB3van", NickCheck::Bad},     // Ukrainian і is not allowed
        {"сИсТеМа", NickCheck::Reserved},
        {"гость", NickCheck::Reserved},
        {"Админ99", NickCheck::Reserved},
        {"Системка", NickCheck::Ok},
    };
    // Streaming the nick names the failing row.
    for (const auto& c : cases) EXPECT_EQ(check_nick(c.nick, reserved), c.expected) << c.nick;
}

TEST(Nick, KeyFoldsCaseAndYo) {
    EXPECT_EQ(nick_key("ЁЖИК"), nick_key("ежик"));
    EXPECT_EQ(nick_key("Vasya"), "vasya");
    // Only letters are folded, so a digit still tells two keys apart.
    EXPECT_NE(nick_key("Vasya"), nick_key("Vasy4"));
}

TEST(Nick, ReservedNamesLoadFromAUtf8File) {
    const std::string path = ::testing::TempDir() + "reserved_nicks_test.txt";
    // Written as u8 because load converts each line from UTF-8. The file has a comment line, a
    // prefix with trailing spaces, a blank line and a name followed by a comment.
    std::ofstream(path) << reinterpret_cast<const char*>(
        u8"# comment\nМодератор*  \n\n  Operator # trailing comment\n");
    ReservedNicks reserved;
    ASSERT_TRUE(reserved.load(path));
    EXPECT_TRUE(reserved.reserved("модератор2"));
    EXPECT_TRUE(reserved.reserved("OPERATOR"));
    // "Operator" is exact, not a prefix, so a longer name is free.
    EXPECT_FALSE(reserved.reserved("Operators"));
    EXPECT_TRUE(reserved.reserved("Звонок")); // the built-in names stay
    // A file that does not exist is the only failure load reports.
    EXPECT_FALSE(reserved.load(path + ".missing"));
    std::remove(path.c_str());
}

TEST(Nick, PasswordYearAndCity) {
    EXPECT_TRUE(password_ok("abcd", "nick"));
    EXPECT_TRUE(password_ok(std::string(32, 'x'), "nick"));
    EXPECT_FALSE(password_ok("abc", "nick"));
    EXPECT_FALSE(password_ok(std::string(33, 'x'), "nick"));
    // The nick comparison ignores case.
    EXPECT_FALSE(password_ok("Vasya", "vASYA"));
    // A tab is a control byte and is not printable.
    EXPECT_FALSE(password_ok("ab\tcd", "nick"));

    int year = 0;
    // "19a0" has the right length but fails the digit check. The empty string fails the length
    // check before anything is written to year.
    for (const char* bad : {"1919", "2001", "199", "19900", "19a0", ""})
        EXPECT_FALSE(parse_birth_year(bad, year)) << bad;
    EXPECT_TRUE(parse_birth_year("1920", year));
    EXPECT_TRUE(parse_birth_year("2000", year));
    EXPECT_EQ(year, 2000);

    EXPECT_EQ(clean_city("  Тула "), "Тула");
    EXPECT_EQ(clean_city("Я"), "");
    EXPECT_EQ(clean_city(std::string(25, 'x')), "");
    // The newline makes the city unprintable, so an empty result is returned rather than a partly
    // cleaned one.
    EXPECT_EQ(clean_city("Ом\nск"), "");
}

TEST(Nick, AppearanceCodes) {
    struct Case {
        const char* code;
        int sex;
        const char* expected;
    };
    const Case cases[] = {
        {"1.2.3.4.5.0", 1, "1.2.3.4.5.0"},
        {"2.0.0.0.0", 2, "2.0.0.0.0.0"},   // five numbers are enough
        {"1.5.6.7.8.9", 2, "2.1.2.2.2.1"}, // taken modulo 4, 4, 5, 6, 4; the sex given wins
        {"1.2.3.4.5.0.", 1, "1.2.3.4.5.0"},
        {"3.0.0.0.0.0", 1, ""},
        {"1.0.0.0", 1, ""},
        {"1..0.0.0.0", 1, ""},
        {"1.0.0.0.0.0.7", 1, "1.0.0.0.0.0"}, // only six numbers are read: the rest is dropped
        {"1.-1.0.0.0.0", 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(normalise_appearance(c.code, c.sex), c.expected) << c.code;
}

} // namespace
