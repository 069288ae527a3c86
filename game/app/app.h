// The application shell's section of the game state: start-up stage, window and display,
// frame counters, per-user folders and the switches of this run.
#pragma once

#include "game/app/command_line.h"
#include "game/app/display.h"
#include "game/app/profile.h"

#include <array>
#include <cstdint>
#include <string>

inline constexpr const char* kGameVersion = "0.3";
inline constexpr int kGameBuild = 118;
inline constexpr const char* kGameTitle = "Dialgrad Veve";

enum StartupStage : int {
    StageStart,
    StageSettings,
    StageWindow,
    StagePixelFormat,
    StageGlContext,
    StageGlSetup,
    StageTextures,
    StageFonts,
    StageNetwork,
    StageFirstScene,
    StageHome,
    StageSound,
    StageMainLoop,
    StageRunning,
};
// The name written into crash reports; a value outside the table is "start".
const char* startup_stage_name(int stage);

// Frame statistics of one location, for the graphics report (milliseconds).
struct LocationStats {
    int64_t frames = 0, vertices = 0, interval_ms = 0, work_ms = 0, swap_ms = 0, whole_ms = 0;
};

struct AppState {
    int startup_stage = StageStart;

    // Window and display.
    bool unicode_window = false;
    int width = 800, height = 600;
    int requested_width = 800, requested_height = 600;
    bool full_screen = false;
    int safe_level = 0;
    int safe_set_aside = 0;
    bool driverless = false;
    int fast_graphics = -1; // -1 automatic, 0 full, 1 fast
    bool vsync = true, show_fps = false, mouse_look = true, sound_on = true;
    int desktop_width = 800, desktop_height = 600, desktop_bits = 32;
    DisplayModeList modes;
    bool deactivated = false, deactivation_handled = false;
    uint32_t deactivated_at = 0;
    bool running = true;
    bool cursor_visible = true;
    std::string renderer_line; // at most 159 characters
    std::string pixel_format_line;

    // Frames.
    int64_t frames = 0;
    int frames_this_second = 0, fps = 0;
    uint32_t second_started = 0;
    uint32_t frame_started = 0; // "prev": when the previous frame began
    int frame_vertices = 0;
    std::array<LocationStats, 7> location_stats{};

    // Screenshot notice.
    std::string notice; // at most 299 characters
    uint32_t notice_time = 0;

    // Switches and tours.
    CommandLine command_line;
    DemoChoice demo;
    float demo_timer = 0;
    // Since the last demo-log line: frames, and the sums of whole-frame time, time before the swap
    // and vertices drawn.
    int64_t demo_frames = 0, demo_whole_ms = 0, demo_work_ms = 0, demo_vertices = 0;
    double demo_last_line_time = 0;
    std::string diag_log; // at most 16 KB

    // Per-user files.
    std::string program_folder; // with a trailing backslash
    std::string data_folder;
    std::string settings_path;
    std::string session_token, session_guest;
    LegacyPassport legacy_passport;
    int crash_report_state = 0; // 0 nothing to send, 1 agreed to send, 2 sent

    int last_announced_at_pc = -1; // -1 unknown, else 0/1
};

inline constexpr size_t kDiagLogMax = 16384;
void diag_log_append(AppState& app, const std::string& text);
