/*
 * Tests the settings functions against a real ini file in a temporary folder. The SettingsFile
 * fixture points app.settings_path there and sets a 1920 × 1080 desktop. It reads keys back with
 * -99 as the default, so -99 in an expectation means the key is absent. The safe-level test walks
 * through a chain of starts and crashes, so each of its steps depends on the writes of the one
 * before.
 */
#include "game/app/settings.h"

#include "game/app/app.h"
#include "platform/posix/test_folder.h"

#include <gtest/gtest.h>

namespace {

// Each case gives the stored w, h and res, the desktop size, and the expected size.
TEST(Settings, RequestedSizeRule) {
    struct Case {
        int w, h, res, desktop_w, desktop_h, want_w, want_h;
    };
    const Case cases[] = {
        {1024, 768, -1, 1920, 1080, 1024, 768},
        {1024, 400, 2, 1920, 1080, 1024, 768},   // h below 480: res decides
        {1024, 400, -1, 1920, 1080, 1920, 1080}, // res absent: the desktop
        {0, 0, 0, 1920, 1080, 640, 480},
        {0, 0, 1, 1920, 1080, 800, 600},
        {0, 0, 7, 1280, 1024, 1280, 1024},
        {1024, 768, -1, 800, 600, 800, 600},   // larger than the desktop
        {1280, 600, -1, 1024, 768, 1024, 768}, // too wide only: still the desktop
    };
    for (const auto& c : cases) {
        const RequestedSize size = resolve_requested_size(c.w, c.h, c.res, c.desktop_w, c.desktop_h);
        EXPECT_EQ(size.width, c.want_w) << c.w << "x" << c.h << " res " << c.res;
        EXPECT_EQ(size.height, c.want_h) << c.w << "x" << c.h << " res " << c.res;
    }
}

struct SettingsFile : ::testing::Test {
    TestFolder dir;
    AppState app;
    void SetUp() override {
        app.settings_path = dir / "settings.ini";
        app.desktop_width = 1920;
        app.desktop_height = 1080;
    }
    void set(const char* section, const char* key, int value) {
        plat::ini_set(app.settings_path, section, key, std::to_string(value));
    }
    int get(const char* section, const char* key) {
        return plat::ini_get_int(app.settings_path, section, key, -99);
    }
};

// The first load finds no mlook84, so mouse look is forced on and both keys are written. The
// second load finds mlook84 and keeps the player's 0.
TEST_F(SettingsFile, MouseLookDefaultIsSwitchedOnOnce) {
    set("input", "mouselook", 0);
    load_settings(app);
    EXPECT_TRUE(app.mouse_look);
    EXPECT_EQ(get("input", "mouselook"), 1);
    EXPECT_EQ(get("input", "mlook84"), 1);
    set("input", "mouselook", 0); // the player turns it off again: now it stays off
    load_settings(app);
    EXPECT_FALSE(app.mouse_look);
}

// On an empty file, fast comes back as -1 and vsync as on. After saving, a fresh AppState must
// read back the decided fast value and the same requested size.
TEST_F(SettingsFile, SaveStoresTheAutomaticFastDecision) {
    load_settings(app);
    EXPECT_EQ(app.fast_graphics, -1);
    EXPECT_TRUE(app.vsync);
    app.fast_graphics = 1; // decided at start on a software renderer
    app.show_fps = true;
    save_settings(app);
    EXPECT_EQ(get("video", "fast"), 1);
    EXPECT_EQ(get("video", "fps"), 1);
    AppState again;
    again.settings_path = app.settings_path;
    again.desktop_width = 1920, again.desktop_height = 1080;
    load_settings(again);
    EXPECT_EQ(again.fast_graphics, 1);
    EXPECT_EQ(again.requested_width, app.requested_width);
}

TEST_F(SettingsFile, SafeLevelOfAnotherBuildIsSetAsideForOneStart) {
    // Level 1 written by build 111 without the player's choice.
    set("video", "safe", 1);
    set("video", "safe_build", 111);
    set("video", "fullscreen", 1);
    // load_settings runs first so the test can see that a set-aside level does not force windowed
    // mode.
    load_settings(app);
    safe_video_startup(app);
    EXPECT_EQ(app.safe_level, 0);
    EXPECT_EQ(app.safe_set_aside, 1);
    EXPECT_TRUE(app.full_screen);
    EXPECT_EQ(get("video", "safe"), 0);
    EXPECT_EQ(get("video", "safe_back"), 1);

    // That start crashes during start-up: the set-aside level comes back, written by this build.
    raise_safe_level(app.settings_path, app.safe_level, app.safe_set_aside);
    EXPECT_EQ(get("video", "safe"), 1);
    // raise_safe_level stamps kGameBuild, which this test expects to be 118.
    EXPECT_EQ(get("video", "safe_build"), 118);
    EXPECT_EQ(get("video", "safe_back"), -99);

    AppState next;
    next.settings_path = app.settings_path;
    next.desktop_width = 1920, next.desktop_height = 1080;
    load_settings(next);
    // Level 1 is kept now because safe_build matches this build, even though safe_user is absent.
    safe_video_startup(next);
    EXPECT_EQ(next.safe_level, 1);
    EXPECT_FALSE(next.full_screen); // a safe level starts windowed

    // A crash at level 1 during start-up gives level 2, and never more.
    raise_safe_level(next.settings_path, next.safe_level, next.safe_set_aside);
    EXPECT_EQ(get("video", "safe"), 2);
    // Level 2 with nothing set aside would become 3 and is capped at 2.
    raise_safe_level(next.settings_path, 2, 0);
    EXPECT_EQ(get("video", "safe"), 2);
}

TEST_F(SettingsFile, SafeLevelsThatStay) {
    set("video", "safe", 2);
    set("video", "safe_user", 1);
    set("video", "safe_build", 112);
    // app is reused without reloading, since safe_video_startup reads only the video safe keys
    // from the file.
    safe_video_startup(app);
    EXPECT_EQ(app.safe_level, 2); // the player's own choice from a recent build

    set("video", "safe", 1);
    set("video", "safe_user", 1);
    set("video", "safe_build", 111);
    // This second call moves the old build's level into safe_back, which the following check
    // relies on.
    safe_video_startup(app);
    EXPECT_EQ(app.safe_level, 0); // the player's choice, but from too old a build

    // A start that gets through its first frames forgets the set-aside level.
    EXPECT_EQ(get("video", "safe_back"), 1);
    safe_video_confirmed(app);
    EXPECT_EQ(get("video", "safe_back"), -99);
    EXPECT_EQ(app.safe_set_aside, 0);
}

TEST(DataFolder, ApplicationDataFolderUnlessItsNameIsTooLong) {
    TestFolder dir;
    // The application-data root is steered through this variable, so its old value is saved and
    // restored around the loop.
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    AppState app;
    app.program_folder = dir.path + "\\program\\";

    struct Case {
        size_t length;
        bool used;
    };
    for (const Case c : {Case{239, true}, Case{240, false}}) {
        std::string root = dir.native + "/";
        // The root is padded with 'd' to exactly c.length characters, one case on each side of the
        // 239-character limit.
        root += std::string(c.length - root.size(), 'd');
        setenv("XDG_DATA_HOME", root.c_str(), 1);
        make_data_folder(app);
        std::string expected;
        ASSERT_TRUE(plat::from_native_path(root, expected));
        if (c.used) {
            EXPECT_EQ(app.data_folder, expected + "\\DialgradRuvi");
            EXPECT_TRUE(plat::fs_attributes(app.data_folder) & plat::kAttrDirectory);
        } else {
            // The fallback program folder has lost its trailing backslash.
            EXPECT_EQ(app.data_folder, dir.path + "\\program");
        }
    }
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    std::string path = "unchanged";
    app.data_folder = dir.path;
    // A 300-character name makes the join fail, and out must keep its earlier value.
    EXPECT_FALSE(data_path(app, std::string(300, 'x'), path));
    EXPECT_EQ(path, "unchanged");
    EXPECT_TRUE(data_path(app, "settings.ini", path));
    EXPECT_EQ(path, dir.path + "\\settings.ini");
}

} // namespace
