/*
 * Tests the widgets by drawing each one into a UiFixture and checking what its RecordingPainter
 * saved (texts, rects, icons, triangles) and what its host saved (sounds). Each case calls f.frame
 * before drawing, and several tests first set f.ui.in click or key flags to act as input. The
 * expected values are pixel counts from fixed character widths: 7 pixels a bold character, 6 for
 * the label and button fonts. So most numbers can be checked by hand.
 */
#include "game/pc/ui/ui_test_support.h"

#include "common/keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Returns the strings drawn at one x, in drawing order; the message tests use x 147 to count body
// lines, and the button test uses it to find the embossed copy of a label.
std::vector<std::string> texts_at(const RecordingPainter& p, int x) {
    std::vector<std::string> out;
    for (const auto& t : p.texts)
        if (t.x == x) out.push_back(t.text);
    return out;
}

// Builds count nine-letter words joined by single spaces, so the wrapped line count is easy to
// predict: 20 words at four a line give 5 lines.
std::string words(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += i ? " ааааааааа" : "ааааааааа";
    return s;
}

// At 144 there are 92 pixels: one more character plus the dots would need 98. At 60 there are 8
// pixels, yet the three dots are still drawn although they are 21 pixels wide.
TEST(WindowFrame, ATitleTooWideIsCutWithDots) {
    struct Case {
        const char* title;
        int w;
        const char* shown;
    };
    // Bold is 7 pixels a character; the title has w - 52 pixels.
    const Case cases[] = {
        {"Блокнот", 200, "Блокнот"},
        {"ABCDEFGHIJKLMN", 150, "ABCDEFGHIJKLMN"},      // exactly 98 of 98 pixels
        {"Безымянный - Блокнот", 143, "Безымянный..."}, // 10 characters and the dots fill 91
        {"Безымянный - Блокнот", 144, "Безымянный..."}, // one pixel short of another character
        {"Безымянный - Блокнот", 60, "..."},
    };
    for (const auto& c : cases) {
        UiFixture f;
        f.frame(0, 0, 0);
        // The title is expected 7 pixels right of the frame's left edge (10 gives 17), whatever
        // the width.
        pc_window_frame(f.ui, 10, 20, c.w, 100, c.title, true);
        ASSERT_EQ(f.painter.texts.size(), 1u) << c.title;
        EXPECT_EQ(f.painter.texts[0].text, c.shown) << c.w;
        EXPECT_EQ(f.painter.texts[0].font, PcFont::Bold);
        EXPECT_EQ(f.painter.texts[0].x, 17);
    }
}

// Strips are 4 pixels wide and 18 high at y 3. Their offsets run 0, 4, ..., 96, and each colour is
// computed from its strip's left offset.
TEST(WindowFrame, TitleBarShadesFromLeftToRight) {
    // A bar of 100 pixels: 25 strips; the last starts at offset 96.
    const auto strips = [](bool active) {
        UiFixture f;
        f.frame(0, 0, 0);
        pc_window_frame(f.ui, 0, 0, 106, 50, "T", active);
        std::vector<uint32_t> colours;
        for (const auto& r : f.painter.rects)
            if (r.y == 3 && r.h == 18 && r.w == 4) colours.push_back(r.colour);
        EXPECT_EQ(f.painter.texts.at(0).colour, active ? pc_colour::white : pc_colour::inactive_title);
        return colours;
    };
    const auto inactive = strips(false), active = strips(true);
    ASSERT_EQ(inactive.size(), 25u);
    EXPECT_EQ(inactive[0], 0x808080u);
    EXPECT_EQ(inactive[24], 0xBDBDBDu); // 128 + 96 * 64 / 100
    ASSERT_EQ(active.size(), 25u);
    EXPECT_EQ(active[0], 0x000080u);
    EXPECT_EQ(active[24], 0x007ECCu); // green 96 * 132 / 100, blue 128 + 96 * 80 / 100
}

// Room at width 95 is 68 pixels and at 80 it is 53, which is under 60, so the pressed label falls
// back to the normal font. At 31 the 4 pixels of room draw no label.
TEST(TaskButton, LabelsAreCutWithOneEllipsisCharacter) {
    struct Case {
        int w;
        bool pressed;
        const char* shown; // nullptr: no label
        PcFont font;
    };
    // With an icon the label starts 23 pixels in and has w - 27 pixels.
    const Case cases[] = {
        {95, false, "Проводник…", PcFont::Normal}, // the space before the cut goes
        {95, true, "Проводни…", PcFont::Bold},     // 68 pixels of room: bold anyway
        {80, true, "Проводн…", PcFont::Normal},    // under 60 and bold does not fit
        {210, true, "Проводник - Мои документы", PcFont::Bold},
        {31, false, nullptr, PcFont::Normal}, // 4 pixels of room
    };
    for (const auto& c : cases) {
        UiFixture f;
        f.frame(0, 0, 0);
        pc_task_button(f.ui, 10, 358, c.w, 2, "Проводник - Мои документы", c.pressed);
        ASSERT_EQ(f.painter.icons.size(), 1u);
        // The icon sits 4 pixels into the button (10 gives 14), and both icon and label move one
        // pixel right while pressed.
        EXPECT_EQ(f.painter.icons[0].x, 14 + c.pressed);
        if (!c.shown) {
            EXPECT_TRUE(f.painter.texts.empty()) << c.w;
            continue;
        }
        ASSERT_EQ(f.painter.texts.size(), 1u) << c.w;
        const DrawnText& t = f.painter.texts[0];
        EXPECT_EQ(t.text, c.shown) << c.w;
        EXPECT_EQ(t.font, c.font) << c.w;
        EXPECT_EQ(t.x, 33 + c.pressed);
    }
    EXPECT_EQ(std::string("…"), "\x85"); // a single CP1251 character
}

// The 100- and 200-character cases show that a line holds at most 63 characters even when the
// width would allow far more. An unselected label keeps two lines and a selected one keeps three,
// and the last kept line ends with dots.
TEST(IconLabel, WrapsIntoLinesAndEndsWithDots) {
    struct Case {
        std::string text;
        int width;
        bool selected;
        std::vector<std::string> lines;
    };
    // 6 pixels a character: 71 pixels take 11.
    const Case cases[] = {
        {"Корзина", 71, false, {"Корзина"}},
        {"Мой компьютер", 71, false, {"Мой", "компьютер"}},
        {"Мой   компьютер", 71, false, {"Мой", "компьютер"}},          // spaces at the break are dropped
        {"Я интернет-магазин", 71, false, {"Я интернет-", "магазин"}}, // the hyphen came after the space
        {"Абвгдежзийклмнопрст", 71, false, {"Абвгдежзийк", "лмнопрст"}},
        {"Очень длинное название файла", 71, false, {"Очень", "длинное..."}},
        {"Очень длинное название файла", 71, true, {"Очень", "длинное", "название..."}},
        {"Абвгдежзийклмнопрстуфхцчшщъыь", 71, false, {"Абвгдежзийк", "лмнопрст..."}},
        {std::string(100, 'x'), 1000, false, {std::string(63, 'x'), std::string(37, 'x')}},
        {std::string(200, 'x'), 1000, false, {std::string(63, 'x'), std::string(60, 'x') + "..."}},
    };
    for (const auto& c : cases) {
        UiFixture f;
        f.frame(0, 0, 0);
        // The last argument gives an unselected label white text instead of black; a selected
        // label is white either way.
        pc_icon_label(f.ui, 100, 50, c.width, c.text, c.selected, true);
        std::vector<std::string> lines;
        for (const auto& t : f.painter.texts) lines.push_back(t.text);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

// The widest line is 9 characters of 6 pixels, 54. The box adds 4 to make 58, centred on 100 so it
// starts at 71. The first line is 18 pixels wide, so it starts at 91. Lines are 13 pixels apart, 1
// below the box top.
TEST(IconLabel, SelectedBoxAndColours) {
    UiFixture f;
    f.frame(0, 0, 0);
    pc_icon_label(f.ui, 100, 50, 71, "Мой компьютер", true, false);
    // Widest line 54 pixels: a box 58 x 29 centred on 100.
    const DrawnRect& box = f.painter.rects.at(0);
    EXPECT_EQ((std::array<int, 4>{box.x, box.y, box.w, box.h}), (std::array<int, 4>{71, 50, 58, 29}));
    EXPECT_EQ(box.colour, pc_colour::select);
    EXPECT_GT(f.painter.rects.size(), 20u); // the dotted border
    ASSERT_EQ(f.painter.texts.size(), 2u);
    EXPECT_EQ(f.painter.texts[0].x, 100 - 9);
    EXPECT_EQ(f.painter.texts[1].y, 50 + 1 + 13);
    EXPECT_EQ(f.painter.texts[1].colour, pc_colour::white);

    f.frame(0, 0, 0);
    pc_icon_label(f.ui, 100, 50, 71, "Мой компьютер", false, false);
    // Without selection neither the box nor its dotted border is drawn.
    EXPECT_TRUE(f.painter.rects.empty());
    EXPECT_EQ(f.painter.texts[0].colour, pc_colour::black);
    f.frame(0, 0, 0);
    pc_icon_label(f.ui, 100, 50, 71, "Мой компьютер", false, true);
    EXPECT_EQ(f.painter.texts[0].colour, pc_colour::white);
}

TEST(MessageBox, HeightFollowsTheWrappedLines) {
    // Words of 9 letters: four to a line at both 250 and 260 pixels.
    const std::pair<int, int> cases[] = {{1, 124}, {8, 124}, {12, 129}, {20, 159}};
    for (const auto& [count, height] : cases) {
        UiFixture f;
        // The height needs only the painter, so it can be known before the message is shown.
        EXPECT_EQ(pc_message_height(f.painter, words(count)), height) << count;
        pc_show_message(f.ui, "Сообщение", words(count));
        f.frame(0, 0, 0);
        // Without a click or key the box stays up and reports false.
        EXPECT_FALSE(pc_message_box(f.ui));
        // Four words a line: 8 words give 2 lines, 12 give 3, 20 give 5.
        EXPECT_EQ(static_cast<int>(texts_at(f.painter, 147).size()), (count + 3) / 4) << count;
        EXPECT_EQ(f.ui.modal, ModalKind::Message);
    }
    UiFixture f;
    EXPECT_EQ(pc_message_height(f.painter, "a\nb\nc"), 129); // line feeds break lines
}

TEST(MessageBox, OkCloseBoxAndEnterCloseIt) {
    // One line: 124 high, top 116; OK at (219, 207), the close box at (400, 121).
    struct Case {
        const char* what;
        int x, y;
        bool click, enter;
        bool closes;
    };
    const Case cases[] = {
        {"OK", 250, 215, true, false, true},
        {"close box", 405, 125, true, false, true},
        {"Enter", 0, 0, false, true, true},
        {"click on the text", 200, 150, true, false, false},
        {"pointer on OK without a click", 250, 215, false, false, false},
    };
    for (const auto& c : cases) {
        UiFixture f;
        pc_show_message(f.ui, "Ошибка", "Файл не найден.");
        f.frame(c.x, c.y, 1);
        // Click and held are set together, as for a real press.
        f.ui.in.left_click = f.ui.in.left_held = c.click;
        f.ui.in.pressed[vk::Return] = c.enter;
        EXPECT_EQ(pc_message_box(f.ui), c.closes) << c.what;
        EXPECT_EQ(f.ui.modal, c.closes ? ModalKind::None : ModalKind::Message) << c.what;
        // The box and its text are drawn even on the frame that closes it.
        EXPECT_TRUE(f.painter.drew("OK"));
        EXPECT_TRUE(f.painter.drew("Файл не найден."));
        EXPECT_EQ(texts_at(f.painter, 147).size(), 1u);
    }
    // pc_show_message is not called here, so no modal is up.
    UiFixture f;
    f.frame(250, 215, 1);
    f.ui.in.left_click = true;
    EXPECT_FALSE(pc_message_box(f.ui)); // no message up: nothing drawn, the click stays
    EXPECT_TRUE(f.ui.in.left_click);
    EXPECT_TRUE(f.painter.texts.empty());
}

TEST(Buttons, ActOnPressConsumeTheClickAndClick) {
    UiFixture f;
    f.frame(20, 15, 0);
    f.ui.in.left_click = f.ui.in.left_held = true;
    // The pointer at (20, 15) lies left of this button's x range of 100 to 175.
    EXPECT_FALSE(pc_button(f.ui, 100, 10, 75, 23, "Нет", true)); // not under the pointer
    EXPECT_FALSE(pc_button(f.ui, 10, 10, 75, 23, "Да", false));  // not enabled
    // A missed or disabled button leaves the click for other widgets.
    EXPECT_TRUE(f.ui.in.left_click);
    // A hit returns true, clears left_click so later widgets see no click, and plays the click
    // sound at 0.5.
    EXPECT_TRUE(pc_button(f.ui, 10, 10, 75, 23, "Да", true));
    EXPECT_FALSE(f.ui.in.left_click);
    EXPECT_FALSE(pc_button(f.ui, 10, 10, 75, 23, "Да", true)); // the click is gone
    ASSERT_EQ(f.host.sounds.size(), 1u);
    EXPECT_EQ(f.host.sounds[0], std::make_pair(pc_sound::click, 0.5f));

    f.frame(20, 15, 0);
    f.ui.in.left_click = f.ui.in.left_held = true;
    f.host.sounds.clear();
    // The disabled label is drawn twice. The white copy is 1 pixel right of the centred position
    // (10 + (75 - 30) / 2 for a 30-pixel label), which is why one text sits at that x.
    EXPECT_FALSE(pc_dialog_button(f.ui, 10, 10, 75, "Далее", false, true));
    EXPECT_TRUE(f.ui.in.left_click);
    // The unavailable label is embossed: white a pixel right and down, then grey.
    const auto embossed = texts_at(f.painter, 10 + (75 - 30) / 2 + 1);
    ASSERT_EQ(embossed.size(), 1u);
    EXPECT_EQ(f.painter.texts[f.painter.texts.size() - 2].colour, pc_colour::white);
    EXPECT_EQ(f.painter.texts.back().colour, pc_colour::shadow);
    // The same click, still unconsumed, now presses the enabled dialog button, which plays its
    // click at 0.4.
    EXPECT_TRUE(pc_dialog_button(f.ui, 10, 10, 75, "Далее", true, true));
    EXPECT_EQ(f.host.sounds.at(0), std::make_pair(pc_sound::click, 0.4f));

    f.frame(110, 30, 0);
    f.ui.in.left_click = true;
    // For a window at x 0 and 150 wide, the close box is at (129, 5), and (110, 30) misses it.
    EXPECT_FALSE(pc_close_box_clicked(f.ui, 0, 0, 150)); // the box is at (129, 5)
    f.frame(135, 10, 0);
    f.ui.in.left_click = true;
    EXPECT_TRUE(pc_close_box_clicked(f.ui, 0, 0, 150));
    // A hit on the close box consumes the click as well.
    EXPECT_FALSE(f.ui.in.left_click);
}

// Nine blocks fit: the ninth ends at 88 of 94 and a tenth would end at 98. Fractions above 1 show
// all nine; below 0 or NaN show none.
TEST(Progress, BlocksFollowTheClampedFraction) {
    // 94 pixels inside: blocks of 8 every 10 while they fit.
    const std::pair<float, int> cases[] = {{0.5f, 4}, {1.0f, 9}, {2.0f, 9}, {-1.0f, 0}, {std::nanf(""), 0}};
    for (const auto& [fraction, blocks] : cases) {
        UiFixture f;
        f.frame(0, 0, 0);
        pc_progress(f.ui, 0, 0, 100, 20, fraction);
        int n = 0;
        for (const auto& r : f.painter.rects)
            if (r.colour == pc_colour::select && r.w == 8 && r.h == 14) ++n;
        EXPECT_EQ(n, blocks) << fraction;
    }
}

// The topmost drawn row is the pointer's y, and the black pixel at (200, 100) with white just
// below shows the fingertip is drawn exactly at the given point.
TEST(Pointer, TheHandsFingertipIsTheHotSpot) {
    UiFixture f;
    f.frame(0, 0, 0);
    pc_hand_pointer(f.ui, 200, 100);
    int top = 1000;
    for (const auto& r : f.painter.rects) top = std::min(top, r.y);
    EXPECT_EQ(top, 100);
    bool tip = false, inside = false;
    for (const auto& r : f.painter.rects) {
        tip |= r.y == 100 && r.colour == pc_colour::black && r.x <= 200 && 200 < r.x + r.w;
        inside |= r.y == 101 && r.colour == pc_colour::white && r.x <= 200 && 200 < r.x + r.w;
    }
    EXPECT_TRUE(tip);
    EXPECT_TRUE(inside);
    f.frame(0, 0, 0);
    pc_pointer(f.ui, 200, 100);
    // The arrow pointer is drawn as two triangles instead of rects.
    EXPECT_EQ(f.painter.triangles, 2);
}

} // namespace
