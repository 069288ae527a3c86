#include "common/appearance.h"

#include <gtest/gtest.h>

namespace {

TEST(AppearanceCode, ParsesFiveOrSixNumbersAndReducesThemIntoRange) {
    struct Case {
        const char* code;
        const char* read; // the code of what was read; empty: malformed
    };
    const Case cases[] = {
        {"2.3.1.4.5.1", "2.3.1.4.5.1"},
        {"1.0.0.0.0", "1.0.0.0.0.0"},     // five numbers are enough
        {"1.2.3.4.5.0.", "1.2.3.4.5.0"},  // a number may be followed by one '.'
        {"2.5.4.7.13.6", "2.1.0.2.1.2"},  // modulo 4, 4, 5, 6 and 4
        {"1.2.3.4.5.6.7", "1.2.3.4.5.2"}, // only six numbers are read
        {"2.3.1.4.5.x", "2.3.1.4.5.0"},   // what follows the numbers is ignored
        {"1.2.3.4.5.0 junk", "1.2.3.4.5.0"},
        {"01.0.0.0.0.0", "1.0.0.0.0.0"},                   // numbers are decimal
        {"1.99999999999999999999.0.0.0.0", "1.3.0.0.0.0"}, // any length, the true remainder
        {"1.0.0.0.0.123456789012345678901", "1.0.0.0.0.1"},
        {"", ""},
        {"3.0.0.0.0", ""}, // the sex is 1 or 2
        {"0.1.1.1.1", ""},
        {"10000000000000000001.0.0.0.0", ""},
        {"1.0.0.0", ""},    // fewer than five
        {"1..0.0.0.0", ""}, // at most one '.' after a number
        {"1.a.0.0.0", ""},
        {".1.0.0.0.0", ""},
        {"1.-1.0.0.0.0", ""}, // a number begins with a digit
        {" 1.0.0.0.0", ""},
        {"x.1", ""},
    };
    for (const Case& c : cases) {
        const auto look = parse_appearance_code(c.code);
        EXPECT_EQ(look ? appearance_code(*look) : "", c.read) << c.code;
    }
    const auto look = parse_appearance_code("2.3.1.4.5.1");
    ASSERT_TRUE(look);
    EXPECT_EQ(*look, (Appearance{2, 3, 1, 4, 5, 1}));
}

TEST(AppearanceCode, WritesEveryRecordAsAWellFormedCode) {
    struct Case {
        Appearance look;
        const char* code;
    };
    const Case cases[] = {
        {Appearance{}, "1.0.0.0.0.0"}, // no sex chosen yet is written as a man
        {kDefaultAppearance, "1.0.0.0.0.0"}, {{2, 3, 3, 4, 5, 3}, "2.3.3.4.5.3"},
        {{7, 4, 9, 5, 6, 4}, "1.0.1.0.0.0"}, {{2, -1, -5, -1, -7, -4}, "2.3.3.4.5.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(appearance_code(c.look), c.code) << c.code;
        const auto back = parse_appearance_code(appearance_code(c.look));
        ASSERT_TRUE(back) << c.code;
        EXPECT_EQ(appearance_code(*back), c.code);
    }
}

} // namespace
