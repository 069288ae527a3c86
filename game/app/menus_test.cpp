#include "game/app/menus.h"

#include "game/game_state.h"
#include "platform/posix/test_folder.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

struct SettingsScreenFile : ::testing::Test {
    TestFolder dir;
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    void SetUp() override {
        AppState& app = game->app;
        app.settings_path = dir / "settings.ini";
        for (auto [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 768}}) add_display_mode(app.modes, w, h);
        app.requested_width = 800, app.requested_height = 600;
    }
};

TEST(SettingsScreen, PendingModeForASizeNotListed) {
    DisplayModeList modes;
    for (auto [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 576}, {1024, 768}})
        add_display_mode(modes, w, h);
    EXPECT_EQ(pending_mode_index(modes, 800, 600), 1);
    EXPECT_EQ(pending_mode_index(modes, 1000, 700), 2); // largest not larger in area, in list order
    EXPECT_EQ(pending_mode_index(modes, 320, 200), 0);
}

TEST_F(SettingsScreenFile, RowsCycleAndWrap) {
    open_settings_screen(*game);
    EXPECT_EQ(game->menus.pending.mode_index, 1);
    step_settings_row(*game, 0, -1);
    step_settings_row(*game, 0, -1);
    EXPECT_EQ(game->menus.pending.mode_index, 2); // "<" on the first mode selects the last
    for (int expected : {1, 2, 0}) {
        step_settings_row(*game, 7, 1);
        EXPECT_EQ(game->menus.pending.safe_level, expected);
    }
    step_settings_row(*game, 7, -1);
    EXPECT_EQ(game->menus.pending.safe_level, 2);
}

TEST_F(SettingsScreenFile, ApplyingOnlyTheSoundClosesAtOnce) {
    open_settings_screen(*game);
    step_settings_row(*game, 2, 1);
    apply_settings(*game);
    EXPECT_EQ(game->menus.settings, SettingsClosed);
    EXPECT_FALSE(game->app.sound_on);
    EXPECT_EQ(plat::ini_get_int(game->app.settings_path, "audio", "sound", 1), 0);
}

TEST_F(SettingsScreenFile, DisplayChangeWaitsForConfirmationAndCanRevert) {
    open_settings_screen(*game);
    step_settings_row(*game, 0, 1); // 1024 x 768
    apply_settings(*game);
    EXPECT_EQ(game->menus.settings, SettingsConfirmMode);
    EXPECT_EQ(game->app.requested_width, 1024);
    settings_escape(*game); // Esc reverts
    EXPECT_EQ(game->menus.settings, SettingsClosed);
    EXPECT_EQ(game->app.requested_width, 800);
    EXPECT_EQ(plat::ini_get_int(game->app.settings_path, "video", "w", 0), 800);

    open_settings_screen(*game);
    step_settings_row(*game, 7, 1);
    apply_settings(*game);
    EXPECT_EQ(plat::ini_get_int(game->app.settings_path, "video", "safe", 0), 1);
    EXPECT_EQ(plat::ini_get_int(game->app.settings_path, "video", "safe_user", 0), 1);
    EXPECT_EQ(plat::ini_get_int(game->app.settings_path, "video", "safe_build", 0), 118);
}

TEST(SlowRenderer, WarnedOnlyWhenTheSoftwareRendererIsMeasuredBelowTheReportsThreshold) {
    struct Case {
        bool driverless;
        int fps;
        bool warned;
    };
    const Case cases[] = {
        {true, 3, true},   // the system's own software renderer: a few frames a second
        {true, 24, true},  // just below the report's verdict threshold
        {true, 25, false}, // at it the report calls the speed normal
        {true, 60, false}, // a software rasteriser on a fast processor keeps up
        {true, 0, false},  // nothing measured yet (the first second)
        {false, 3, false}, // a slow driver is the report's business, not the missing-driver warning
        {false, 60, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slow_renderer_warning(c.driverless, c.fps), c.warned) << c.driverless << " " << c.fps;
}

TEST(SettingsScreen, RendererNameIsShortenedToFit) {
    Font font;
    for (int c = 32; c < 256; ++c) font.advance[static_cast<size_t>(c)] = 10;
    EXPECT_EQ(shorten_renderer("", font, 356), "?");
    EXPECT_EQ(shorten_renderer("llvmpipe", font, 356), "llvmpipe");
    const std::string shortened = shorten_renderer(std::string(80, 'x'), font, 356);
    EXPECT_EQ(shortened.size(), 34u); // 64, then two at a time until 340 px
    EXPECT_EQ(shortened.substr(32), "..");
}

} // namespace
