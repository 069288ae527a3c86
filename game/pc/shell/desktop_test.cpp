// The desktop's frame as the player uses it: clicks routed to the right owner, icons opened,
// dragged and stored, menus and dialogs opened and closed, headless with a recording painter.
#include "game/game_state.h"
#include "game/pc/ui/ui_test_support.h"
#include "platform/posix/test_folder.h"

#include "common/keys.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

struct DesktopFixture : ::testing::Test {
    TestFolder dir;
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    RecordingPainter painter;
    FakeHost host;
    double time = 10;

    DesktopFixture() {
        setenv("DIALGRAD_DOCUMENTS", dir.native.c_str(), 1);
        game->app.settings_path = dir / "settings.ini";
        game->pc.ui.painter = &painter;
        game->pc.ui.host = &host;
        game->pc.power = PcOn;
    }
    ~DesktopFixture() override { unsetenv("DIALGRAD_DOCUMENTS"); }

    // One frame at the desk: input, keys, drawing.
    void frame(int x, int y, bool left = false, bool right = false, bool held = false, int key = 0) {
        time += 0.05;
        PcUi& ui = game->pc.ui;
        ui.in = PcInput{};
        ui.in.x = x;
        ui.in.y = y;
        ui.in.left_click = left;
        ui.in.right_click = right;
        ui.in.left_held = held || left;
        ui.in.time = time;
        if (key) ui.in.pressed[static_cast<uint8_t>(key)] = true;
        if (key == vk::Return)
            ui.in.typed[static_cast<size_t>(ui.in.typed_count++)] = '\r'; // as the keyboard types it
        pc_begin_frame(ui);
        painter.clear();
        shell_keys(*game);
        shell_draw(*game, true);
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

} // namespace
