#include "game/pc/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace {

// At (50, 30), 150 wide: rows at y 32-49 (Открыть), 50-57 (separator), 58-75 (Сохранить, disabled),
// 76-93 (Выход); 66 high in all.
constexpr std::string_view kItems[] = {"Открыть\tCtrl+O", "", "Сохранить", "Выход"};
constexpr bool kDisabled[] = {false, false, true, false};

int drop(UiFixture& f, bool& open, const bool* checks = nullptr, bool bold_first = false) {
    return pc_drop_menu(f.ui, 50, 30, 150, kItems, 4, checks, open, true, kDisabled, bold_first);
}

TEST(DropMenu, AClickChoosesAnItemOrClosesTheMenu) {
    EXPECT_EQ(pc_menu_height(kItems, 4), 66);
    struct Case {
        const char* what;
        int x, y;
        int chosen;
        bool stays_open;
    };
    const Case cases[] = {
        {"first item", 100, 40, 0, false},    {"last item", 100, 80, 3, false},
        {"disabled item", 100, 60, -1, true}, {"separator", 100, 53, -1, true},
        {"outside", 10, 10, -1, false},       {"just below", 100, 96, -1, false},
    };
    for (const auto& c : cases) {
        UiFixture f;
        bool open = true;
        f.frame(c.x, c.y, 0);
        f.ui.in.left_click = true;
        EXPECT_EQ(drop(f, open), c.chosen) << c.what;
        EXPECT_EQ(open, c.stays_open) << c.what;
        EXPECT_FALSE(f.ui.in.left_click) << c.what; // consumed either way
        EXPECT_EQ(f.host.sounds.size(), c.chosen >= 0 ? 1u : 0u) << c.what;
        if (c.chosen >= 0) {
            EXPECT_EQ(f.host.sounds[0], std::make_pair(pc_sound::click, 0.3f));
        }
        EXPECT_EQ(f.ui.popup_open, c.stays_open) << c.what;
    }
}

TEST(DropMenu, RowsShortcutsAndHighlight) {
    UiFixture f;
    bool open = true;
    const bool checks[] = {false, false, false, true};
    f.frame(100, 80, 0); // over "Выход"
    EXPECT_EQ(drop(f, open, checks, true), -1);
    EXPECT_TRUE(open);
    EXPECT_TRUE(f.ui.popup_open);
    const auto find = [&](std::string_view s) {
        for (const auto& t : f.painter.texts)
            if (t.text == s) return t;
        ADD_FAILURE() << s;
        return DrawnText{};
    };
    EXPECT_EQ(find("Открыть").x, 70);
    EXPECT_EQ(find("Открыть").font, PcFont::Bold);
    EXPECT_EQ(find("Ctrl+O").x, 50 + 150 - 10 - 6 * 7); // ends 10 pixels from the right, in bold
    EXPECT_EQ(find("Выход").colour, pc_colour::white);
    EXPECT_EQ(find("Выход").font, PcFont::Normal);
    bool highlighted = false, separator = false;
    for (const auto& r : f.painter.rects) {
        highlighted |= r.colour == pc_colour::select && r.y == 76 && r.h == 18;
        separator |= r.colour == pc_colour::shadow && r.y == 52 && r.x == 52 && r.w == 146;
    }
    EXPECT_TRUE(highlighted);
    EXPECT_TRUE(separator);

    f.frame(100, 60, 0); // a disabled item is embossed and not highlighted
    drop(f, open);
    for (const auto& r : f.painter.rects) EXPECT_NE(r.colour, pc_colour::select);
    int greys = 0;
    for (const auto& t : f.painter.texts) greys += t.text == "Сохранить" && t.colour == pc_colour::shadow;
    EXPECT_EQ(greys, 1);

    f.frame(100, 80, 0);
    open = false;
    f.ui.in.left_click = true;
    EXPECT_EQ(drop(f, open), -1); // a closed menu neither draws nor takes clicks
    EXPECT_TRUE(f.ui.in.left_click);
    EXPECT_TRUE(f.painter.rects.empty());
}

constexpr std::string_view kTitles[] = {"Файл", "Правка", "Вид"}; // x 10-45, 46-93, 94-123

TEST(MenuBar, ClicksToggleAndAnOpenMenuFollowsThePointer) {
    UiFixture f;
    int open = 0, at = -1;
    const auto bar = [&](int x, int y, bool click) {
        f.frame(x, y, 0);
        f.ui.in.left_click = click;
        return pc_menu_bar(f.ui, 10, 20, kTitles, 3, open, true, &at);
    };
    EXPECT_FALSE(bar(60, 25, false)); // hovering with nothing open opens nothing
    EXPECT_EQ(open, 0);
    EXPECT_FALSE(f.ui.popup_open);

    EXPECT_TRUE(bar(60, 25, true));
    EXPECT_EQ(open, 2);
    EXPECT_EQ(at, 46);
    EXPECT_FALSE(f.ui.in.left_click);
    EXPECT_TRUE(f.ui.popup_open);
    EXPECT_TRUE(f.painter.drew("Правка"));
    EXPECT_EQ(f.painter.texts[1].x, 46 + 6 + 1); // the open title's text is pressed in

    EXPECT_FALSE(bar(100, 25, false)); // moved to "Вид" while open
    EXPECT_EQ(open, 3);
    EXPECT_EQ(at, 94);
    EXPECT_FALSE(bar(100, 40, false)); // below the bar: stays
    EXPECT_EQ(open, 3);

    EXPECT_TRUE(bar(20, 25, true)); // a click on another title opens that one
    EXPECT_EQ(open, 1);
    EXPECT_TRUE(bar(20, 25, true)); // a click on the open one closes it
    EXPECT_EQ(open, 0);
    EXPECT_FALSE(f.ui.popup_open);
    EXPECT_EQ(f.host.sounds.size(), 3u);

    EXPECT_FALSE(bar(130, 25, true)); // right of the last title
    EXPECT_TRUE(f.ui.in.left_click);
    open = 1;
    f.frame(20, 25, 0);
    f.ui.in.left_click = true;
    EXPECT_FALSE(pc_menu_bar(f.ui, 10, 20, kTitles, 3, open, false, &at)); // not enabled
    EXPECT_EQ(open, 1);
    EXPECT_TRUE(f.ui.in.left_click);
}

TEST(MenuBar, EscClosesOnlyTheFirstOpenMenu) {
    UiFixture f;
    int open = 2;
    bool context = true;
    f.frame(300, 300, 0);
    f.ui.close_popups = true;
    pc_menu_bar(f.ui, 10, 20, kTitles, 3, open, true, nullptr);
    EXPECT_EQ(open, 0);
    EXPECT_FALSE(f.ui.close_popups);
    drop(f, context); // drawn later in the same frame: the request is spent
    EXPECT_TRUE(context);
    EXPECT_TRUE(f.ui.popup_open);

    f.frame(300, 300, 0);
    EXPECT_TRUE(f.ui.popup_open_last);
    f.ui.close_popups = true;
    pc_menu_bar(f.ui, 10, 20, kTitles, 3, open, true, nullptr); // nothing open: leaves the request
    EXPECT_TRUE(f.ui.close_popups);
    drop(f, context);
    EXPECT_FALSE(context);
    EXPECT_FALSE(f.ui.close_popups);
    EXPECT_FALSE(f.ui.popup_open);
}

} // namespace
