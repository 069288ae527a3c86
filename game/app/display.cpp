/*
 * Picks the display mode, the window's size and place, and the OpenGL pixel format.
 * scan_display_modes reads the desktop and fills the sorted mode list through add_display_mode.
 * apply_display_mode later uses that list to shrink a window that overflows the work area, so the
 * scan has to run first. choose_pixel_format tries the platform's own pick, then a scoring walk
 * over every format, and describes the result in a line that is_software_renderer reads back.
 */
#include "game/app/display.h"

#include "game/app/app.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Sorted insertion: the first loop returns on an exact duplicate or stops at the first larger
// entry, and the second loop shifts the tail up one slot. For example, 1024x700 added to {800x600,
// 1024x600, 1024x768} stops at index 2 and makes four entries.
void add_display_mode(DisplayModeList& list, int width, int height) {
    if (width < 640 || width > 4096 || height < 480 || height > 3072) return;
    // Checking for a full list before the shift keeps the write at list.count within kMax.
    if (list.count >= DisplayModeList::kMax) return;
    int at = 0;
    for (; at < list.count; ++at) {
        if (list.width[at] == width && list.height[at] == height) return;
        if (list.width[at] > width || (list.width[at] == width && list.height[at] > height)) break;
    }
    for (int i = list.count; i > at; --i) {
        list.width[i] = list.width[i - 1];
        list.height[i] = list.height[i - 1];
    }
    list.width[at] = width;
    list.height[at] = height;
    ++list.count;
}

void scan_display_modes(AppState& app) {
    const plat::DisplayMode desktop = plat::desktop_mode();
    app.desktop_width = desktop.width;
    app.desktop_height = desktop.height;
    // A desktop that reports no bit depth counts as 32 bits.
    app.desktop_bits = desktop.bits > 0 ? desktop.bits : 32;
    // A desktop size that is too small or unknown becomes 800x600, so the fit checks below have a
    // usable bound.
    if (app.desktop_width < 640 || app.desktop_height < 480) {
        app.desktop_width = 800;
        app.desktop_height = 600;
    }
    // Only modes of at least 16 bits that fit inside the desktop in both dimensions are offered.
    for (const auto& mode : plat::display_modes(400))
        if (mode.bits >= 16 && mode.width <= app.desktop_width && mode.height <= app.desktop_height)
            add_display_mode(app.modes, mode.width, mode.height);
    add_display_mode(app.modes, app.desktop_width, app.desktop_height);
    // Standard sizes are added when the desktop holds them, and add_display_mode drops any that
    // are already listed.
    for (const auto& [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 768}})
        if (app.desktop_width >= w && app.desktop_height >= h) add_display_mode(app.modes, w, h);
}

namespace {

// Tries 32 bits, then 24, then 0, and the first one the platform accepts wins.
bool enter_full_screen(int width, int height) {
    return plat::display_set_full_screen(width, height, 32) ||
           plat::display_set_full_screen(width, height, 24) ||
           plat::display_set_full_screen(width, height, 0);
}

} // namespace

void apply_display_mode(AppState& app) {
    int width = app.requested_width, height = app.requested_height;
    // A screen that refuses every full-screen mode leaves the game windowed for this run; the
    // setting in settings.ini stays as it is.
    if (app.full_screen && !enter_full_screen(width, height)) app.full_screen = false;
    const bool full = app.full_screen;
    // A windowed run puts the desktop mode back, in case an earlier call had switched the screen.
    if (!full) plat::display_restore_desktop();

    plat::window_set_style(full);
    int outer_w = 0, outer_h = 0;
    // outer_w and outer_h are the window's size including the frame for this style.
    plat::window_adjust_rect(width, height, full, outer_w, outer_h);
    int x = 0, y = 0;
    if (!full) {
        int area_x = 0, area_y = 0, area_w = app.desktop_width, area_h = app.desktop_height;
        plat::work_area(area_x, area_y, area_w, area_h);
        // When the framed window overflows the work area, the walk goes down from the largest
        // listed size. It takes the first size, no larger than the request, whose framed size
        // fits. If none fits, the requested size stays. A 1024x768 request on a 1024x728 work area
        // ends at 800x600.
        if (outer_w > area_w || outer_h > area_h) {
            for (int i = app.modes.count - 1; i >= 0; --i) {
                const int w = app.modes.width[i], h = app.modes.height[i];
                if (w > app.requested_width || h > app.requested_height) continue;
                int ow = 0, oh = 0;
                plat::window_adjust_rect(w, h, false, ow, oh);
                if (ow <= area_w && oh <= area_h) {
                    width = w, height = h, outer_w = ow, outer_h = oh;
                    break;
                }
            }
        }
        // Centres the window in the work area. The max keeps the top-left corner inside the area
        // when the window is still larger than the area.
        x = std::max(area_x, area_x + (area_w - outer_w) / 2);
        y = std::max(area_y, area_y + (area_h - outer_h) / 2);
    }
    plat::window_place(x, y, outer_w, outer_h, full);
    plat::window_show();
    app.width = width;
    app.height = height;
    int client_w = 0, client_h = 0;
    // The client size reported by the platform replaces the computed size, but only when both
    // values are positive.
    if (plat::window_client_size(client_w, client_h) && client_w > 0 && client_h > 0) {
        app.width = client_w;
        app.height = client_h;
    }
}

// Rejects formats without window drawing, OpenGL, double buffering or RGBA, and those with 14 or
// fewer colour bits, 15 or fewer depth bits, stereo, GDI support or a palette. Hardware earns
// 10000. Depth 24 earns 3000, depth 32 earns 2500 and other depths 50 per bit. Colour equal to the
// desktop earns 300, otherwise 24 bits or more earn 200. Accumulation costs 20 and stencil of 9
// bits or more costs 10. A 32-bit, depth-24 hardware format on a 32-bit desktop scores 13300.
int score_pixel_format(const plat::PixelFormat& f, int safe_level, bool z16, int desktop_bits) {
    if (!f.draw_to_window || !f.support_opengl || !f.double_buffer || !f.rgba) return -1;
    if (f.color_bits <= 14 || f.depth_bits <= 15 || f.stereo || f.support_gdi || f.need_palette) return -1;
    // A generic format that is accelerated counts as hardware here.
    const bool generic = f.generic && !f.generic_accelerated;
    // Safe level 2 takes only plain generic formats, and they start from 0 instead of 10000.
    if (safe_level == 2 && !generic) return -1;
    int score = safe_level == 2 || generic ? 0 : 10000;
    if (z16) {
        if (f.depth_bits == 16) score += 3000;
    } else {
        score += f.depth_bits == 24 ? 3000 : f.depth_bits == 32 ? 2500 : 50 * f.depth_bits;
    }
    score += f.color_bits == desktop_bits ? 300 : f.color_bits >= 24 ? 200 : 0;
    if (f.accum_bits > 0) score -= 20;
    if (f.stencil_bits >= 9) score -= 10;
    return score;
}

PixelFormatChoice choose_pixel_format(int safe_level, bool z16, int desktop_bits) {
    PixelFormatChoice choice;
    plat::PixelFormat f;
    // The platform's own pick asks for the desktop depth, capped at 32, with 24 depth bits. It is
    // kept only if it draws to a window with double-buffered OpenGL, and at safe level 0 only if
    // its depth is at least 24. This step is skipped with z16 or at safe level 2.
    if (!z16 && safe_level != 2) {
        const int asked = plat::pixel_format_choose(desktop_bits >= 24 ? 32 : desktop_bits, 24);
        if (asked > 0 && plat::pixel_format_describe(asked, f) && f.draw_to_window && f.support_opengl &&
            f.double_buffer && (safe_level != 0 || f.depth_bits > 23))
            choice.number = asked;
    }
    const int count = plat::pixel_format_count();
    if (choice.number == 0) {
        int best = -1;
        for (int n = 1; n <= count; ++n) {
            if (!plat::pixel_format_describe(n, f)) continue;
            const int score = score_pixel_format(f, safe_level, z16, desktop_bits);
            // The strict comparison keeps the lowest-numbered format among equal scores. Because
            // best starts at -1, a rejected format never wins.
            if (score > best) best = score, choice.number = n;
        }
    }
    // Last resort: the platform's pick at the desktop depth, taken without the checks above.
    if (choice.number == 0) choice.number = plat::pixel_format_choose(desktop_bits, 24);
    if (choice.number > 0 && plat::pixel_format_describe(choice.number, f)) {
        // The "SOFTWARE" label is what is_software_renderer looks for when the renderer name does
        // not give it away.
        const char* kind = !f.generic ? "ICD" : f.generic_accelerated ? "generic accel" : "SOFTWARE";
        char line[128];
        std::snprintf(line, sizeof line, "pixel format %d of %d: color %d, depth %d, stencil %d, %s",
                      choice.number, count, f.color_bits, f.depth_bits, f.stencil_bits, kind);
        choice.line = line;
    }
    return choice;
}

bool is_software_renderer(const char* renderer, const std::string& pixel_format_line) {
    if (renderer) {
        // Each name may appear anywhere in the renderer string. A null renderer goes straight to
        // the pixel-format line.
        for (const char* name : {"GDI Generic", "Software", "llvmpipe", "softpipe"})
            if (std::strstr(renderer, name)) return true;
    }
    return pixel_format_line.find("SOFTWARE") != std::string::npos;
}
