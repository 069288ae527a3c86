#include "common/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, LowerCaseCoversLatinCyrillicAndYo) {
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
