// The text rasteriser on the fonts that scripts/deps installs.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using plat::FontHandle;

// Owns one font handle for the lifetime of a test scope: created by the constructor, destroyed by
// the destructor, and usable wherever a FontHandle is expected.
class Font {
  public:
    // The handle can be kNoFont when creation is refused, e.g. for heights 0 and 257 in
    // BadFontsAndSizesDoNothing; tests that need a real font assert against kNoFont right after
    // construction.
    Font(const char* face, int height, bool bold = false, bool italic = false)
        : handle_(plat::font_create(face, height, bold, italic)) {}
    ~Font() { plat::font_destroy(handle_); }
    // Copying is deleted so that each handle is destroyed by exactly one object.
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    // Implicit conversion lets a Font be passed straight to the plat:: calls and compared with
    // plat::kNoFont.
    operator FontHandle() const { return handle_; }

  private:
    FontHandle handle_;
};

// Every face the metric, glyph and drawing tests sweep; EveryWindowsFaceHasAFileOfItsOwn requires
// each to resolve to a different file.
const char* const kWindowsFaces[] = {"Tahoma",  "Arial",          "Times New Roman", "Courier New",
                                     "Verdana", "Lucida Console", "Comic Sans MS",   "Impact"};

// Only the final path component is compared, so the expectations do not depend on the directory
// the fonts were installed into.
std::string file_name(FontHandle font) {
    return std::filesystem::path(plat::font_source(font).file).filename().string();
}

// Counts the non-zero coverage entries rather than summing them, so ink is a number of pixels,
// whatever coverage value they hold.
int ink(const plat::GlyphBitmap& glyph) {
    int count = 0;
    for (uint8_t v : glyph.coverage) count += v != 0;
    return count;
}

// Dereferences the glyph without a null check; font_glyph returns nullptr for a bad handle, so
// only valid fonts may be passed here.
int ink(FontHandle font, uint8_t ch) {
    return ink(*plat::font_glyph(font, ch));
}

// Text with Latin, Cyrillic (CP1251) and the letters with diaeresis.
const std::string kSample = "Hamburgefonstiv \xc0\xfd\xf0\xee\xef\xee\xf0\xf2 \xa8\xb8 \xc6\xf9";

TEST(TextFaces, TheSubstitutionTableResolvesToTheInstalledFiles) {
    struct Case {
        const char* face;
        bool bold, italic;
        const char* file;
        bool simulated_bold, simulated_italic;
    };
    // Each row gives a requested face and style, the file it must resolve to, and which styles
    // must be synthesised. The upper-case row checks that face names match regardless of case. The
    // unknown and the empty name must fall back to the fifth row's file. A face whose bold comes
    // from its regular file must report simulated bold, and one with no italic file must report
    // simulated italic.
    const Case cases[] = {
        {"Tahoma", false, false, "tahoma.ttf", false, false},
        {"Tahoma", true, false, "tahomabd.ttf", false, false},
        {"Tahoma", false, true, "tahoma.ttf", false, true}, // the system has no Tahoma italic either
        {"TAHOMA", false, false, "tahoma.ttf", false, false},
        {"Arial", false, false, "LiberationSans-Regular.ttf", false, false},
        {"Arial", true, true, "LiberationSans-BoldItalic.ttf", false, false},
        {"Times New Roman", false, false, "LiberationSerif-Regular.ttf", false, false},
        {"Courier New", true, false, "LiberationMono-Bold.ttf", false, false},
        {"Verdana", false, false, "DejaVuSans.ttf", false, false},
        {"Verdana", true, false, "DejaVuSans-Bold.ttf", false, false},
        {"Lucida Console", false, false, "DejaVuSansMono.ttf", false, false},
        {"Comic Sans MS", false, false, "Andika-Regular.ttf", false, false},
        {"Comic Sans MS", true, false, "Andika-Bold.ttf", false, false},
        {"Impact", false, false, "PTN77F.ttf", false, false},
        {"Impact", true, false, "PTN77F.ttf", true, false},
        {"No Such Face", false, false, "LiberationSans-Regular.ttf", false, false},
        {"", false, false, "LiberationSans-Regular.ttf", false, false},
        {"Liberation Serif", true, false, "LiberationSerif-Bold.ttf", false, false},
    };
    for (const Case& c : cases) {
        Font font(c.face, 13, c.bold, c.italic);
        // ASSERT ends the test at the first face that cannot be opened, before the remaining
        // checks query an invalid handle.
        ASSERT_NE(font, plat::kNoFont) << c.face;
        EXPECT_EQ(file_name(font), c.file) << c.face << " bold " << c.bold << " italic " << c.italic;
        // The simulated flags must be set exactly where the table says the chosen file lacks the
        // requested style, and clear elsewhere.
        EXPECT_EQ(plat::font_source(font).simulated_bold, c.simulated_bold) << c.face;
        EXPECT_EQ(plat::font_source(font).simulated_italic, c.simulated_italic) << c.face;
    }
}

TEST(TextFaces, EveryWindowsFaceHasAFileOfItsOwn) {
    // The set holds full paths, so its size equals the face count only when no two faces share a
    // file; any face falling back to the default file makes it smaller.
    std::set<std::string> files;
    for (const char* face : kWindowsFaces) {
        Font font(face, 16);
        files.insert(plat::font_source(font).file);
    }
    EXPECT_EQ(files.size(), std::size(kWindowsFaces));
}

TEST(TextMetrics, AreConsistentAndStable) {
    // Seven sizes times regular and bold for every face; the checks are identities between the
    // metrics rather than fixed values.
    for (const char* face : kWindowsFaces)
        for (int em : {8, 11, 13, 16, 24, 30, 40})
            for (bool bold : {false, true}) {
                Font font(face, em, bold);
                const plat::FontMetrics m = plat::font_metrics(font);
                SCOPED_TRACE(std::string(face) + " " + std::to_string(em) + (bold ? " bold" : ""));
                EXPECT_EQ(m.em, em);
                EXPECT_EQ(m.height, m.ascent + m.descent);
                // Internal leading is whatever the line box adds above the em; with em 13, ascent
                // 13 and descent 3, height 16 gives internal leading 3.
                EXPECT_EQ(m.internal_leading, m.height - em);
                EXPECT_GE(m.height, em);
                EXPECT_GT(m.descent, 0);
                // The descent must stay under half the ascent, e.g. 13 > 2 × 3 for the 13-pixel
                // case.
                EXPECT_GT(m.ascent, 2 * m.descent);
                EXPECT_GE(m.external_leading, 0);
                EXPECT_GT(m.average_width, 0);
                EXPECT_GE(m.max_width, m.average_width);

                // A second font with the same parameters must give identical metrics and identical
                // advances for all 256 codes, so results cannot depend on which instance was
                // created first.
                Font again(face, em, bold);
                const plat::FontMetrics n = plat::font_metrics(again);
                EXPECT_EQ(n.ascent, m.ascent);
                EXPECT_EQ(n.descent, m.descent);
                EXPECT_EQ(n.average_width, m.average_width);
                for (int ch = 0; ch < 256; ++ch)
                    ASSERT_EQ(plat::font_char_advance(again, ch), plat::font_char_advance(font, ch)) << ch;
            }
}

// The layouts are measured with these: Tahoma's 8- and 10-point line boxes.
TEST(TextMetrics, TahomaLineBoxesMatchTheSystemFont) {
    struct Case {
        int em, ascent, descent;
    };
    // Expected ascent and descent for em 11 and 13; bold must produce the same line box as
    // regular.
    for (const Case& c : {Case{11, 11, 2}, Case{13, 13, 3}})
        for (bool bold : {false, true}) {
            Font font("Tahoma", c.em, bold);
            const plat::FontMetrics m = plat::font_metrics(font);
            EXPECT_EQ(m.ascent, c.ascent) << c.em;
            EXPECT_EQ(m.descent, c.descent) << c.em;
        }
}

TEST(TextGlyphs, PrintableCharactersAdvanceAndLettersHaveInk) {
    for (const char* face : kWindowsFaces)
        for (bool bold : {false, true}) {
            Font font(face, 13, bold);
            SCOPED_TRACE(std::string(face) + (bold ? " bold" : ""));
            // Every code from the space up must advance, so even codes without a glyph take
            // horizontal room.
            for (int ch = 32; ch < 256; ++ch) EXPECT_GT(plat::font_char_advance(font, ch), 0) << ch;
            // Ink is required only for the visible ASCII range and for 0xC0 through 0xFF.
            for (int ch = '!'; ch <= '~'; ++ch) EXPECT_GT(ink(font, ch), 0) << ch;
            for (int ch = 0xC0; ch <= 0xFF; ++ch) EXPECT_GT(ink(font, ch), 0) << ch;
            EXPECT_EQ(ink(font, ' '), 0);
            // 0x98 has no character: a blank as wide as a space.
            EXPECT_EQ(ink(font, 0x98), 0);
            EXPECT_EQ(plat::font_char_advance(font, 0x98), plat::font_char_advance(font, ' '));
            // Ё and ё are E and e with a diaeresis, not a stand-in glyph.
            EXPECT_GT(ink(font, 0xA8), ink(font, 0xC5));
            EXPECT_GT(ink(font, 0xB8), ink(font, 0xE5));
        }
}

TEST(TextGlyphs, CoverageIsOneBit) {
    for (const char* face : kWindowsFaces)
        for (int style = 0; style < 4; ++style)
            for (int em : {11, 13, 30}) {
                // Bit 0 of style selects bold and bit 1 italic, so 0 to 3 covers all four
                // combinations; style 3 is bold italic.
                Font font(face, em, style & 1, style & 2);
                for (int ch = 0; ch < 256; ++ch) {
                    const plat::GlyphBitmap& g = *plat::font_glyph(font, ch);
                    // Coverage is row-major, one byte per pixel, with no row padding; ink_columns
                    // relies on this when it indexes y * width + x.
                    ASSERT_EQ(g.coverage.size(), static_cast<size_t>(g.width) * g.height);
                    // Only 0 and 255 may occur, so no pixel at any size or style is anti-aliased.
                    for (uint8_t v : g.coverage)
                        ASSERT_TRUE(v == 0 || v == 255)
                            << face << " " << em << " style " << style << " char " << ch;
                }
            }
}

TEST(TextGlyphs, BoldIsAtLeastAsWideAndHeavier) {
    for (const char* face : kWindowsFaces)
        for (int em : {11, 13, 16, 30}) {
            Font regular(face, em), bold(face, em, true);
            SCOPED_TRACE(std::string(face) + " " + std::to_string(em));
            // Bold may not make the whole sample narrower than regular.
            EXPECT_GE(plat::font_text_width(bold, kSample), plat::font_text_width(regular, kSample));
            int regular_ink = 0, bold_ink = 0;
            // Each char converts to uint8_t when passed to ink, so the bytes above 0x7F map to
            // codes 128 to 255 rather than to negative values.
            for (char c : kSample) {
                regular_ink += ink(regular, c);
                bold_ink += ink(bold, c);
            }
            // Bold needs more than 10% extra ink; the integer division truncates, e.g. regular
            // 1000 requires bold above 1100.
            EXPECT_GT(bold_ink, regular_ink * 11 / 10);
        }
}

// The mean column of the ink in the top and the bottom quarter of a glyph.
void ink_columns(const plat::GlyphBitmap& g, double& top, double& bottom) {
    double sums[2] = {0, 0};
    int counts[2] = {0, 0};
    for (int y = 0; y < g.height; ++y) {
        // Band 0 holds the first height/4 rows and band 1 the last height/4, both truncated; the
        // middle rows are skipped. E.g. height 18 gives rows 0 to 3 and rows 14 to 17.
        const int band = y < g.height / 4 ? 0 : y >= g.height - g.height / 4 ? 1 : -1;
        if (band < 0) continue;
        for (int x = 0; x < g.width; ++x)
            if (g.coverage[y * g.width + x]) {
                // Columns include offset_x, so the italic and regular bitmaps are compared in
                // drawing coordinates rather than bitmap-local ones.
                sums[band] += g.offset_x + x;
                ++counts[band];
            }
    }
    // A band with no ink reports column 0.
    top = counts[0] ? sums[0] / counts[0] : 0;
    bottom = counts[1] ? sums[1] / counts[1] : 0;
}

TEST(TextGlyphs, SimulatedItalicSlantsToTheRightAndKeepsTheAdvances) {
    Font regular("Tahoma", 24), italic("Tahoma", 24, false, true);
    ASSERT_TRUE(plat::font_source(italic).simulated_italic);
    // Upright, these glyphs put the top and bottom ink means within half a pixel of each other, so
    // a slant shows up as a difference between them.
    for (uint8_t ch : {uint8_t{'H'}, uint8_t{'l'}, uint8_t{'I'}, uint8_t{0xCD}}) {
        double top = 0, bottom = 0;
        ink_columns(*plat::font_glyph(italic, ch), top, bottom);
        // A right slant puts the top ink more than two pixels to the right of the bottom ink.
        EXPECT_GT(top, bottom + 2) << ch;
        ink_columns(*plat::font_glyph(regular, ch), top, bottom);
        EXPECT_NEAR(top, bottom, 0.5) << ch;
        // Slanting must leave advances unchanged, so italic text lays out exactly like regular.
        EXPECT_EQ(plat::font_char_advance(italic, ch), plat::font_char_advance(regular, ch)) << ch;
    }
}

// A pixel buffer with 64 words of kGuardWord before and after the area handed to the rasteriser,
// so a write just outside the buffer changes a guard word and is caught.
struct Canvas {
    static constexpr int kGuard = 64;
    static constexpr uint32_t kGuardWord = 0xDEADBEEF;
    int width, height;
    std::vector<uint32_t> memory;
    // The guards are filled by the vector constructor and only the inner width × height words are
    // overwritten with the background.
    Canvas(int w, int h, uint32_t background)
        : width(w), height(h), memory(kGuard + w * h + kGuard, kGuardWord) {
        std::fill(memory.begin() + kGuard, memory.end() - kGuard, background);
    }
    // The buffer starts past the leading guard and covers only the inner width × height words.
    plat::PixelBuffer buffer() { return {memory.data() + kGuard, width, height}; }
    uint32_t at(int x, int y) const { return memory[kGuard + y * width + x]; }
    // Checks both guard zones in the same loop, one from the front of the memory and one from the
    // back.
    bool guards_intact() const {
        for (int i = 0; i < kGuard; ++i)
            if (memory[i] != kGuardWord || memory[memory.size() - 1 - i] != kGuardWord) return false;
        return true;
    }
};

TEST(TextDrawing, PutsTheLineBoxTopLeftAtThePosition) {
    constexpr uint32_t kBackground = 0x00102030, kInk = 0x00FFFFFF;
    for (const char* face : kWindowsFaces) {
        Font font(face, 16);
        const plat::FontMetrics m = plat::font_metrics(font);
        Canvas canvas(120, 60, kBackground);
        const int x = 10, y = 20;
        // font_draw_text returns the pen x after the text, which must equal the start x plus the
        // measured width of the same string.
        EXPECT_EQ(plat::font_draw_text(font, "HH", x, y, kInk, canvas.buffer()),
                  x + plat::font_text_width(font, "HH"));
        int top = canvas.height, bottom = -1, left = canvas.width;
        for (int py = 0; py < canvas.height; ++py)
            for (int px = 0; px < canvas.width; ++px) {
                const uint32_t v = canvas.at(px, py);
                ASSERT_TRUE(v == kBackground || v == kInk) << face; // nothing else, and no blending
                if (v != kInk) continue;
                top = std::min(top, py);
                bottom = std::max(bottom, py);
                left = std::min(left, px);
            }
        SCOPED_TRACE(face);
        // Rows y to y + ascent − 1 hold the ascent, so a glyph resting on the baseline has its
        // lowest ink at y + ascent − 1; an ascent of 16 at y 20 gives row 35.
        EXPECT_EQ(bottom, y + m.ascent - 1); // H stands on the baseline
        EXPECT_GE(top, y);
        // The top of the H must rise higher than half the em above the baseline.
        EXPECT_LT(top, y + m.ascent - m.em / 2);
        EXPECT_GE(left, x);
        // Allows a left side bearing of up to 3 pixels.
        EXPECT_LE(left, x + 3);
    }
}

TEST(TextDrawing, NeverWritesOutsideTheBuffer) {
    constexpr uint32_t kBackground = 0, kInk = 0x00FF0000;
    Font font("Tahoma", 30, true, true);
    // Pixel width of the sample, used to place some cases just inside and others just past the
    // canvas's left edge.
    const int width = plat::font_text_width(font, kSample);
    struct Case {
        int x, y;
        bool some_ink;
    };
    // The first four cases overlap the 50 × 40 canvas partly. The others lie wholly outside it:
    // past the left edge by 10, starting at the bottom-right corner, 60 above, or at coordinates
    // around INT_MIN/2 and INT_MAX/2, where any offset arithmetic must still leave the canvas
    // untouched.
    const Case cases[] = {
        {-5, -5, true},           {-width + 20, 10, true}, {30, -20, true},         {30, 25, true},
        {-width - 10, 10, false}, {50, 40, false},         {50, -60, false},        {INT_MIN / 2, 0, false},
        {INT_MAX / 2, 0, false},  {0, INT_MAX / 2, false}, {0, INT_MIN / 2, false},
    };
    for (const Case& c : cases) {
        Canvas canvas(50, 40, kBackground);
        plat::font_draw_text(font, kSample, c.x, c.y, kInk, canvas.buffer());
        EXPECT_TRUE(canvas.guards_intact()) << c.x << "," << c.y;
        // Counts kInk over the whole memory, guards included; since kInk differs from kGuardWord,
        // a stray write into a guard also fails guards_intact.
        const bool inked = std::count(canvas.memory.begin(), canvas.memory.end(), kInk) > 0;
        EXPECT_EQ(inked, c.some_ink) << c.x << "," << c.y;
    }
}

TEST(TextDrawing, BadFontsAndSizesDoNothing) {
    // Heights 0 and 257 are refused outright.
    EXPECT_EQ(plat::font_create("Tahoma", 0, false, false), plat::kNoFont);
    EXPECT_EQ(plat::font_create("Tahoma", 257, false, false), plat::kNoFont);
    // The destroyed handle is kept so that calls on a stale handle can be checked to behave like
    // kNoFont.
    FontHandle gone = plat::font_create("Tahoma", 13, false, false);
    ASSERT_NE(gone, plat::kNoFont);
    plat::font_destroy(gone);
    for (FontHandle bad : {plat::kNoFont, gone}) {
        Canvas canvas(20, 20, 5);
        // Drawing with a bad font returns the start x unchanged, and the following count shows
        // that nothing was written.
        EXPECT_EQ(plat::font_draw_text(bad, "Hi", 3, 4, 9, canvas.buffer()), 3);
        EXPECT_EQ(std::count(canvas.memory.begin(), canvas.memory.end(), 9u), 0);
        EXPECT_EQ(plat::font_text_width(bad, "Hi"), 0);
        EXPECT_EQ(plat::font_char_advance(bad, 'H'), 0);
        EXPECT_EQ(plat::font_metrics(bad).height, 0);
        EXPECT_EQ(plat::font_glyph(bad, 'H'), nullptr);
    }
}

} // namespace
