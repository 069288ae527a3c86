/*
 * Exercises the display code against the null platform backend. It covers the mode list's order,
 * limits and capacity, and the scan against a staged desktop. It also covers the shrinking of an
 * oversized window, the full-screen fallback, the pixel-format scores, the chosen format's line
 * and the software renderer names. Tests that stage a desktop through null_control reset it at the
 * end, so later tests see the default backend.
 */
#include "game/app/display.h"

#include "game/app/app.h"
#include "platform/null/null_control.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::pair<int, int>> listed(const DisplayModeList& list) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < list.count; ++i) out.emplace_back(list.width[i], list.height[i]);
    return out;
}

TEST(DisplayModes, KeptSortedUniqueAndWithinLimits) {
    DisplayModeList list;
    // Of these nine sizes, the second 800x600, 639x480, 640x479 and 4097x3000 are dropped. The
    // five that remain come out sorted, and 4096x3072 is exactly at both upper limits, so it
    // stays.
    const int sizes[][2] = {{1024, 768}, {800, 600},   {1024, 600},  {800, 600}, {639, 480},
                            {640, 479},  {4097, 3000}, {4096, 3072}, {1024, 700}};
    for (const auto& s : sizes) add_display_mode(list, s[0], s[1]);
    EXPECT_EQ(listed(list), (std::vector<std::pair<int, int>>{
                                {800, 600}, {1024, 600}, {1024, 700}, {1024, 768}, {4096, 3072}}));
    DisplayModeList full;
    // The widths run from 640 to 689. Only the first 40 fit, so the last entry is 679.
    for (int i = 0; i < 50; ++i) add_display_mode(full, 640 + i, 480);
    EXPECT_EQ(full.count, DisplayModeList::kMax);
    EXPECT_EQ(full.width[DisplayModeList::kMax - 1], 640 + DisplayModeList::kMax - 1);
}

TEST(DisplayModes, ScanOffersWhatFitsTheDesktop) {
    plat::null_control::set_desktop(
        {1280, 720, 32},
        {{1920, 1080, 32}, {1280, 720, 32}, {1152, 864, 32}, {1024, 576, 16}, {800, 600, 8}});
    AppState app;
    scan_display_modes(app);
    EXPECT_EQ(app.desktop_width, 1280);
    // 1920x1080 and 1152x864 do not fit; 8-bit modes are not offered; the standard sizes are added.
    EXPECT_EQ(listed(app.modes),
              (std::vector<std::pair<int, int>>{{640, 480}, {800, 600}, {1024, 576}, {1280, 720}}));
    plat::null_control::reset();
}

TEST(DisplayModes, WindowTooLargeForTheWorkAreaShrinksToAListedSize) {
    // With no modes reported, the list holds only 640x480, 800x600 and 1024x768, the last being
    // the desktop itself.
    plat::null_control::set_desktop({1024, 768, 32}, {});
    AppState app;
    scan_display_modes(app);
    app.requested_width = 1024; // with the frame it does not fit the 1024 × 728 work area
    app.requested_height = 768;
    apply_display_mode(app);
    // The walk starts at 1024x768, which still overflows with its frame, and takes 800x600, the
    // next size down.
    EXPECT_EQ(app.width, 800);
    EXPECT_EQ(app.height, 600);
    // Full screen falls back to a window when the screen refuses the size.
    app.full_screen = true;
    // None of the three depths is accepted for 1000x700, so apply_display_mode clears full_screen.
    app.requested_width = 1000;
    app.requested_height = 700;
    apply_display_mode(app);
    EXPECT_FALSE(app.full_screen);
    plat::null_control::reset();
}

TEST(PixelFormats, ScoringFollowsTheRules) {
    plat::PixelFormat hw;
    hw.draw_to_window = hw.support_opengl = hw.double_buffer = hw.rgba = true;
    hw.color_bits = 32, hw.depth_bits = 24;
    plat::PixelFormat soft = hw;
    soft.generic = true;
    plat::PixelFormat z16 = hw;
    z16.depth_bits = 16;
    plat::PixelFormat accum_stencil = hw;
    accum_stencil.accum_bits = 64, accum_stencil.stencil_bits = 16;
    plat::PixelFormat gdi = hw;
    gdi.support_gdi = true;
    plat::PixelFormat shallow = hw;
    shallow.color_bits = 8;

    struct Case {
        const plat::PixelFormat& format;
        int safe_level;
        bool z16;
        int score;
    };
    // Each expected score is written as the sum of its rule terms. z16 without the 16-bit wish
    // earns 50 * 16 = 800. hw with the wish gets no depth bonus at all.
    const Case cases[] = {
        {hw, 0, false, 10000 + 3000 + 300},
        {soft, 0, false, 3000 + 300},
        {soft, 2, false, 3300},
        {hw, 2, false, -1}, // level 2 takes only the software implementation
        {z16, 0, false, 10000 + 800 + 300},
        {z16, 0, true, 10000 + 3000 + 300},
        {hw, 0, true, 10000 + 300},
        {accum_stencil, 0, false, 10000 + 3000 + 300 - 20 - 10},
        {gdi, 0, false, -1},
        {shallow, 0, false, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(score_pixel_format(c.format, c.safe_level, c.z16, 32), c.score);
    plat::PixelFormat sixteen_bit = hw;
    sixteen_bit.color_bits = 24;
    // 24-bit colour on a 32-bit desktop earns 200 instead of 300.
    EXPECT_EQ(score_pixel_format(sixteen_bit, 0, false, 32), 10000 + 3000 + 200);
}

TEST(PixelFormats, ChoiceDescribesTheFormat) {
    // The null backend offers a hardware format (depth 24) and a software one (depth 16).
    EXPECT_EQ(choose_pixel_format(0, false, 32).line,
              "pixel format 1 of 2: color 32, depth 24, stencil 8, ICD");
    // At safe level 2 the hardware format scores -1, so the walk ends on the second, software
    // format.
    EXPECT_EQ(choose_pixel_format(2, false, 32).line,
              "pixel format 2 of 2: color 32, depth 16, stencil 0, SOFTWARE");
}

TEST(PixelFormats, SoftwareRendererIsRecognised) {
    EXPECT_TRUE(is_software_renderer("GDI Generic", ""));
    EXPECT_TRUE(is_software_renderer("llvmpipe (LLVM 15.0.6, 256 bits)", ""));
    EXPECT_TRUE(is_software_renderer("softpipe", ""));
    EXPECT_TRUE(
        is_software_renderer(nullptr, "pixel format 2 of 2: color 32, depth 16, stencil 0, SOFTWARE"));
    // Neither a software renderer name nor the "SOFTWARE" tag is present.
    EXPECT_FALSE(is_software_renderer("Mesa Intel(R) UHD Graphics", "pixel format 1 of 2: ..., ICD"));
}

} // namespace
