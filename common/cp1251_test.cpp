/*
 * Checks the CP1251 conversions: round trips of every nonzero byte through UTF-8, UTF-16 and the
 * strict form, sample mappings in both directions, replacement of unmappable and malformed input,
 * and FNV-1a results for three inputs.
 */
#include "common/cp1251.h"
#include "common/fnv1a.h"

#include <gtest/gtest.h>

namespace {

// Turns a u8 literal, whose elements are char8_t, into a std::string so it compares with the
// converters' output.
std::string u8s(const char8_t* s) {
    return reinterpret_cast<const char*>(s);
}

TEST(Cp1251, RoundTripsEveryByteThroughUtf8AndUtf16) {
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(cp1251::from_utf8(cp1251::to_utf8(one)), one) << b;
        EXPECT_EQ(cp1251::from_utf16(cp1251::to_utf16(one)), one) << b;
        std::string strict;
        EXPECT_TRUE(cp1251::from_utf8_strict(cp1251::to_utf8(one), strict));
        EXPECT_EQ(strict, one);
    }
}

TEST(Cp1251, MapsRussianAndPunctuation) {
    struct Case {
        const char8_t* utf8;
        std::string cp;
    };
    const Case cases[] = {
        {u8"Аая", "\xC0\xE0\xFF"},
        {u8"Ёё", "\xA8\xB8"},
        {u8"№ — «»", "\xB9 \x97 \xAB\xBB"},
        {u8"€", "\x88"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp1251::from_utf8(u8s(c.utf8)), c.cp);
        EXPECT_EQ(cp1251::to_utf8(c.cp), u8s(c.utf8));
    }
}

TEST(Cp1251, UnmappableAndMalformedInputBecomesReplacement) {
    // An unmappable character gives one replacement however many UTF-8 bytes it takes.
    EXPECT_EQ(cp1251::from_utf8(u8s(u8"a中b")), "a?b");
    EXPECT_EQ(cp1251::from_utf8(u8s(u8"😀")), "?");
    EXPECT_EQ(cp1251::from_utf8("\xFF\xC3"), "??");        // stray lead and truncated sequence
    EXPECT_EQ(cp1251::from_utf8("\xC0\x80x"), "?x");       // overlong NUL is one bad character
    EXPECT_EQ(cp1251::from_utf16(u"\xD83D\xDE00z"), "?z"); // surrogate pair is one character
    std::string out;
    EXPECT_FALSE(cp1251::from_utf8_strict(u8s(u8"ab中"), out));
}

TEST(Fnv1a, KnownVectors) {
    // Empty input returns the starting hash unchanged.
    EXPECT_EQ(fnv1a(""), 0x811C9DC5u);
    EXPECT_EQ(fnv1a("a"), 0xE40C292Cu);
    EXPECT_EQ(fnv1a("foobar"), 0xBF9CF968u);
}

} // namespace
