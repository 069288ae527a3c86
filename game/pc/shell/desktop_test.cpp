// The desktop's frame as the player uses it: clicks routed to the right owner, icons opened,
// dragged and stored, menus and dialogs opened and closed, headless with a recording painter.
#include "game/pc/pc_test_support.h"
#include "game/pc/shell/shell_local.h"

#include <array>

namespace {

struct DesktopFixture : PcDeskFixture {
    void frame(int x, int y, bool left = false, bool right = false, bool held = false, int key = 0) {
        PcDeskFixture::frame({.x = x, .y = y, .left = left, .right = right, .held = held, .key = key});
    }
    PcShell& shell() { return game->pc.shell; }
};

// Icon places: list index i stands at ((i / 4) * 75 + 2, (i % 4) * 75 + 4); its picture is 21 to
// the right and 2 down. The list starts My Computer, My Documents, Recycle Bin, browser.
constexpr int kRecycleX = 2 + 21 + 10, kRecycleY = 154 + 2 + 10;

TEST_F(DesktopFixture, ADoubleClickOpensAnIconAndASlowOneOnlySelects) {
    frame(kRecycleX, kRecycleY, true);
    EXPECT_EQ(shell().selected, 2);
    time += 0.6;
    frame(kRecycleX, kRecycleY, true);
    EXPECT_EQ(game->pc.ui.modal, ModalKind::None);
    frame(kRecycleX, kRecycleY, true);
    EXPECT_EQ(game->pc.ui.modal, ModalKind::Message);
    EXPECT_EQ(pc_modal_text(game->pc.ui), "Корзина пуста. Как и кошелёк.");
    // The dialog is modal: a click on an icon behind it selects nothing; OK closes it.
    frame(2 + 21 + 10, 4 + 2 + 10, true);
    EXPECT_EQ(shell().selected, 2);
    frame(256, 192, false, false, false, vk::Return);
    EXPECT_EQ(game->pc.ui.modal, ModalKind::None);
}

TEST_F(DesktopFixture, DraggingAnIconStoresItsPlaceOnlyPastThreePixels) {
    frame(kRecycleX, kRecycleY, true);
    frame(kRecycleX + 3, kRecycleY + 3, false, false, true);
    frame(kRecycleX + 3, kRecycleY + 3); // released without a drag
    EXPECT_EQ(plat::ini_get(game->app.settings_path, "desktop", "ipos"), "");
    time += 1; // not a double click
    frame(kRecycleX, kRecycleY, true);
    frame(kRecycleX + 104, kRecycleY + 40, false, false, true);
    frame(kRecycleX + 104, kRecycleY + 40);
    EXPECT_EQ(plat::ini_get(game->app.settings_path, "desktop", "ipos"), "-;-;106,194");
}

TEST_F(DesktopFixture, MenusTakeTheirClickFirstAndCloseOnOneOutside) {
    frame(20, 370, true); // the start button
    EXPECT_TRUE(shell().start_open);
    frame(300, 300, true); // outside the start menu: closes it
    EXPECT_FALSE(shell().start_open);

    frame(300, 100, false, true); // the desktop menu
    EXPECT_EQ(shell().menu, DesktopMenu::Desktop);
    frame(310, 100 + 2 + 18 + 18 + 8 + 5, true); // "Обновить"
    EXPECT_EQ(shell().menu, DesktopMenu::None);
    frame(300, 100, false, true);
    frame(300, 100, false, false, false, vk::Escape);
    EXPECT_TRUE(game->pc.escape_used);
    EXPECT_EQ(shell().menu, DesktopMenu::None);
    frame(300, 100, false, false, false, vk::Escape); // nothing left to close: the player may get up
    EXPECT_FALSE(game->pc.escape_used);
}

TEST_F(DesktopFixture, CreatingNeverReplacesAndTheNewFolderAppearsOnTheDesktop) {
    const auto create_folder = [&] {
        frame(300, 100, false, true);
        const int create_row = 100 + 2 + 18 + 18 + 8 + 18 + 8 + 18 + 8;
        frame(310, create_row + 5, true); // "Создать" opens its submenu
        // The submenu stands left of a menu that reaches past x 395.
        frame(300 - 120 + 3 + 10, create_row - 2 + 2 + 5, true); // "Папку"
    };
    create_folder();
    create_folder();
    shell().scanned_at = -1e9;
    frame(500, 300);
    std::vector<std::string> captions;
    for (const auto& icon : shell().icons)
        if (icon.is_file()) captions.push_back(icon.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Новая папка", "Новая папка (2)"}));
}

TEST_F(DesktopFixture, RunRefusesAnUnknownCommandWithItsNameAndTheDateCannotBeChanged) {
    shell_open_run(*game);
    game->pc.ui.in = PcInput{};
    for (char c : std::string("%s%n"))
        game->pc.ui.in.typed[static_cast<size_t>(game->pc.ui.in.typed_count++)] = c;
    shell_keys(*game);
    frame(256, 192, false, false, false, vk::Return);
    EXPECT_EQ(game->pc.ui.modal, ModalKind::Message);
    EXPECT_EQ(pc_modal_title(game->pc.ui), "%s%n");
    EXPECT_NE(pc_modal_text(game->pc.ui).find("«%s%n»"), std::string_view::npos);
    frame(256, 192, false, false, false, vk::Return);

    frame(488, 370, true); // the clock
    EXPECT_TRUE(shell().datetime_open);
    frame(320, 235, true); // the time field
    EXPECT_EQ(game->pc.ui.modal, ModalKind::Message);
    EXPECT_EQ(pc_modal_title(game->pc.ui), "Дата и время");
}

// Programs standing in for the real ones: rectangles that record what reached them.
struct FakeWindow {
    int x, y, w, h;
    bool open = false, minimised = false;
    int left_clicks = 0, frames_active = 0, keys = 0;
    bool last_active = false;
};
std::array<FakeWindow, kPcKinds> fakes;

template <int Kind>
struct FakeApp {
    static FakeWindow& w() { return fakes[Kind]; }
    static bool is_open(const GameState&) { return w().open && !w().minimised; }
    static bool contains(const GameState&, int x, int y) {
        return x >= w().x && y >= w().y && x < w().x + w().w && y < w().y + w().h;
    }
    static void frame(GameState& game, bool active) {
        if (!is_open(game)) return;
        w().last_active = active;
        if (game.pc.ui.in.left_click && contains(game, game.pc.ui.in.x, game.pc.ui.in.y)) {
            game.pc.ui.in.left_click = false;
            ++w().left_clicks;
        }
    }
    static void keys(GameState& game) { w().keys += game.pc.ui.in.key('A') ? 1 : 0; }
    static void buttons(const GameState&, std::vector<TaskButton>& out) {
        if (w().open) out.push_back({Kind, 0, 5, "Окно", false});
    }
    static void click(GameState&, const TaskButton&) { w().minimised = false; }
    static constexpr PcApp row{is_open, contains, nullptr, frame, keys, nullptr, nullptr, buttons, click};
};

struct WindowsFixture : DesktopFixture {
    WindowsFixture() {
        fakes = {};
        fakes[KindMinesweeper] = {40, 40, 200, 150};
        fakes[KindSolitaire] = {120, 100, 200, 150};
        game->pc.apps[KindMinesweeper] = &FakeApp<KindMinesweeper>::row;
        game->pc.apps[KindSolitaire] = &FakeApp<KindSolitaire>::row;
        fakes[KindMinesweeper].open = fakes[KindSolitaire].open = true;
    }
};

TEST_F(WindowsFixture, AClickOnACoveredWindowRaisesItAndReachesItInTheSameFrame) {
    frame(150, 120); // where the two overlap: Solitaire (higher in the stack) is on top
    EXPECT_TRUE(fakes[KindSolitaire].last_active);
    EXPECT_FALSE(fakes[KindMinesweeper].last_active);
    frame(60, 60, true); // a part of Minesweeper that Solitaire leaves uncovered
    EXPECT_EQ(fakes[KindMinesweeper].left_clicks, 1);
    EXPECT_TRUE(fakes[KindMinesweeper].last_active);
    EXPECT_EQ(game->pc.ui.target, TargetMinesweeper);
    frame(150, 120, true); // now Minesweeper covers the overlap: the click is its, not Solitaire's
    EXPECT_EQ(fakes[KindMinesweeper].left_clicks, 2);
    EXPECT_EQ(fakes[KindSolitaire].left_clicks, 0);
    // A click on the desktop beside them takes the keyboard from the windows.
    frame(400, 300, true);
    EXPECT_EQ(game->pc.ui.target, TargetNone);
    // While the start menu is up the windows see no click.
    frame(20, 370, true);
    frame(60, 60, true);
    EXPECT_EQ(fakes[KindMinesweeper].left_clicks, 2);
}

TEST_F(WindowsFixture, TheKeyboardGoesToTheTargetAndTaskbarButtonsRestoreWindows) {
    frame(300, 200, true); // Solitaire
    frame(300, 200, false, false, false, 'A');
    EXPECT_EQ(fakes[KindSolitaire].keys, 1);
    EXPECT_EQ(fakes[KindMinesweeper].keys, 0);
    fakes[KindMinesweeper].minimised = true;
    frame(300, 200);
    // Buttons in the order of the kinds: Minesweeper before Solitaire, from x = bold "Пуск" + 44.
    const int first_x = 7 * 4 + 44;
    frame(first_x + 5, 370, true);
    EXPECT_FALSE(fakes[KindMinesweeper].minimised);
    EXPECT_EQ(game->pc.ui.stack[kPcKinds - 1], KindMinesweeper);
    EXPECT_EQ(game->pc.ui.target, TargetMinesweeper);
}

TEST_F(WindowsFixture, ManyButtonsArePagedAndThePageFollowsTheWindowOnTop) {
    // Eight programs with a window each: too many for the bar, so they are paged.
    static constexpr PcApp many[] = {FakeApp<0>::row, FakeApp<2>::row, FakeApp<3>::row,
                                     FakeApp<4>::row, FakeApp<8>::row, FakeApp<9>::row};
    int i = 0;
    for (int kind : {0, 2, 3, 4, 8, 9}) {
        fakes[static_cast<size_t>(kind)] = {300, 10 + kind, 50, 20};
        fakes[static_cast<size_t>(kind)].open = true;
        game->pc.apps[static_cast<size_t>(kind)] = &many[i++];
    }
    frame(300, 200);
    const desktop::TaskbarLayout layout = desktop::taskbar_layout(8, 50, 7 * 4);
    ASSERT_TRUE(layout.paged);
    // Mail, the last in button order, is on top: its page is shown.
    EXPECT_EQ(shell().task_page, layout.page_of(7));
    frame(layout.arrows_x + 5, 359 + 5, true); // the previous page
    EXPECT_EQ(shell().task_page, layout.page_of(7) - 1);
}

} // namespace