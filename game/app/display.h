// Display modes, the window's size and place, and the choice of pixel format.
#pragma once

#include "platform/platform.h"

#include <array>
#include <string>

struct DisplayModeList {
    static constexpr int kMax = 40;
    int count = 0;
    std::array<int, kMax> width{}, height{}; // ascending by width, then by height
};

// Ignores sizes outside 640..4096 × 480..3072, pairs already listed and a full list.
void add_display_mode(DisplayModeList& list, int width, int height);

struct AppState;

// Desktop size and the offered modes, at start-up.
void scan_display_modes(AppState& app);
// Switches the display and sizes and places the window from full_screen and the requested size.
void apply_display_mode(AppState& app);

// Score of one pixel format for the scoring walk; -1 when it does not qualify.
int score_pixel_format(const plat::PixelFormat& format, int safe_level, bool z16, int desktop_bits);

struct PixelFormatChoice {
    int number = 0; // 0: none found
    std::string line;
};
PixelFormatChoice choose_pixel_format(int safe_level, bool z16, int desktop_bits);

// "GDI Generic" and "Software" (and Mesa's "llvmpipe" and "softpipe") name the software renderer.
bool is_software_renderer(const char* renderer, const std::string& pixel_format_line);
