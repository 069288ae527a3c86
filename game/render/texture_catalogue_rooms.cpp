// Walls, floors, ceilings, tiles and panels.
#include "game/render/texture_painters.h"

void paint_floor_tiles(Canvas& c) {
    constexpr uint32_t grout = 0x6E695F;
    each_pixel(c, [&](int x, int y) {
        // One draw per pixel, grout included. Values divisible by 7 add a speck of ±18, with the
        // sign taken from the parity of r / 7.
        const uint32_t r = next_random();
        const int speck = r % 7 == 0 ? (r / 7 % 2 ? 18 : -18) : 0;
        // In each 32-px tile the first row and column are grout and the second are grout lightened
        // by 16, as pinned at (33, 1). The tiles alternate colour in a checkerboard.
        const int lx = x % 32, ly = y % 32;
        if (lx == 0 || ly == 0)
            put_shade(c, x, y, grout, 0);
        else if (lx == 1 || ly == 1)
            put_shade(c, x, y, grout, 16);
        else
            put_shade(c, x, y, (x / 32 + y / 32) % 2 ? 0x9C9C96 : 0xC8C0AA, speck);
    });
}

void paint_smooth_panel(Canvas& c) {
    constexpr uint32_t base = 0xB0BAC0;
    fill_noise(c, base, 1, 3);
    // The top row is drawn last, so it wins over the dark left column at (0, 0).
    fill_shade(c, 0, 0, 1, 64, base, -40);
    fill_shade(c, 1, 0, 1, 64, base, 14);
    fill_shade(c, 0, 63, 64, 1, base, -30);
    fill_shade(c, 0, 0, 64, 1, base, 10);
}

void paint_ceiling_plate(Canvas& c) {
    constexpr uint32_t base = 0xD8D6CC, seam = 0x908E86;
    fill_noise(c, base, 1, 3);
    for (int i = 0; i < 90; ++i) {
        // One draw per pit: r % 64 gives x and r / 64 % 64 gives y.
        const uint32_t r = next_random();
        put_shade(c, static_cast<int>(r % 64), static_cast<int>(r / 64 % 64), base, -35);
    }
    fill_shade(c, 0, 32, 64, 1, seam, 20);
    fill_shade(c, 32, 0, 1, 64, seam, 20);
    // The edge seams at row 0 and column 0 are plain and go on last, so they cover the lighter
    // middle seams where they cross at (32, 0) and (0, 32).
    fill_shade(c, 0, 0, 64, 1, seam, 0);
    fill_shade(c, 0, 0, 1, 64, seam, 0);
}

void paint_white_tiles(Canvas& c) {
    constexpr uint32_t joint = 0xE0DCC8;
    fill_shade(c, 0, 0, 32, 32, 0xFFFAE6, 0);
    for (int k = 8; k < 32; k += 8) {
        fill_shade(c, k, 0, 1, 32, joint, 0);
        fill_shade(c, 0, k, 32, 1, joint, 0);
    }
    frame_shade(c, 0, 0, 32, 32, 0x9A9A96, 0);
}

void paint_concrete(Canvas& c) {
    for (int y = 0; y < c.height; ++y) {
        // One draw per row picks a band of -6, 0 or +6. Then one draw per pixel adds an 8-point
        // fleck with odds of 1 in 9.
        const int row = 6 * random_below(3) - 6;
        for (int x = 0; x < c.width; ++x) put_shade(c, x, y, 0xA8AAB2, row + (random_below(9) == 0 ? 8 : 0));
    }
}

void paint_glass(Canvas& c) {
    each_pixel(c, [&](int x, int y) { put_rgba(c, x, y, 178, 204, 218, 30); });
}

void paint_blue_band(Canvas& c) {
    for (int y = 0; y < c.height; ++y) {
        // Rows 0–1 and 14–15 are darker and rows 7–8 lighter.
        const int delta = y < 2 || y > 13 ? -40 : y == 7 || y == 8 ? 22 : 0;
        fill_shade(c, 0, y, c.width, 1, 0x2848A8, delta);
    }
}

void paint_white_plaster(Canvas& c) {
    fill_noise(c, 0xEEEEEE, 1, 8);
}

void paint_light_panel(Canvas& c) {
    fill_noise(c, 0xECE8DC, 1, 2);
    frame_shade(c, 0, 0, 64, 64, 0xB0ACA0, 0);
    // Pads of 8×6 px sit just inside the outline at each corner, reaching x 62 and y 62.
    for (const int x : {1, 55})
        for (const int y : {1, 57}) fill_shade(c, x, y, 8, 6, 0xE0D8A8, 0);
}

void paint_black_panel(Canvas& c) {
    fill_shade(c, 0, 0, 32, 32, 0x101012, 0);
    fill_shade(c, 0, 15, 32, 1, 0x060608, 0);
    fill_shade(c, 31, 0, 1, 32, 0x2C2C30, 0);
    fill_shade(c, 0, 31, 32, 1, 0x2C2C30, 0);
}

void paint_flecked_grey(Canvas& c) {
    each_pixel(c, [&](int x, int y) {
        const uint32_t r = next_random();
        // r % 6 == 0 makes a dark fleck; otherwise r / 6 % 3 lifts the pixel by 0, 8 or 16.
        put_shade(c, x, y, 0xD8D8D8, r % 6 == 0 ? -40 : static_cast<int>(r / 6 % 3) * 8);
    });
}

void paint_pale_cloth(Canvas& c) {
    each_pixel(
        c, [&](int x, int y) { put_shade(c, x, y, 0xE8E8E8, (x + y) % 2 == 0 ? 16 : random_below(9) - 10); });
}

void paint_double_window(Canvas& c) {
    constexpr uint32_t frame = 0x707880, bar = 0x9098A0;
    fill_noise(c, 0xC8D6DE, 1, 4);
    fill_shade(c, 0, 0, 64, 4, frame, 0);
    fill_shade(c, 0, 60, 64, 4, frame, 0);
    fill_shade(c, 0, 0, 4, 64, frame, 0);
    fill_shade(c, 60, 0, 4, 64, frame, 0);
    fill_shade(c, 31, 0, 2, 64, frame, 0);
    fill_shade(c, 6, 30, 22, 3, bar, 0);
    fill_shade(c, 35, 30, 22, 3, bar, 0);
}

void paint_grey_gradient(Canvas& c) {
    // Lightens by 2 per row, from 0 at the top to 62 at row 31.
    for (int y = 0; y < c.height; ++y) fill_shade(c, 0, y, c.width, 1, 0x6A7A8E, 2 * y);
}

void paint_stripes(Canvas& c) {
    fill_shade(c, 0, 0, 13, 32, 0xB8BCC4, 0);
    fill_shade(c, 13, 0, 1, 32, 0xC02828, 0);
    fill_shade(c, 14, 0, 4, 32, 0x1E4AA0, 0);
    fill_shade(c, 18, 0, 14, 32, 0xF2F2F0, 0);
}

void paint_bath_tiles(Canvas& c) {
    constexpr uint32_t joint = 0xB0B0A8;
    fill_noise(c, 0xF0F0EA, 1, 3);
    for (const int k : {0, 16}) {
        fill_shade(c, k, 0, 1, 32, joint, 0);
        fill_shade(c, 0, k, 32, 1, joint, 0);
    }
}

void paint_window_panes(Canvas& c) {
    fill_shade(c, 0, 0, 32, 16, 0x6A9AC8, 0);
    fill_shade(c, 0, 16, 32, 16, 0x7AAAD4, 0);
    for (const int k : {0, 16}) {
        fill_shade(c, k, 0, 1, 32, 0xD8E0E8, 0);
        fill_shade(c, 0, k, 32, 1, 0xD8E0E8, 0);
    }
}

void paint_red_checker(Canvas& c) {
    each_pixel(c, [&](int x, int y) {
        const int cx = x / 8, cy = y / 8;
        // cx & cy & 1 is 1 only when both cell coordinates are odd. cx + cy is then even, so these
        // are always first-colour cells, darkened by 20: pixel (9, 9) gives 0xAC1C1C.
        put_shade(c, x, y, (cx + cy) % 2 ? 0xF0ECE0 : 0xC03030, cx & cy & 1 ? -20 : 0);
    });
}

void paint_socket_plate(Canvas& c) {
    fill_noise(c, 0x9A9C98, 1, 4);
    fill_shade(c, 8, 7, 16, 16, 0x283038, 0);
    fill_shade(c, 8, 7, 16, 1, 0xB0B0A8, 0);
    fill_shade(c, 9, 15, 14, 1, 0x707470, 0);
    fill_shade(c, 8, 8, 1, 15, 0x7A7C78, 0);
    fill_shade(c, 23, 8, 1, 15, 0x7A7C78, 0);
    fill_shade(c, 8, 22, 16, 1, 0x7A7C78, 0);
}

void paint_light_wall(Canvas& c) {
    fill_noise(c, 0xF0EEE6, 1, 2);
}

void paint_scan_lines(Canvas& c) {
    fill_shade(c, 0, 0, 4, 2, 0xCACACA, 0);
    fill_shade(c, 0, 2, 4, 2, 0xFFFFFF, 0);
}
