/*
 * Tests stacking, hit testing, message cutting, wheel routing and the glass mapping against a
 * Windows fake. The fake treats each open kind as a rectangle of x, y, width and height.
 */
#include "game/pc/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace {

// Open windows as rectangles, by kind.
class Windows final : public PcWindows {
  public:
    bool is_open(int kind) const override { return open[kind]; }
    // Half-open bounds: the right and bottom edges are outside.
    bool contains(int kind, int x, int y) const override {
        const auto& r = rects[kind];
        return x >= r[0] && y >= r[1] && x < r[0] + r[2] && y < r[1] + r[3];
    }
    std::array<bool, kWindowKinds> open{};
    std::array<std::array<int, 4>, kWindowKinds> rects{};
};

// The stack starts in kind order, so the later kind, Minesweeper, is above Documents, and (120,
// 120) lies in both rectangles.
TEST(WindowManager, StackingAndWhichWindowIsUnderThePointer) {
    UiFixture f;
    Windows w;
    w.open[KindMinesweeper] = w.open[KindDocuments] = true;
    w.rects[KindMinesweeper] = {50, 50, 100, 100};
    w.rects[KindDocuments] = {100, 100, 200, 150};
    // Kind 6 starts above kind 2: the overlap belongs to Minesweeper.
    EXPECT_EQ(pc_top_kind(f.ui, w), KindMinesweeper);
    EXPECT_EQ(pc_window_at(f.ui, w, 120, 120, false), KindMinesweeper);
    pc_bring_to_front(f.ui, KindDocuments);
    // Only Documents moved, to the last slot; the rest keep their order.
    EXPECT_EQ((std::array<int, 10>{0, 1, 3, 4, 5, 6, 7, 8, 9, 2}), f.ui.stack);
    EXPECT_EQ(pc_window_at(f.ui, w, 120, 120, false), KindDocuments);
    EXPECT_EQ(pc_top_kind(f.ui, w), KindDocuments);
    pc_bring_to_front(f.ui, 42); // not a kind: nothing moves
    EXPECT_EQ(f.ui.stack[9], KindDocuments);

    EXPECT_EQ(pc_window_at(f.ui, w, 10, 10, false), -1);
    EXPECT_EQ(pc_window_at(f.ui, w, 120, 120, true), -1);
    w.rects[KindDocuments] = {100, 100, 200, 300};
    // The point is inside the enlarged Documents rectangle but below the desktop bottom, so it is
    // refused.
    EXPECT_EQ(pc_window_at(f.ui, w, 120, 356, false), -1); // the taskbar
    pc_show_message(f.ui, "Title", "Text");
    EXPECT_EQ(pc_window_at(f.ui, w, 120, 120, false), -1);
}

TEST(WindowManager, MessageTextsAreCutToTheirBuffers) {
    UiFixture f;
    pc_show_message(f.ui, std::string(60, 'T'), std::string(300, 'x'));
    EXPECT_EQ(f.ui.modal, ModalKind::Message);
    // The kept lengths mean buffers of 40 and 200 bytes, each with one byte for the terminator.
    EXPECT_EQ(pc_modal_title(f.ui).size(), 39u);
    EXPECT_EQ(pc_modal_text(f.ui).size(), 199u);
}

TEST(WindowManager, TheWheelGoesToItsTargetOnce) {
    UiFixture f;
    f.ui.in.wheel = -2;
    f.ui.wheel_target = 3;
    EXPECT_EQ(pc_wheel_for(f.ui, 1), 0);
    EXPECT_EQ(pc_wheel_for(f.ui, 3), -2);
    EXPECT_EQ(pc_wheel_for(f.ui, 3), 0);
}

TEST(Glass, CentreCornersAndTheRoundTrip) {
    const PcMonitorRect m = pc_monitor_rect(800, 600);
    // The 640 width leaves 80 on each side of 800, matching left.
    EXPECT_NEAR(m.width, 640.0f, 0.01f); // 4/3 of 80 % of 600 is narrower than 88 % of 800
    EXPECT_NEAR(m.height, 480.0f, 0.01f);
    EXPECT_NEAR(m.left, 80.0f, 0.01f);
    EXPECT_NEAR(m.top, 45.0f, 0.01f);
    int x = 0, y = 0;
    pc_glass_to_screen(m, m.left + m.width / 2, m.top + m.height / 2, x, y);
    // The glass centre maps to (256, 192) on the virtual screen.
    EXPECT_EQ(x, 256);
    EXPECT_EQ(y, 192);
    // The monitor's real corners lie beyond the bulged picture: outside the virtual screen.
    pc_glass_to_screen(m, m.left, m.top, x, y);
    EXPECT_LT(x, 0);
    EXPECT_LT(y, 0);
    pc_glass_to_screen(m, m.left + m.width - 1, m.top + m.height - 1, x, y);
    EXPECT_GE(x, kPcScreenW);
    EXPECT_GE(y, kPcScreenH);
    // Screen to glass and back returns the same pixel, corners included, so neither direction
    // loses a pixel to rounding.
    for (const auto& [vx, vy] : {std::pair{0, 0}, {511, 383}, {256, 192}, {17, 300}, {500, 5}}) {
        float px = 0, py = 0;
        pc_screen_to_glass(m, vx, vy, px, py);
        pc_glass_to_screen(m, px, py, x, y);
        EXPECT_EQ(x, vx);
        EXPECT_EQ(y, vy);
    }
}

} // namespace
