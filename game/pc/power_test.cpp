/*
 * Tests the computer's power timing and its BIOS screen. A fixture steps pc_power_tick in 0.05 s
 * ticks to check booting, the shutdown notice, restart and the held boot. The BIOS cases draw into
 * a recording fixture and compare the painted lines, their count and the footer.
 */
#include "game/game_state.h"
#include "game/pc/boot_screens.h"
#include "game/pc/ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh GameState on the heap; run advances the power clock in 0.05 s ticks for
// about the given number of seconds.
struct PowerFixture : ::testing::Test {
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    void run(float seconds) {
        // The float counter gathers rounding, so run(5.9f) makes about 118 ticks; the checks sit
        // 0.1 s either side of each threshold, which keeps them clear of that drift.
        for (float t = 0; t < seconds; t += 0.05f) pc_power_tick(*game, 0.05f);
    }
};

TEST_F(PowerFixture, BootsInSixSecondsShutsDownThroughTheNoticeAndRestarts) {
    pc_power_on(*game);
    EXPECT_EQ(pc_power_state(*game), PcBooting);
    // 5.9 s is short of the 6 s boot, and the next 0.2 s passes it.
    run(5.9f);
    EXPECT_EQ(pc_power_state(*game), PcBooting);
    run(0.2f);
    EXPECT_EQ(pc_power_state(*game), PcOn);

    pc_power_request(*game, 1);
    EXPECT_EQ(pc_power_state(*game), PcShutDown);
    // 2.4 s is short of the 2.5 s notice; the next 0.2 s turns the computer off.
    run(2.4f);
    EXPECT_EQ(pc_power_state(*game), PcShutDown);
    run(0.2f);
    EXPECT_EQ(pc_power_state(*game), PcOff);

    pc_power_on(*game);
    // 6.1 s boots fully, so the restart starts from PcOn and resets power_time to zero.
    run(6.1f);
    pc_power_request(*game, 2); // restart: booting again, from the BIOS
    EXPECT_EQ(pc_power_state(*game), PcBooting);
    EXPECT_LT(game->pc.power_time, 0.01f);
}

TEST_F(PowerFixture, TheHoldFlagKeepsTheBiosScreen) {
    // With the hold set, power_time is clamped at 2.45 s on every tick, so 20 s never reach the 6
    // s boot; after release the clock goes on from 2.45 and needs 3.55 s more, which run(3.7f)
    // covers.
    game->pc.hold_boot = true;
    pc_power_on(*game);
    run(20);
    EXPECT_EQ(pc_power_state(*game), PcBooting);
    EXPECT_LE(game->pc.power_time, 2.45f);
    game->pc.hold_boot = false;
    run(3.7f);
    EXPECT_EQ(pc_power_state(*game), PcOn);
}

TEST(BootScreens, BiosLinesFollowTheModemAndTheLine) {
    // Each case pairs a set of BIOS facts with the number of texts drawn, footer included, and the
    // last line before the footer; at 2.5 s every line is shown.
    struct Case {
        BiosFacts facts;
        size_t lines; // with the footer
        const char* last;
    };
    const Case cases[] = {
        {{0, 0, false}, 9, "Modem ... not found"},
        {{1, 0, false}, 10, "  (a modem box on the desk is not connected)"},
        {{2, 2, false}, 10, "Phone line ... connected, dial tone OK"},
        {{2, 1, true}, 10, "Phone line ... cable not plugged into modem LINE"},
        {{2, 0, true}, 10, "Phone line ... not connected (cable in the wall phone)"},
    };
    for (const Case& c : cases) {
        UiFixture f;
        draw_bios(f.ui, 2.5f, c.facts);
        ASSERT_EQ(f.painter.texts.size(), c.lines);
        // texts.back() is the footer, so index lines - 2 is the last BIOS line.
        EXPECT_EQ(f.painter.texts[c.lines - 2].text, c.last);
        EXPECT_EQ(f.painter.texts.back().text, "Press DEL to enter SETUP");
    }
    UiFixture f;
    // With the third fact set, the modem line names the better modem's model.
    draw_bios(f.ui, 2.5f, {2, 2, true});
    EXPECT_TRUE(f.painter.drew("Modem ... found: US Robotics Courier 56K on COM1"));
}

// Lines appear with time: at 0.5 s only three lines and the footer are drawn, with the memory
// count still rising; by 1.0 s the count is full and marked OK.
TEST(BootScreens, LinesAppearOneByOneWithTheMemoryCountingUp) {
    UiFixture f;
    draw_bios(f.ui, 0.5f, {});
    ASSERT_EQ(f.painter.texts.size(), 4u); // lines 0-2 and the footer
    EXPECT_EQ(f.painter.texts[2].text, "Memory Test:  16384K");
    f.painter.clear();
    draw_bios(f.ui, 1.0f, {});
    EXPECT_TRUE(f.painter.drew("Memory Test:  32768K OK"));
}

} // namespace
