/*
 * Checks the icon table from three sides. It checks the art each icon number gives, the RGBA
 * pixels made from that art in plain and selected variants, and that numbers outside 0 to
 * kPcIconCount - 1 give nothing. Expected colours are written as 0xRRGGBB and compared against the
 * first three bytes of each pixel. The last test draws through UiFixture, whose recording painter
 * lists every icon call, so a drawn icon can be checked by number, place, size and selection.
 */
#include "game/pc/ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

// Both sizes are checked, each with its own set of seen pictures, so a large and a small picture
// may match each other but no two icons of one size may.
TEST(Icons, EveryIconIsSquarePaletteArtThatShowsSomething) {
    for (bool large : {true, false}) {
        std::set<std::string> seen;
        for (int icon = 0; icon < kPcIconCount; ++icon) {
            SCOPED_TRACE(testing::Message() << "icon " << icon << (large ? " large" : " small"));
            const PcIconArt art = pc_icon_art(icon, large);
            ASSERT_EQ(art.size, large ? 32 : 16);
            ASSERT_NE(art.rows, nullptr);
            std::string all;
            for (int y = 0; y < art.size; ++y) {
                ASSERT_NE(art.rows[y], nullptr) << "row " << y;
                ASSERT_EQ(std::strlen(art.rows[y]), static_cast<size_t>(art.size)) << "row " << y;
                all += art.rows[y];
            }
            std::set<char> colours;
            int opaque = 0;
            for (char c : all) {
                // The palette is the letters 'a' to 'u'; 'a' is the transparent one, so it counts
                // neither as opaque nor as a colour.
                ASSERT_TRUE(c >= 'a' && c <= 'u') << "letter " << c;
                if (c != 'a') ++opaque, colours.insert(c);
            }
            // A picture, not a speck: a good part of the square and more than one colour.
            EXPECT_GE(opaque, art.size * art.size / 4);
            EXPECT_GE(colours.size(), 2u);
            // Each table entry is its own picture.
            EXPECT_TRUE(seen.insert(all).second) << "same art as an earlier icon";
        }
    }
}

// The first pixel of this letter whose row + column has this parity.
bool find_pixel(const PcIconArt& art, char letter, int parity, int& x, int& y) {
    // On a miss the loops leave y at art.size, so callers must check the result before using x and
    // y.
    for (y = 0; y < art.size; ++y)
        for (x = 0; x < art.size; ++x)
            if (art.rows[y][x] == letter && (x + y) % 2 == parity) return true;
    return false;
}

TEST(Icons, PixelsFollowTheArtAndTheSelectedDither) {
    struct Case {
        int icon;
        bool large;
        char letter;
        uint32_t colour;
    };
    // Each case pairs an icon, a size and one palette letter it uses with the plain colour that
    // letter must turn into.
    const Case cases[] = {
        {0, true, 'b', 0x000000},  {0, true, 'g', 0x2060E0},   {14, true, 'k', 0xD02020},
        {15, true, 'i', 0xF0D040}, {25, false, 'n', 0x008080}, {1, false, 'q', 0xE0A000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "icon " << c.icon << " letter " << c.letter);
        const PcIconArt art = pc_icon_art(c.icon, c.large);
        std::vector<uint8_t> plain(art.size * art.size * 4), selected(plain.size());
        pc_icon_pixels(c.icon, c.large, false, plain.data());
        pc_icon_pixels(c.icon, c.large, true, selected.data());
        auto colour_at = [&](const std::vector<uint8_t>& px, int x, int y) {
            const uint8_t* p = &px[(y * art.size + x) * 4];
            // Packs red, green and blue into 0xRRGGBB and leaves alpha out; alpha is checked on
            // its own below.
            return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        };
        for (int parity : {0, 1}) {
            int x = 0, y = 0;
            ASSERT_TRUE(find_pixel(art, c.letter, parity, x, y)) << "parity " << parity;
            EXPECT_EQ(colour_at(plain, x, y), c.colour);
            // The selected variant dithers: only pixels whose x + y is odd become navy (0x000080),
            // so one pixel of each parity is checked.
            EXPECT_EQ(colour_at(selected, x, y), parity ? 0x000080u : c.colour);
            EXPECT_EQ(plain[(y * art.size + x) * 4 + 3], 255);
            EXPECT_EQ(selected[(y * art.size + x) * 4 + 3], 255);
        }
        // Rows top-down, transparent exactly where the art says so, in both variants.
        for (int y = 0; y < art.size; ++y)
            for (int x = 0; x < art.size; ++x) {
                const uint8_t alpha = art.rows[y][x] == 'a' ? 0 : 255;
                ASSERT_EQ(plain[(y * art.size + x) * 4 + 3], alpha) << x << "," << y;
                ASSERT_EQ(selected[(y * art.size + x) * 4 + 3], alpha) << x << "," << y;
            }
    }
}

// -1, kPcIconCount and 100 cover below, just past and far past the range.
TEST(Icons, OnlyTheTwentyNineIconsExist) {
    UiFixture f;
    for (int icon : {-1, kPcIconCount, 100}) {
        EXPECT_EQ(pc_icon_art(icon, true).size, 0);
        EXPECT_EQ(pc_icon_art(icon, false).rows, nullptr);
        std::vector<uint8_t> rgba(32 * 32 * 4, 7);
        pc_icon_pixels(icon, true, true, rgba.data());
        // The buffer is pre-filled with 7s, so any byte written for a missing icon would show.
        EXPECT_EQ(rgba, std::vector<uint8_t>(32 * 32 * 4, 7));
        pc_icon(f.ui, icon, 10, 20, true, false);
    }
    EXPECT_TRUE(f.painter.icons.empty());

    pc_icon(f.ui, 0, 10, 20, true, false);
    pc_icon(f.ui, kPcIconCount - 1, 30, 40, false, true);
    ASSERT_EQ(f.painter.icons.size(), 2u);
    const auto& last = f.painter.icons[1];
    EXPECT_EQ(f.painter.icons[0].icon, 0);
    // kPcIconCount - 1 is 28, the last icon that exists.
    EXPECT_EQ(last.icon, 28);
    EXPECT_EQ(last.x, 30);
    EXPECT_EQ(last.y, 40);
    EXPECT_FALSE(last.large);
    EXPECT_TRUE(last.selected);
}

} // namespace
