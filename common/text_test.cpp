/*
 * Checks CP1251 lowering and comparison, Windows-style wildcard matching, and parse_number's rules
 * for whole text, range and finite values.
 */
#include "common/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, LowerCaseCoversLatinCyrillicAndYo) {
    // A, Z, 0xC0 and 0xDF step up by 32, 0xA8 maps to 0xB8, and 0xB8, already lower case, is
    // unchanged.
    EXPECT_EQ(text::lower_1251(std::string_view("AbZ\xC0\xDF\xA8\xB8")), "abz\xE0\xFF\xB8\xB8");
    EXPECT_TRUE(text::iequals_1251("Video", "VIDEO"));
    EXPECT_TRUE(text::iequals_1251("\xCC\xEE\xE8", "\xEC\xEE\xE8")); // Мои / мои
    EXPECT_FALSE(text::iequals_1251("abc", "abd"));
}

TEST(Text, WildcardMatchesLikeWindows) {
    struct Case {
        const char* mask;
        const char* name;
        bool match;
    };
    // "a?c" against "ac" fails because '?' needs exactly one character. The last row matches mask
    // byte 0xD1 to name byte 0xF1, which is 32 above.
    const Case cases[] = {
        {"*.*", "readme", true},
        {"*.*", "a.b.c", true},
        {"*", "", true},
        {"*.TXT", "notes.txt", true},
        {"*.txt", "notes.html", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*b*b", "abxbb", true},
        {"\xD1*", "\xF1\xED\xE8\xEC\xEE\xEA", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::wildcard_match(c.mask, c.name), c.match) << c.mask << " " << c.name;
}

} // namespace

TEST(Text, ParseNumberTakesOnlyWholeFiniteNumbersInRange) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Bounds are inclusive (0 and 100 pass, 100.5 fails). Leading spaces, trailing text, nan and
    // infinities are refused.
    const Case cases[] = {{"12.5", true}, {"0", true},         {"100", true},    {"100.5", false},
                          {"-1", false},  {"nan", false},      {"NAN", false},   {"-nan", false},
                          {"inf", false}, {"infinity", false}, {"1e999", false}, {"", false},
                          {"5x", false},  {" 5", false}};
    for (const Case& c : cases) {
        // The -7 shows that a failed parse leaves the value untouched.
        double value = -7;
        EXPECT_EQ(text::parse_number(c.text, value, 0.0, 100.0), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(value, -7) << c.text;
        }
    }
    double unbounded = 0;
    EXPECT_FALSE(text::parse_number("inf", unbounded, -HUGE_VAL, HUGE_VAL));
    int n = 3;
    EXPECT_TRUE(text::parse_number("-42", n, -100, 100));
    EXPECT_EQ(n, -42);
    EXPECT_FALSE(text::parse_number("101", n, -100, 100));
    // The number is too large for int, so from_chars reports it out of range and n keeps -42.
    EXPECT_FALSE(text::parse_number("99999999999", n, -100, 100));
    EXPECT_EQ(n, -42);
}
