/*
 * Tests thicken, embolden and blit_glyph on glyphs written as rows of text, and compares the
 * results row by row or word by word. The blit test puts guard words around its buffer to catch
 * any write outside it.
 */
#include "platform/text/glyph_bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using plat::GlyphBitmap;

// A glyph drawn from rows of '#' (ink) and '.' (none).
GlyphBitmap glyph_from(const std::vector<std::string>& rows, int advance) {
    GlyphBitmap g;
    g.height = static_cast<int>(rows.size());
    // Every row is taken to be as long as the first; an empty list gives a 0 x 0 glyph, which the
    // blank-glyph case needs.
    g.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    g.advance = advance;
    for (const std::string& row : rows)
        for (char c : row) g.coverage.push_back(c == '#' ? 255 : 0);
    return g;
}

std::vector<std::string> rows_of(const GlyphBitmap& g) {
    std::vector<std::string> rows;
    for (int y = 0; y < g.height; ++y) {
        std::string row;
        for (int x = 0; x < g.width; ++x) row += g.coverage[y * g.width + x] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(GlyphBitmap, BoldSimulationRepeatsInkOnePixelRight) {
    GlyphBitmap g = glyph_from({"#.#", ".#.", "#.."}, 4);
    plat::text::embolden(g);
    // "#.#" becomes "####" because the ink in columns 0 and 2 each spreads one column right, into
    // the new fourth column.
    EXPECT_EQ(rows_of(g), (std::vector<std::string>{"####", ".##.", "##.."}));
    EXPECT_EQ(g.advance, 5);

    // A glyph with no rows has no ink to thicken, but embolden still adds one to its advance.
    GlyphBitmap space = glyph_from({}, 3);
    plat::text::embolden(space);
    EXPECT_EQ(space.width, 0);
    EXPECT_EQ(space.advance, 4);
}

TEST(GlyphBitmap, ThickeningKeepsTheAdvance) {
    GlyphBitmap g = glyph_from({"#..#", ".#.."}, 5);
    plat::text::thicken(g, 2);
    // With two extra pixels, the ink at column 1 of the second row fills columns 1 to 3.
    EXPECT_EQ(rows_of(g), (std::vector<std::string>{"######", ".###.."}));
    EXPECT_EQ(g.advance, 5);
}

// Blits a fully inked 3 x 3 glyph into a 5 x 4 buffer that sits between guard words.
TEST(GlyphBitmap, BlitWritesOnlyInsideTheBuffer) {
    constexpr int kWidth = 5, kHeight = 4, kGuard = 16;
    constexpr uint32_t kBackground = 0x11223344, kInk = 0x00FF00FF, kGuardWord = 0xDEADBEEF;
    const GlyphBitmap g = glyph_from({"###", "###", "###"}, 3);
    struct Case {
        int pen_x, baseline;
        int inked; // pixels of the buffer that the glyph covers
    };
    // The glyph's top-left corner lands at (pen_x, baseline - 3).
    const Case cases[] = {
        {1, 3, 9},       {-1, 3, 6},
        {-2, 4, 3},      {3, 3, 6},
        {4, 6, 1},       {-3, 3, 0},
        {5, 3, 0},       {1, 0, 0},
        {1, 7, 0},       {INT_MAX, 3, 0},
        {INT_MIN, 3, 0}, {1, INT_MAX, 0},
        {1, INT_MIN, 0}, {INT_MAX, INT_MAX, 0},
    };
    // For example, pen (-1, 3) puts the glyph at columns -1..1, so two of its three columns land,
    // giving 6 pixels; pen (4, 6) leaves only the bottom-right pixel. The INT_MIN and INT_MAX
    // positions check that the clipping arithmetic cannot wrap around into the buffer.
    for (const Case& c : cases) {
        std::vector<uint32_t> memory(kGuard + kWidth * kHeight + kGuard, kGuardWord);
        std::fill(memory.begin() + kGuard, memory.end() - kGuard, kBackground);
        GlyphBitmap placed = g;
        placed.offset_y = -3;
        plat::text::blit_glyph(placed, c.pen_x, c.baseline, kInk, {memory.data() + kGuard, kWidth, kHeight});
        int inked = 0;
        for (size_t i = 0; i < memory.size(); ++i) {
            if (i < kGuard || i >= memory.size() - kGuard) {
                EXPECT_EQ(memory[i], kGuardWord) << c.pen_x << "," << c.baseline;
                continue;
            }
            // Inside the buffer only the background or the ink colour may appear.
            EXPECT_TRUE(memory[i] == kInk || memory[i] == kBackground);
            inked += memory[i] == kInk;
        }
        EXPECT_EQ(inked, c.inked) << c.pen_x << "," << c.baseline;
    }
}

TEST(GlyphBitmap, BlitKeepsTheBackgroundAroundTheInk) {
    std::vector<uint32_t> pixels(4 * 3, 7);
    GlyphBitmap g = glyph_from({"#.", ".#"}, 2);
    g.offset_x = 1;
    g.offset_y = -2;
    // Pen (0, 2) with offsets (1, -2) puts the glyph's top-left at (1, 0). Its two ink pixels land
    // at index 1 and at row 1, column 2, index 6, and the '.' pixels leave 7 in place.
    plat::text::blit_glyph(g, 0, 2, 9, {pixels.data(), 4, 3});
    EXPECT_EQ(pixels, (std::vector<uint32_t>{7, 9, 7, 7, 7, 7, 9, 7, 7, 7, 7, 7}));
}

} // namespace
