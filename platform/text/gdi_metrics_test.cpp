/*
 * Checks vdmx_lookup against VDMX tables built byte by byte from small descriptions, including
 * every truncated prefix and a group offset past the end. It also checks how gdi_metrics rounds
 * scaled design values, picks the VDMX record over scaling, and works out leading and widths. The
 * builder writes one group per ratio record, so the offset slot of each ratio points at the group
 * in the same position, and callers pass as many groups as ratios.
 */
#include "platform/text/gdi_metrics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::text::DesignMetrics;
using plat::text::gdi_metrics;
using plat::text::vdmx_lookup;

// One ratio record. The builder writes 1 as its character-set byte, and vdmx_lookup never reads
// that byte.
struct Ratio {
    uint8_t x, y_start, y_end;
};
struct Entry {
    // y_min is given as the table stores it, negative below the baseline; vdmx_lookup returns its
    // negation as the descent.
    int ppem, y_max, y_min;
};
struct Group {
    // The group's startsz and endsz. A size outside first..last is refused even when the group has
    // an entry for it.
    uint8_t first, last;
    std::vector<Entry> entries;
};

// Big-endian, as the table format stores its 16-bit fields.
void put16(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// A VDMX table with one group per ratio.
std::vector<uint8_t> vdmx(const std::vector<Ratio>& ratios, const std::vector<Group>& groups) {
    std::vector<uint8_t> out;
    put16(out, 1);
    put16(out, static_cast<int>(groups.size()));
    put16(out, static_cast<int>(ratios.size()));
    for (const Ratio& r : ratios) out.insert(out.end(), {1, r.x, r.y_start, r.y_end});
    // The first group starts after the header, the ratio records and one 2-byte offset per group;
    // with one ratio and one group that is 6 + 4 + 2 = 12.
    size_t offset = out.size() + 2 * groups.size();
    for (const Group& g : groups) {
        put16(out, static_cast<int>(offset));
        // Each group takes a 4-byte header plus 6 bytes per entry, so kTahomaLike's three entries
        // make it 22 bytes long.
        offset += 4 + 6 * g.entries.size();
    }
    for (const Group& g : groups) {
        put16(out, static_cast<int>(g.entries.size()));
        out.push_back(g.first);
        out.push_back(g.last);
        for (const Entry& e : g.entries) {
            put16(out, e.ppem);
            put16(out, e.y_max);
            put16(out, e.y_min);
        }
    }
    return out;
}

// Covers 8 to 32 pixels but has entries only for 12, 13 and 16, so sizes such as 14 or 15 miss
// inside the range.
const Group kTahomaLike{8, 32, {{12, 13, -3}, {13, 13, -3}, {16, 17, -4}}};

TEST(Vdmx, FindsTheSizeInTheSquarePixelRatio) {
    struct Case {
        const char* what;
        std::vector<Ratio> ratios;
        std::vector<Group> groups;
        int ppem;
        bool found;
        int ascent, descent;
    };
    const Group other{8, 32, {{16, 30, -10}}};
    // The 2:1 record fails 1 <= 2 <= 1 and is skipped. In the first-square case the 1:1 record's
    // group is empty, and the catch-all after it is never tried.
    const Case cases[] = {
        {"catch-all ratio", {{0, 0, 0}}, {kTahomaLike}, 16, true, 17, 4},
        {"1:1 within its range", {{1, 1, 1}}, {kTahomaLike}, 13, true, 13, 3},
        {"size missing from the group", {{0, 0, 0}}, {kTahomaLike}, 14, false, 0, 0},
        {"size outside the group's range", {{0, 0, 0}}, {{14, 32, {{13, 13, -3}}}}, 13, false, 0, 0},
        {"a 2:1 ratio is passed over", {{2, 1, 1}, {0, 0, 0}}, {other, kTahomaLike}, 16, true, 17, 4},
        {"the first square ratio decides",
         {{1, 1, 1}, {0, 0, 0}},
         {{8, 32, {}}, kTahomaLike},
         16,
         false,
         0,
         0},
        {"no ratios", {}, {}, 13, false, 0, 0},
    };
    for (const Case& c : cases) {
        int ascent = 0, descent = 0;
        EXPECT_EQ(vdmx_lookup(vdmx(c.ratios, c.groups), c.ppem, ascent, descent), c.found) << c.what;
        // Outputs are compared only on a hit; a miss makes no promise about them.
        if (c.found) {
            EXPECT_EQ(ascent, c.ascent) << c.what;
            EXPECT_EQ(descent, c.descent) << c.what;
        }
    }
}

// The full table is 6 + 4 + 2 + 4 + 3 * 6 = 34 bytes. Every shorter prefix must be refused, down
// to one missing byte of the size-16 entry.
TEST(Vdmx, RefusesEveryTruncation) {
    const std::vector<uint8_t> table = vdmx({{0, 0, 0}}, {kTahomaLike});
    int ascent = 0, descent = 0;
    ASSERT_TRUE(vdmx_lookup(table, 16, ascent, descent));
    for (size_t size = 0; size < table.size(); ++size) {
        const std::vector<uint8_t> cut(table.begin(), table.begin() + size);
        EXPECT_FALSE(vdmx_lookup(cut, 16, ascent, descent)) << "cut to " << size << " bytes";
    }
}

TEST(Vdmx, RefusesAGroupOffsetPastTheEnd) {
    std::vector<uint8_t> table = vdmx({{0, 0, 0}}, {kTahomaLike});
    // Byte 10 follows the 6-byte header and the single 4-byte ratio record. With the low byte 12
    // the offset becomes 0xFF0C, far past the 34-byte table.
    table[10] = 0xFF; // the group offset's high byte
    int ascent = 0, descent = 0;
    EXPECT_FALSE(vdmx_lookup(table, 16, ascent, descent));
}

// Tahoma's design values: 2048 units per em, Windows ascent 2049 and descent 423.
const DesignMetrics kTahoma{2048, 2049, 423, 2049, -423, 0, 1226, 2900};

TEST(GdiMetrics, ScalesTheWindowsAscentAndDescentRounded) {
    struct Case {
        int ppem, ascent, descent;
    };
    // 2049 * ppem / 2048 and 423 * ppem / 2048, rounded to the nearest pixel.
    const Case cases[] = {{8, 8, 2}, {11, 11, 2}, {13, 13, 3}, {16, 16, 3}, {30, 30, 6}, {40, 40, 8}};
    for (const Case& c : cases) {
        // An empty span fails the header check, so the scaled OS/2 values are used: at 16 pixels
        // the height is 16 + 3 and the internal leading 3.
        const plat::FontMetrics m = gdi_metrics(kTahoma, {}, c.ppem, false);
        EXPECT_EQ(m.em, c.ppem);
        EXPECT_EQ(m.ascent, c.ascent) << c.ppem;
        EXPECT_EQ(m.descent, c.descent) << c.ppem;
        EXPECT_EQ(m.height, c.ascent + c.descent) << c.ppem;
        EXPECT_EQ(m.internal_leading, m.height - c.ppem) << c.ppem;
    }
}

TEST(GdiMetrics, TheDeviceMetricsTableWinsWhereItHasTheSize) {
    const std::vector<uint8_t> table = vdmx({{0, 0, 0}}, {kTahomaLike});
    // Size 16 has the record (17, -4), so the height is 21 instead of the scaled 16 + 3.
    const plat::FontMetrics with_record = gdi_metrics(kTahoma, table, 16, false);
    EXPECT_EQ(with_record.ascent, 17);
    EXPECT_EQ(with_record.descent, 4);
    EXPECT_EQ(with_record.height, 21);
    EXPECT_EQ(with_record.internal_leading, 5);
    // 15 lies inside the group's 8..32 range but has no entry, so the lookup fails and the scaled
    // ascent 15 and descent 3 are used.
    const plat::FontMetrics without_record = gdi_metrics(kTahoma, table, 15, false);
    EXPECT_EQ(without_record.height, 15 + 3);
}

TEST(GdiMetrics, WidthsAndLeading) {
    // Liberation Sans: the same Windows and horizontal-header heights and a line gap of 67 units.
    const DesignMetrics sans{2048, 1854, 434, 1854, -434, 67, 1187, 2560};
    // Both heights are 2288 units, so the external leading is the line gap alone, rounded from 67
    // * 32 / 2048.
    const plat::FontMetrics regular = gdi_metrics(sans, {}, 32, false);
    EXPECT_EQ(regular.external_leading, 1); // 67 * 32 / 2048 = 1.05
    EXPECT_EQ(regular.average_width, 19);   // 1187 * 32 / 2048 = 18.5
    EXPECT_EQ(regular.max_width, 40);
    const plat::FontMetrics bold = gdi_metrics(sans, {}, 32, true);
    EXPECT_EQ(bold.average_width, regular.average_width + 1);
    EXPECT_EQ(bold.max_width, regular.max_width + 1);
    EXPECT_EQ(bold.height, regular.height);
    // A line gap smaller than what the Windows heights already add leaves no external leading.
    const DesignMetrics tall{2048, 2000, 600, 1800, -500, 100, 1000, 2000};
    // The Windows height of 2600 exceeds the hhea height of 2300 by 300 units, leaving 100 - 300 =
    // -200, which scale clamps to 0.
    EXPECT_EQ(gdi_metrics(tall, {}, 20, false).external_leading, 0);
}

} // namespace
