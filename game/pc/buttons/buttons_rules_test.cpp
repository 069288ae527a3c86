// The button maker's rules with a text output of fixed metrics: the caption's fitting and place,
// the background, bevel and frame pixel by pixel, the painted pixels over them, the enlarged
// picture's cells and the next free file name.
#include "game/pc/buttons/buttons_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace buttons;

namespace {

// Characters size * 6 / 10 pixels wide (one more in bold), lines size + 3 high. Drawing is recorded.
class FakeText final : public TextOutput {
  public:
    // The face is kept as text: two copies of a name need not share an address.
    struct Drawn {
        std::string face;
        int size;
        bool bold;
        int x, y;
        uint32_t colour;
        bool operator==(const Drawn&) const = default;
    };
    TextExtent measure(const FontChoice& font, std::string_view text) override {
        measured.push_back(font.size);
        return {static_cast<int>(text.size()) * (font.size * 6 / 10 + (font.bold ? 1 : 0)), font.size + 3};
    }
    void draw(const FontChoice& font, std::string_view, int x, int y, uint32_t colour, Canvas&) override {
        drawn.push_back({std::string(font.face), font.size, font.bold, x, y, colour});
    }
    std::vector<int> measured;
    std::vector<Drawn> drawn;
};

// A design of plain colours and nothing on top, so that every pixel is known.
Design bare() {
    Design d;
    d.fill = Fill::Plain;
    d.relief = Relief::None;
    d.frame = false;
    d.caption.clear();
    return d;
}

TEST(ButtonRules, TheCaptionShrinksStepByStepUntilItFitsOrReachesEightPixels) {
    struct Case {
        const char* caption;
        int size, chosen;
        bool bold;
        std::vector<int> measured; // the sizes tried; the last is used
    };
    const Case cases[] = {
        {"Мой сайт", 0, 12, true, {12}},
        // Too wide at every size: it stops at 8 all the same.
        {"Самая лучшая страница в сети!", 0, 12, true, {12, 11, 10, 9, 8}},
        // Too high: 25 + 3 is the first height below 30 - 1.
        {"OK", 1, 27, false, {27, 26, 25}},
        // "Narrower than" is strict: 13 characters of 15 pixels are exactly 200 - 5.
        {"Мои_котята_13", 2, 25, false, {25, 24}},
        // A chosen 8 is used at once.
        {"Самая лучшая страница в сети!", 0, 8, false, {8}},
    };
    for (const Case& c : cases) {
        Design d;
        d.caption = c.caption;
        d.size = c.size;
        d.font_size = c.chosen;
        d.bold = c.bold;
        FakeText text;
        EXPECT_EQ(fit_font_size(d, text), c.measured.back()) << c.caption;
        EXPECT_EQ(text.measured, c.measured) << c.caption;
        compose(d, text);
        EXPECT_EQ(d.used_size, c.measured.back()) << c.caption;
    }
}

TEST(ButtonRules, TheCaptionIsCentredWithItsShadowFirstAndSitsOnePixelLowerWhenSunken) {
    Design d; // "Мой сайт", bold 12 on 88 x 31: 64 x 15
    FakeText raised;
    compose(d, raised);
    const uint32_t shadow = 0x000016; // 0x102870 darkened by 90
    EXPECT_EQ(raised.drawn,
              (std::vector<FakeText::Drawn>{{"Verdana", 12, true, 13, 9, shadow},
                                            {"Verdana", 12, true, 12, 8, d.colours[SlotText]}}));

    d.relief = Relief::Sunken;
    d.shadow = false;
    FakeText sunken;
    compose(d, sunken);
    EXPECT_EQ(sunken.drawn,
              (std::vector<FakeText::Drawn>{{"Verdana", 12, true, 13, 9, d.colours[SlotText]}}));
}

TEST(ButtonRules, BevelPassesGiveTheTopRightCornerToTheBottomAndTheBottomLeftToTheTop) {
    // 0x3060D0 and 0x102870 shaded: raised +70 / +40 and -60 / -35, sunken the other way.
    struct Case {
        Relief relief;
        uint32_t top_out, top_in, bottom_out, bottom_in;
    };
    for (const Case& c : {Case{Relief::Raised, 0x76A6FF, 0x5888F8, 0x000034, 0x00054D},
                          Case{Relief::Sunken, 0x001A8A, 0x0838A8, 0x4C64AC, 0x334B93}}) {
        Design d = bare();
        d.relief = c.relief;
        FakeText text;
        const Canvas p = compose(d, text);
        const int r = p.width - 1, b = p.height - 1;
        const auto at = [&](int x, int y) { return p.at(x, y); };
        EXPECT_EQ(at(0, 0), c.top_out);
        EXPECT_EQ(at(40, 0), c.top_out);
        EXPECT_EQ(at(0, 15), c.top_out);
        EXPECT_EQ(at(r, 0), c.bottom_out);
        EXPECT_EQ(at(0, b), c.top_out);
        EXPECT_EQ(at(r, b), c.bottom_out);
        EXPECT_EQ(at(1, 1), c.top_in);
        EXPECT_EQ(at(r - 1, 1), c.bottom_in);
        EXPECT_EQ(at(1, b - 1), c.top_in);
        EXPECT_EQ(at(r - 1, b - 1), c.bottom_in);
        EXPECT_EQ(at(40, b - 1), c.bottom_in);
        EXPECT_EQ(at(2, 2), 0x3060D0u);

        // The frame takes the outer ring and leaves the inner pass.
        d.frame = true;
        const Canvas framed = compose(d, text);
        EXPECT_EQ(framed.at(0, 0), 0x000830u);
        EXPECT_EQ(framed.at(r, 10), 0x000830u);
        EXPECT_EQ(framed.at(r - 1, 1), c.bottom_in);
    }
}

TEST(ButtonRules, GradientsTruncateTowardZeroAcrossTheWholeSide) {
    EXPECT_EQ(gradient(0x300000, 0x100000, 1, 30), 0x2F0000u); // 48 - 32 / 30, not 48 - 2
    EXPECT_EQ(gradient(0x000000, 0xFFFFFF, 15, 30), 0x7F7F7Fu);
    EXPECT_EQ(gradient(0x123456, 0xABCDEF, 0, 0), 0x123456u); // n = 0 counts as 1
    EXPECT_EQ(gradient(0x123456, 0xABCDEF, 1, 0), 0xABCDEFu);

    Design d = bare();
    d.size = 3; // 468 x 60
    FakeText text;
    d.fill = Fill::Vertical;
    Canvas p = compose(d, text);
    EXPECT_EQ(p.at(200, 0), 0x3060D0u);
    EXPECT_EQ(p.at(200, 59), 0x102870u);
    EXPECT_EQ(p.at(0, 30), p.at(467, 30));
    d.fill = Fill::Horizontal;
    p = compose(d, text);
    EXPECT_EQ(p.at(0, 30), 0x3060D0u);
    EXPECT_EQ(p.at(467, 30), 0x102870u);
    EXPECT_EQ(p.at(234, 0), p.at(234, 59));
    EXPECT_EQ(encoder_pixels(p)[0], 0xFFD06030u);
}

TEST(ButtonRules, PaintedPixelsLieOverThePictureUntilTheSizeChanges) {
    Design d = bare();
    FakeText text;
    compose(d, text);
    d.dirty = false;
    d.tool = Tool::Pencil;
    d.colours[SlotPencil] = 0x000000;
    EXPECT_TRUE(paint(d, {5, 6}));
    EXPECT_TRUE(d.dirty);
    d.dirty = false;
    EXPECT_FALSE(paint(d, {5, 6})); // the same colour again changes nothing
    EXPECT_FALSE(d.dirty);
    EXPECT_FALSE(paint(d, {88, 6}));
    d.colours[SlotBackground1] = 0xFFFFFF;
    Canvas p = compose(d, text);
    EXPECT_EQ(p.at(5, 6), 0x000000u); // black is painted too
    EXPECT_EQ(p.at(6, 6), 0xFFFFFFu);

    d.tool = Tool::Eraser;
    EXPECT_TRUE(paint(d, {5, 6}));
    EXPECT_EQ(compose(d, text).at(5, 6), 0xFFFFFFu);

    d.tool = Tool::Pencil;
    paint(d, {5, 6});
    d.size = 1;
    p = compose(d, text);
    EXPECT_EQ(p.at(5, 6), 0xFFFFFFu);
    EXPECT_EQ(d.overlay, std::vector<uint32_t>(120 * 30, 0));
    d.size = 0;
    EXPECT_EQ(compose(d, text).at(5, 6), 0xFFFFFFu);
}

TEST(ButtonRules, TheEnlargedPictureIsCentredAndItsCellsAreZoomPixels) {
    EXPECT_EQ(preview_origin(kSizes[0]), (Point{124, 57})); // x 3
    EXPECT_EQ(preview_origin(kSizes[2]), (Point{56, 64}));  // x 2
    EXPECT_EQ(preview_origin(kSizes[3]), (Point{22, 74}));  // x 1
    EXPECT_EQ(zoom(120), 3);
    EXPECT_EQ(zoom(121), 2);
    EXPECT_EQ(cell_at(kSizes[0], 124 + 17, 57 + 21), (Point{5, 7}));
    EXPECT_EQ(cell_at(kSizes[0], 124 + 263, 57 + 92), (Point{87, 30}));
    EXPECT_EQ(cell_at(kSizes[0], 123, 60), std::nullopt);
    EXPECT_EQ(cell_at(kSizes[0], 124 + 264, 60), std::nullopt);
    EXPECT_EQ(cell_at(kSizes[3], 22 + 467, 74 + 60), std::nullopt);
}

TEST(ButtonRules, TheNextFreeNameNeverTakesOneInUse) {
    const auto next = [](std::string_view prefix, const std::set<std::string>& files) {
        return next_free_name(prefix, [&](const std::string& name) { return files.contains(name); });
    };
    EXPECT_EQ(next("knopka", {"knopka1.gif", "knopka2.gif"}), "knopka3.gif");
    EXPECT_EQ(next("banner", {"knopka1.gif", "knopka2.gif"}), "banner1.gif");
    EXPECT_EQ(next("knopka", {"knopka1.gif", "knopka3.gif"}), "knopka2.gif");
    std::set<std::string> all;
    for (int n = 1; n <= 999; ++n) all.insert("knopka" + std::to_string(n) + ".gif");
    EXPECT_EQ(next("knopka", all), std::nullopt);
    EXPECT_EQ(next("plashka", all), "plashka1.gif");
}

} // namespace
