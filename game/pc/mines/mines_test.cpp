// Minesweeper's window as the player uses it, frame by frame through the desktop: a game won by
// hand with its record kept across a restart, both-button chords, the custom field dialog, and
// closing.
#include "game/pc/mines/mines.h"

#include "game/pc/mines/mines_local.h"
#include "game/pc/pc_test_support.h"
#include "game/pc/shell/shell.h"

#include <algorithm>

namespace {

struct MinesFixture : PcDeskFixture {
    MinesState& m() { return game->pc.mines; }
    MinesRect window() { return mines_window_rect(m().game.field); }
    // The centre of a cell on the screen.
    int cell_x(int column) { return window().x + 13 + column * 16 + 8; }
    int cell_y(int row) { return window().y + 85 + row * 16 + 8; }
    void click_cell(int row, int column) { frame({.x = cell_x(column), .y = cell_y(row), .left = true}); }
    void idle() { frame({.x = 5, .y = 5}); }
    bool played(int sound) {
        return std::ranges::any_of(host.sounds, [&](const auto& s) { return s.first == sound; });
    }
    void open() {
        mines_open(*game);
        pc_bring_to_front(game->pc.ui, KindMinesweeper);
        game->pc.ui.target = TargetMinesweeper;
    }
    std::string ini(const char* key) {
        return plat::ini_get(game->app.settings_path, "mines", key, "<none>");
    }
};

TEST_F(MinesFixture, AGameWonByHandSetsTheRecordWhichSurvivesARestart) {
    plat::ini_set(game->app.settings_path, "mines", "sound", "1");
    shell_open_run(*game); // "winmine" in the Run dialog opens it
    frame({.typed = "winmine"});
    frame({.key = vk::Return});
    ASSERT_TRUE(mines_is_visible(*game));
    EXPECT_EQ(window().x, 171); // 9 x 9: 170 wide, centred
    EXPECT_EQ(window().y, 10);

    click_cell(4, 4);
    ASSERT_EQ(m().game.state, mines::State::Playing);
    EXPECT_FALSE(m().game.at(4, 4).mine);
    EXPECT_TRUE(played(pc_sound::click));
    // A right click flags a mine; then every safe cell is opened by hand.
    int flagged_row = -1, flagged_column = -1;
    for (int r = 0; r < 9 && flagged_row < 0; ++r)
        for (int c = 0; c < 9 && flagged_row < 0; ++c)
            if (m().game.at(r, c).mine) flagged_row = r, flagged_column = c;
    frame({.x = cell_x(flagged_column), .y = cell_y(flagged_row), .right = true});
    idle();
    EXPECT_EQ(m().game.at(flagged_row, flagged_column).mark, mines::Mark::Flag);
    EXPECT_EQ(mines::mines_left(m().game), 9);
    time += 11.3;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (!m().game.at(r, c).mine && !m().game.at(r, c).opened) click_cell(r, c);
    ASSERT_EQ(m().game.state, mines::State::Won);
    EXPECT_TRUE(played(36));

    // The new-record dialog holds the previous holder's name; a typed one is stored, saved and shown.
    ASSERT_EQ(m().dialog, MinesDialog::Record);
    EXPECT_EQ(m().record_name, "Аноним");
    frame({.typed = "Петя"});
    frame({.key = vk::Return});
    EXPECT_EQ(m().dialog, MinesDialog::Champions);
    const int seconds = mines::game_seconds(m().game);
    EXPECT_GE(seconds, 11);
    EXPECT_EQ(ini("time0"), std::to_string(seconds));
    EXPECT_EQ(ini("name0"), "Петя");
    EXPECT_TRUE(painter.drew("Петя"));
    frame({.key = vk::Return});
    EXPECT_EQ(m().dialog, MinesDialog::None);

    game->pc.mines = MinesState{}; // a new run reads the records back
    mines_open(*game);
    EXPECT_EQ(m().settings.champions.time[0], seconds);
    EXPECT_EQ(m().settings.champions.name[0], "Петя");
}

TEST_F(MinesFixture, BothButtonsOrTheMiddleOneOnASatisfiedNumberOpenItsNeighbours) {
    open();
    // The middle button held on a number with a wrong flag beside it explodes the mine.
    mines::Game& g = m().game;
    g.state = mines::State::Playing;
    g.at(0, 0).mine = true;
    g.at(1, 0).mark = mines::Mark::Flag;
    g.at(1, 1).count = 1;
    g.at(1, 1).opened = true;
    frame({.x = cell_x(1), .y = cell_y(1), .middle_held = true});
    EXPECT_EQ(g.state, mines::State::Lost);
    EXPECT_EQ(mines::look(g, 1, 0), mines::Look::WrongFlag);

    // On a new board, a mine in the corner, flagged; the "1" beside it is open, the rest closed.
    frame({.key = vk::F2});
    g.state = mines::State::Playing;
    g.at(0, 0).mine = true;
    g.at(0, 0).mark = mines::Mark::Flag;
    for (auto [r, c] : {std::pair{0, 1}, {1, 0}, {1, 1}}) g.at(r, c).count = 1;
    g.at(1, 1).opened = true;

    frame({.x = cell_x(1), .y = cell_y(1), .left = true}); // the left button alone does nothing there
    EXPECT_FALSE(g.at(2, 2).opened);
    frame({.x = cell_x(1), .y = cell_y(1), .left = true, .right_held = true});
    EXPECT_TRUE(g.at(0, 1).opened);
    EXPECT_TRUE(g.at(2, 2).opened);
    EXPECT_EQ(g.state, mines::State::Won); // the flood from the empty cells opened the rest
}

TEST_F(MinesFixture, TheCustomFieldDialogClampsSavesAndResizesTheWindow) {
    open();
    mines_open_dialog(*game, MinesDialog::Custom);
    frame({.typed = "30"}); // the rows field starts selected: typing replaces it
    frame({.typed = "\t"});
    frame({.typed = "4x0"}); // not a digit: dropped
    frame({.typed = "\t"});
    frame({.typed = "900"});
    frame({.key = vk::Return});
    EXPECT_EQ(m().dialog, MinesDialog::None);
    EXPECT_EQ(m().game.field, (mines::Field{16, 30, 435}));
    EXPECT_EQ(ini("height"), "16");
    EXPECT_EQ(ini("width"), "30");
    EXPECT_EQ(ini("mines"), "435");
    EXPECT_EQ(ini("difficulty"), "3");
    const MinesRect r = window();
    EXPECT_EQ(r.w, 506);
    EXPECT_LE(r.y + r.h, kPcDesktopBottom); // the whole field stays above the taskbar
}

TEST_F(MinesFixture, TheCloseBoxEndsTheGameAndTheNextOpeningStartsANewOne) {
    open();
    click_cell(4, 4);
    ASSERT_EQ(m().game.state, mines::State::Playing);
    const MinesRect r = window();
    frame({.x = r.x + r.w - 15, .y = r.y + 10, .left = true});
    EXPECT_FALSE(m().running);
    EXPECT_FALSE(mines_is_visible(*game));
    mines_open(*game);
    EXPECT_EQ(m().game.state, mines::State::NotStarted);
}

} // namespace
