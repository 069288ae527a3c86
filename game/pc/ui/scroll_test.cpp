#include "game/pc/ui/ui_test_support.h"

#include "common/keys.h"

#include <gtest/gtest.h>

namespace {

// A vertical bar at (100, 50), 232 long: arrows at y 50-65 and 266-281, a track of 200 between.
// 1000 units with 100 visible: a thumb of 20 that moves 180 pixels over positions 0 ... 900.
struct Bar {
    UiFixture f;
    int pos = 0;

    bool frame(int x, int y, double time, bool click, bool held, int length = 232, int total = 1000,
               int visible = 100) {
        f.frame(x, y, time);
        f.ui.in.left_click = click;
        f.ui.in.left_held = held;
        return pc_scroll_bar(f.ui, pos, true, 100, 50, length, total, visible, 10, true);
    }
    // The raised thumb, found by its face-coloured fill inside the track; -1 when there is none.
    int thumb_y(int length = 232) const {
        for (const auto& r : f.painter.rects)
            if (r.colour == pc_colour::face && r.x == 100 && r.w == 16 && r.y >= 66 &&
                r.y + r.h <= 50 + length - 16)
                return r.y;
        return -1;
    }
};

TEST(ScrollBar, HoldingAnArrowRepeatsAfter400MsThenEvery50) {
    Bar b;
    EXPECT_TRUE(b.frame(108, 270, 10.0, true, true)); // the down arrow
    EXPECT_FALSE(b.f.ui.in.left_click);
    EXPECT_EQ(b.pos, 10);
    EXPECT_EQ(b.f.ui.scroll_capture.owner, &b.pos);
    const std::pair<double, int> held[] = {{10.2, 10},   {10.399, 10}, {10.401, 20}, {10.449, 20},
                                           {10.451, 30}, {10.499, 30}, {10.501, 40}, {10.551, 50}};
    for (const auto& [time, pos] : held) {
        EXPECT_FALSE(b.frame(108, 270, time, false, true));
        EXPECT_EQ(b.pos, pos) << time;
    }
    // Off the arrow the beat goes on without steps; back on it they resume.
    b.frame(108, 200, 10.601, false, true);
    EXPECT_EQ(b.pos, 50);
    b.frame(108, 270, 10.651, false, true);
    EXPECT_EQ(b.pos, 60);
    // Released: the capture ends and holding again does nothing.
    b.frame(108, 270, 10.7, false, false);
    EXPECT_EQ(b.f.ui.scroll_capture.owner, nullptr);
    b.frame(108, 270, 11.5, false, true);
    EXPECT_EQ(b.pos, 60);
}

TEST(ScrollBar, TrackPagesUntilTheThumbReachesThePointer) {
    Bar b;
    b.frame(108, 200, 0, true, true); // below the thumb at 66-85
    EXPECT_EQ(b.pos, 100);
    EXPECT_EQ(b.thumb_y(), 86);
    double t = 0.4;
    for (int i = 0; i < 20; ++i, t += 0.05) b.frame(108, 200, t, false, true);
    // Pages while the thumb is above the pointer: at 500 the thumb covers 166-185; at 600, 186-205.
    EXPECT_EQ(b.pos, 600);
}

TEST(ScrollBar, TheThumbFollowsThePointer) {
    Bar b;
    b.pos = 450; // thumb at 66 + 90 = 156
    b.frame(0, 0, 0, false, false);
    EXPECT_EQ(b.thumb_y(), 156);
    EXPECT_TRUE(b.frame(108, 161, 1, true, true)); // grabbed 5 pixels into the thumb
    EXPECT_EQ(b.pos, 450);
    const std::pair<int, int> moves[] = {
        {161 + 18, 540}, {161 - 90, 0}, {161 - 500, 0}, {400, 900}, {161, 450}};
    for (const auto& [y, pos] : moves) {
        b.frame(300, y, 1.1, false, true); // the pointer may leave the bar sideways
        EXPECT_EQ(b.pos, pos) << y;
    }
    b.frame(300, 400, 1.2, false, false);
    b.frame(300, 400, 1.3, false, true);
    EXPECT_EQ(b.pos, 450);
}

TEST(ScrollBar, ContentThatFitsLeavesTheBarInert) {
    Bar b;
    b.pos = 5;
    EXPECT_FALSE(b.frame(108, 270, 0, true, true, 232, 100, 100));
    EXPECT_EQ(b.pos, 0);
    EXPECT_TRUE(b.f.ui.in.left_click); // not taken
    EXPECT_EQ(b.f.ui.scroll_capture.owner, nullptr);
    EXPECT_EQ(b.thumb_y(), -1);
    EXPECT_EQ(b.f.painter.triangles, 4); // both arrows embossed

    // A bar that becomes inert while it holds the mouse lets go.
    b.frame(108, 270, 1, true, true);
    ASSERT_EQ(b.f.ui.scroll_capture.owner, &b.pos);
    b.frame(108, 270, 1.5, false, true, 232, 50, 100);
    EXPECT_EQ(b.f.ui.scroll_capture.owner, nullptr);
    EXPECT_EQ(b.pos, 0);
}

TEST(ScrollBar, NoTrackOrNoRoomToDragDividesByNothing) {
    struct Case {
        const char* what;
        int length, total, visible;
        int click_y;  // the first click
        int drag_y;   // then held here
        int expected; // pos after both
    };
    const Case cases[] = {
        {"no track: the down arrow still steps", 32, 1000, 100, 70, 70, 10},
        {"no track: the up arrow", 32, 1000, 100, 55, 55, 0},
        {"shorter than both arrows", 20, 1000, 100, 60, 60, 0},
        {"a track as long as its thumb", 40, 1000, 100, 68, 75, 0},
        {"nothing at all", 232, 0, 0, 70, 70, 0},
        {"nothing with a negative view", 232, 0, -1, 70, 70, 0},
    };
    for (const auto& c : cases) {
        Bar b;
        b.frame(108, c.click_y, 0, true, true, c.length, c.total, c.visible);
        b.frame(108, c.drag_y, 0.1, false, true, c.length, c.total, c.visible);
        EXPECT_EQ(b.pos, c.expected) << c.what;
    }
}

TEST(ScrollBar, HorizontalBarsAndOtherBarsKeepTheirOwnCapture) {
    UiFixture f;
    int a = 0, other = 0;
    f.frame(275, 108, 0); // a horizontal bar at (50, 100), 232 long: its right arrow
    f.ui.in.left_click = f.ui.in.left_held = true;
    EXPECT_TRUE(pc_scroll_bar(f.ui, a, false, 50, 100, 232, 1000, 100, 10, true));
    EXPECT_EQ(a, 10);
    // Another bar under the same held button does not act.
    f.frame(275, 108, 1);
    f.ui.in.left_held = true;
    pc_scroll_bar(f.ui, other, false, 50, 100, 232, 1000, 100, 10, true);
    EXPECT_EQ(other, 0);
    pc_scroll_bar(f.ui, a, false, 50, 100, 232, 1000, 100, 10, true);
    EXPECT_EQ(a, 20);
}

TEST(ScrollKeys, ArrowsPagesSpaceHomeAndEnd) {
    struct Case {
        int key;
        bool shift, space_pages;
        int start, expected;
    };
    const Case cases[] = {
        {vk::Down, false, false, 50, 65},    {vk::Up, false, false, 50, 35},
        {vk::Up, false, false, 5, 0},        {vk::Next, false, false, 50, 150},
        {vk::Next, false, false, 950, 1000}, {vk::Prior, false, false, 150, 50},
        {vk::Space, false, true, 50, 150},   {vk::Space, true, true, 150, 50},
        {vk::Space, false, false, 50, 50},   {vk::Home, false, false, 500, 0},
        {vk::End, false, false, 5, 1000},    {vk::Down, false, false, 2000, 1000},
    };
    for (const auto& c : cases) {
        UiFixture f;
        f.frame(0, 0, 0);
        f.ui.in.pressed[static_cast<size_t>(c.key)] = true;
        f.ui.in.shift = c.shift;
        int pos = c.start;
        pc_scroll_keys(f.ui, pos, 15, 100, 1000, c.space_pages);
        EXPECT_EQ(pos, c.expected) << c.key << " from " << c.start;
    }
}

} // namespace
