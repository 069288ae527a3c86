/*
 * Tests text layout and measurement. A fake advance table drives wrap_text through the layout
 * helper, which records each placed character, its x offset and its line. A hand-filled Font
 * checks text_width and text_center_y. Atlases for the four standard fonts are built for real and
 * checked for power-of-two sizes, a hard-edged white mask, sane ink rows and ink in one glyph's
 * cell.
 */
#include "game/render/text.h"

#include <gtest/gtest.h>

namespace {

// Every printable character 10 pixels wide, the space 4.
std::array<uint8_t, 256> fake_advances() {
    std::array<uint8_t, 256> advance{};
    for (int c = 32; c < 256; ++c) advance[static_cast<size_t>(c)] = 10;
    advance[' '] = 4;
    return advance;
}

struct Placed {
    char c;
    int x, line;
};

// `lines`, when given, receives the line count returned by wrap_text.
std::vector<Placed> layout(int width, std::string_view text, int max_chars, int* lines = nullptr) {
    std::vector<Placed> out;
    const int n = wrap_text(fake_advances(), width, text, max_chars, [&](uint8_t c, int x, int line) {
        out.push_back({static_cast<char>(c), x, line});
    });
    if (lines) *lines = n;
    return out;
}

TEST(WordWrap, WordThatFitsExactlyStaysOneMoreMoves) {
    int lines = 0;
    // "ab cd": ab = 20, space 4, cd = 20: needs 44.
    auto placed = layout(44, "ab cd", -1, &lines);
    EXPECT_EQ(lines, 1);
    // 'd' sits after a (10), b (10) and the space (4), then c (10), at x 34.
    EXPECT_EQ(placed[3].x, 34);
    placed = layout(43, "ab cd", -1, &lines);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(placed[2].c, 'c');
    EXPECT_EQ(placed[2].x, 0);
    EXPECT_EQ(placed[2].line, 1);
}

TEST(WordWrap, WordsWiderThanTheWidthBreakBetweenCharacters) {
    int lines = 0;
    // "abcde" is 50 wide and cannot fit, so it breaks before any character that would pass 25: a
    // at 0, b at 10, and c would end at 30.
    auto placed = layout(25, "abcde", -1, &lines);
    EXPECT_EQ(lines, 3); // ab / cd / e
    EXPECT_EQ(placed[2].line, 1);
    EXPECT_EQ(placed[4].line, 2);
    // A width below one character still places one character per line and ends.
    placed = layout(3, "abc", -1, &lines);
    EXPECT_EQ(lines, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(placed[static_cast<size_t>(i)].x, 0);
}

TEST(WordWrap, LineBreaksSpacesAndTheCharacterBudget) {
    int lines = 0;
    auto placed = layout(200, "ab\ncd", -1, &lines);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(placed[2].x, 0);
    placed = layout(200, "a   b", -1, &lines); // a run of spaces: each advances the pen
    // a (10) plus three spaces of 4 puts b at x 22.
    EXPECT_EQ(placed[1].x, 22);
    EXPECT_EQ(lines, 1);
    // Even with a budget of 0 and nothing placed, the count is line + 1 = 1.
    placed = layout(200, "abc def", 0, &lines);
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(lines, 1);
    placed = layout(200, "abc def", 5, &lines); // the space counts: a b c ' ' d
    EXPECT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed.back().c, 'd');
    placed = layout(15, "ab\n\ncd", -1, &lines);
    // The lines are a, b, an empty line after the first newline, c, then d.
    EXPECT_EQ(lines, 5); // a b / (empty) / c d, with each pair broken
}

TEST(Text, WidthIgnoresControlCodesAndCentringUsesInk) {
    Font font;
    font.advance = fake_advances();
    EXPECT_EQ(text_width(font, "ab\ncd"), 40);
    font.line_height = 16;
    font.ink_top = 3, font.ink_bottom = 13;
    // Ink is 10 rows tall, so the result is 100 + 7 - 3 = 104.
    EXPECT_EQ(text_center_y(font, 100, 24), 100 + (24 - 10 + 1) / 2 - 3);
    font.ink_top = font.ink_bottom = 0;
    EXPECT_EQ(text_center_y(font, 100, 24), 104);
}

TEST(FontAtlas, StandardFontsAreHardEdgedMasks) {
    struct Case {
        const char* face;
        int height;
        bool bold;
    };
    for (const Case c : {Case{"Tahoma", 13, false}, Case{"Tahoma", 13, true}, Case{"Tahoma", 30, true},
                         Case{"Courier New", 16, true}}) {
        const FontAtlas atlas = build_font_atlas(c.face, c.height, c.bold, false);
        const Font& f = atlas.font;
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        // A power of two has no bits in common with itself minus 1.
        EXPECT_EQ(f.atlas_width & (f.atlas_width - 1), 0);
        EXPECT_EQ(f.atlas_height & (f.atlas_height - 1), 0);
        EXPECT_GE(f.atlas_width, 16 * f.cell);
        EXPECT_GE(f.atlas_height, 14 * f.cell);
        EXPECT_GT(f.cell, f.line_height);
        for (size_t i = 0; i < atlas.rgba.size(); i += 4) {
            ASSERT_TRUE(atlas.rgba[i + 3] == 0 || atlas.rgba[i + 3] == 255);
            ASSERT_EQ(atlas.rgba[i], 255);
        }
        EXPECT_GT(f.ink_bottom, f.ink_top);
        EXPECT_LE(f.ink_bottom, f.ascent + 1);
        EXPECT_GT(f.advance[0xA8], 0); // Ё
        EXPECT_GT(f.advance[0xB8], 0); // ё
        EXPECT_EQ(f.advance[0x98], f.advance[' ']);
        // Code 31 lies below the first atlas code, so its advance is never set.
        EXPECT_EQ(f.advance[31], 0);
        // "Ё" has ink in its cell (rows are stored bottom-up).
        const int col = (0xA8 - 32) % 16, row = (0xA8 - 32) / 16;
        int ink = 0;
        for (int y = 0; y < f.line_height; ++y)
            for (int x = 0; x < f.advance[0xA8]; ++x) {
                const size_t top_row = static_cast<size_t>(row * f.cell + y);
                // This is the same bottom-up row flip that build_font_atlas applies.
                const size_t at = ((static_cast<size_t>(f.atlas_height) - 1 - top_row) * f.atlas_width +
                                   static_cast<size_t>(col * f.cell + x)) *
                                  4;
                ink += atlas.rgba[at + 3] == 255;
            }
        EXPECT_GT(ink, 5);
    }
    const Font mono = build_font_atlas("Courier New", 16, true, false).font;
    // Courier New is monospaced, so narrow and wide letters advance alike.
    EXPECT_EQ(mono.advance['i'], mono.advance['W']);
}

} // namespace
