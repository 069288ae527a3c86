// For the computer's tests: a game sitting at a booted computer over a temporary documents folder,
// driven frame by frame through the desktop with a recording painter and a fake host.
#pragma once

#include "common/keys.h"
#include "game/game_state.h"
#include "game/pc/ui/ui_test_support.h"
#include "platform/platform.h"
#include "platform/posix/test_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

struct PcDeskFixture : ::testing::Test {
    TestFolder dir;
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    RecordingPainter painter;
    FakeHost host;
    double time = 10;

    PcDeskFixture() {
        setenv("DIALGRAD_DOCUMENTS", dir.native.c_str(), 1);
        game->app.settings_path = dir / "settings.ini";
        game->pc.ui.painter = &painter;
        game->pc.ui.host = &host;
        game->pc.power = PcOn;
        plat::fs_make_folder(dir / "disk");
        game->pc.disk = pcfs::Disk(dir / "disk");
    }
    ~PcDeskFixture() override { unsetenv("DIALGRAD_DOCUMENTS"); }

    struct DeskInput {
        int x = 256, y = 370;
        bool left = false, right = false, held = false;
        int key = 0;
        bool ctrl = false;
        std::string_view typed = {};
        int wheel = 0;
        bool right_held = false, middle_held = false;
    };
    // One frame at the desk: keys, then drawing.
    void frame(const DeskInput& in) {
        time += 0.05;
        game->world.running_time = time;
        PcUi& ui = game->pc.ui;
        ui.in = PcInput{};
        ui.in.x = in.x;
        ui.in.y = in.y;
        ui.in.left_click = in.left;
        ui.in.right_click = in.right;
        ui.in.left_held = in.left || in.held;
        ui.in.right_held = in.right_held;
        ui.in.middle_held = in.middle_held;
        ui.in.ctrl = in.ctrl;
        ui.in.wheel = in.wheel;
        ui.in.time = time;
        if (in.key) ui.in.pressed[static_cast<uint8_t>(in.key)] = true;
        // As the keyboard types them: Enter, and Ctrl with a letter as its control character.
        if (in.key == vk::Return) ui.in.typed[static_cast<size_t>(ui.in.typed_count++)] = '\r';
        if (in.ctrl && in.key >= 'A' && in.key <= 'Z')
            ui.in.typed[static_cast<size_t>(ui.in.typed_count++)] = static_cast<char>(in.key - 'A' + 1);
        for (char c : in.typed) ui.in.typed[static_cast<size_t>(ui.in.typed_count++)] = c;
        pc_begin_frame(ui);
        painter.clear();
        shell_keys(*game);
        shell_draw(*game, true);
    }
    // A file below the documents root, or "<missing>".
    std::string file(const std::string& path) {
        std::string out;
        return plat::root_load(game->pc.disk.root(), path, out, 1 << 20) ? out : "<missing>";
    }
};
