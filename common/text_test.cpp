#include "common/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, LowerCaseCoversLatinCyrillicAndYo) {
    EXPECT_EQ(text::lower_1251(std::string_view("AbZ\xC0\xDF\xA8\xB8")), "abz\xE0\xFF\xB8\xB8");
    EXPECT_TRUE(text::iequals_1251("Video", "VIDEO"));
    EXPECT_TRUE(text::iequals_1251("\xCC\xEE\xE8", "\xEC\xEE\xE8")); // Мои / мои
    EXPECT_FALSE(text::iequals_1251("abc", "abd"));
}

TEST(Text, NumbersOnlyWholeAndWithinTheRange) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"2.5", true},   {"0", true},     {"10", true},    {"10.5", false},
                 {"-1", false},   {"2.5x", false}, {"", false},     {"nan", false},
                 {"-nan", false}, {"inf", false},  {"1e400", false}};
    for (const auto& c : cases) {
        double value = 7;
        EXPECT_EQ(text::parse_number(std::string_view(c.text), value, 0.0, 10.0), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(value, 7) << c.text;
        }
    }
    int whole = 7;
    EXPECT_FALSE(text::parse_number(std::string_view("99999999999"), whole, 0, 100));
    EXPECT_TRUE(text::parse_number(std::string_view("42"), whole, 0, 100));
    EXPECT_EQ(whole, 42);
}

TEST(Text, WildcardMatchesLikeWindows) {
    struct Case {
        const char* mask;
        const char* name;
        bool match;
    };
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
