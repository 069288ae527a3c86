/*
 * Tests the help and tip rules against a real settings.ini file, simulating a new run by building
 * a fresh GameState on the same file. They cover the once-ever offering of tips, the timing of the
 * tip queue, the first-run help and its keys, and the layout arithmetic, including measurements in
 * the game's real fonts.
 */
#include "game/app/help.h"

#include "common/keys.h"
#include "game/app/input.h"
#include "game/game_state.h"
#include "game/render/text.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

class Help : public ::testing::Test {
  protected:
    void SetUp() override {
        // Tests run in parallel processes: each keeps its own settings.ini.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Each test's name goes into its file name, and any leftover file is removed first, so
        // every test starts as if the game had never run.
        settings = ::testing::TempDir() + "dg_help_" + test + ".ini";
        std::remove(settings.c_str());
        game = std::make_unique<GameState>();
        game->app.settings_path = settings;
    }
    // A new run with the same settings.ini.
    void restart() {
        game = std::make_unique<GameState>();
        game->app.settings_path = settings;
    }
    // Ends the frame after the update so that the key does not stay in the event list and count as
    // pressed again by the next press call.
    void press(int key) {
        push_key_event(game->input, key);
        tips_update(*game, 0.016f);
        input_end_frame(game->input);
    }
    std::string settings;
    std::unique_ptr<GameState> game;
};

TEST_F(Help, ATipOfferedEveryFrameShowsOnceAndNeverAfterARestart) {
    for (int i = 0; i < 100; ++i) offer_tip(*game, "chat", "Чат", "text");
    EXPECT_EQ(game->help.queued, 1);
    restart();
    offer_tip(*game, "chat", "Чат", "text");
    EXPECT_EQ(game->help.queued, 0);
}

// The lifetimes come from tip_lifetime: 100 bytes give 14 s and 5 bytes give 10.2 s. At 13.9 s the
// first tip stays, and 0.2 s more passes 14. The timer restarts at zero for "two", which survives
// 10.1 s and is dropped at 10.3 s.
TEST_F(Help, TipsFollowOneAnotherForTheirOwnTime) {
    const std::string long_text(100, 'a');
    offer_tip(*game, "one", "1", long_text); // 14 s
    offer_tip(*game, "two", "2", "short");   // 10.2 s
    offer_tip(*game, "three", "3", "");      // 10 s
    tips_update(*game, 13.9f);
    EXPECT_EQ(game->help.queue[0].key, "one");
    tips_update(*game, 0.2f);
    EXPECT_EQ(game->help.queue[0].key, "two");
    tips_update(*game, 10.1f);
    EXPECT_EQ(game->help.queue[0].key, "two");
    tips_update(*game, 0.2f);
    EXPECT_EQ(game->help.queue[0].key, "three");
    EXPECT_EQ(game->help.queued, 1);
}

// Only six tips fit in the queue. The seventh is turned away before anything is written to
// settings.ini, so after a restart it is queued.
TEST_F(Help, SeventhTipWaitsForALaterRun) {
    static constexpr const char* kKeys[] = {"t0", "t1", "t2", "t3", "t4", "t5", "t6"};
    for (const char* key : kKeys) offer_tip(*game, key, "title", "text");
    EXPECT_EQ(game->help.queued, 6);
    restart();
    offer_tip(*game, "t6", "title", "text");
    EXPECT_EQ(game->help.queued, 1);
}

// Esc closes the help, and a second first-run offer in the same run does not reopen it. After a
// restart, settings.ini remembers the help was shown, so only F1 opens it. F1 toggles it, and
// Enter closes it.
TEST_F(Help, FirstRunHelpOpensOnceAndF1EscEnterToggleIt) {
    offer_first_run_help(*game);
    EXPECT_TRUE(help_open(*game));
    press(vk::Escape);
    EXPECT_FALSE(help_open(*game));
    offer_first_run_help(*game);
    EXPECT_FALSE(help_open(*game));
    restart();
    offer_first_run_help(*game);
    EXPECT_FALSE(help_open(*game)) << "shown in an earlier run";
    press(vk::F1);
    EXPECT_TRUE(help_open(*game));
    press(vk::F1);
    EXPECT_FALSE(help_open(*game));
    press(vk::F1);
    press(vk::Return);
    EXPECT_FALSE(help_open(*game));
}

// The expected values follow from the arithmetic in help.cpp: 360 is below 368, and 800-360 = 440.
// The tooltip cases use a 100 px wide tip in an 800×600 client.
TEST(HelpLayout, BoxesStayInsideTheClientArea) {
    EXPECT_EQ(tip_box_x(360), 8);
    EXPECT_EQ(tip_box_x(800), 440);
    EXPECT_EQ(help_box_y(450, 448), 4);
    EXPECT_EQ(help_box_y(600, 448), 76);
    EXPECT_FLOAT_EQ(tip_lifetime(std::string(100, 'a')), 14);
    struct Case {
        int mouse_x, mouse_y, left, top;
    };
    const Case cases[] = {{100, 100, 114, 118}, {750, 100, 696, 118}, {100, 570, 114, 546}, {0, 0, 14, 18}};
    for (const Case& c : cases) {
        const TooltipPlace p = tooltip_place(c.mouse_x, c.mouse_y, 100, 800, 600);
        EXPECT_EQ(p.left, c.left) << c.mouse_x;
        EXPECT_EQ(p.top, c.top) << c.mouse_y;
    }
}

TEST(HelpLayout, EveryKeyEndsBeforeItsDescriptionInTheGamesFonts) {
    const Font key_font = build_font_atlas("Tahoma", 13, true, false).font;
    const Font description_font = build_font_atlas("Tahoma", 13, false, false).font;
    const HelpLayout layout = controls_help_layout(key_font, description_font, 1024);
    int widest_key = 0;
    for (const ControlRow& row : control_rows()) {
        if (is_heading(row)) continue;
        const int key_end = layout.key_x + text_width(key_font, row.key);
        widest_key = std::max(widest_key, key_end);
        // Every key must end at least 8 px before its description column, and every description
        // must end at least 8 px inside the box.
        EXPECT_GE(layout.description_x - key_end, 8) << row.key;
        EXPECT_LE(layout.description_x + text_width(description_font, row.description), layout.width - 8)
            << row.description;
    }
    // The column gap stays close to kColumnGap, so the key column is sized by the widest key and
    // no wider.
    EXPECT_LE(layout.description_x - widest_key, 24); // no wider than the widest key needs
    EXPECT_EQ(layout.height, 448);
    // A narrow window keeps the box inside it.
    EXPECT_EQ(controls_help_layout(key_font, description_font, 400).width, 392);
}

} // namespace
