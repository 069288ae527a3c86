// Wood, cloth, wallpaper and the things in the rooms.
#include "game/render/texture_painters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Calls motif(cx, cy) at every 16 px, each row of motifs shifted by 8 px from the one above.
template <typename F>
void staggered(int first_x, F motif) {
    // With first_x = 4, row 1 puts motifs at x = 12, 28, 44 and 60, and the rows sit at y = 8, 24,
    // 40 and 56. The % 64 matters only for later starts: first_x = 8 puts row 1's last motif at 64
    // % 64 = 0.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) motif((first_x + 16 * col + 8 * (row % 2)) % 64, 8 + 16 * row);
}

// Each word draws one number for a width of 2..6 px, cut to end - x so that nothing passes end,
// then leaves a 1-px gap. Longer lines draw more numbers and so shift every later draw.
void paint_text_line(Canvas& c, int x, int y, int end) {
    while (x < end) {
        const int word = std::min(2 + random_below(5), end - x);
        fill_shade(c, x, y, word, 1, 0x404040, 0);
        x += word + 1;
    }
}

// [14] the desktop parts: a bevelled grey box, icons, the window and the taskbar.
void raised_box(Canvas& c, int x, int y, int w, int h) {
    fill_shade(c, x, y, w, h, 0xC0C0C0, 0);
    fill_shade(c, x, y, w, 1, 0xFFFFFF, 0);
    fill_shade(c, x, y, 1, h, 0xFFFFFF, 0);
    fill_shade(c, x, y + h - 1, w, 1, 0x404040, 0);
    fill_shade(c, x + w - 1, y, 1, h, 0x404040, 0);
}

void desktop_icons(Canvas& c) {
    // My computer, a folder, the bin; each with its caption under it.
    fill_shade(c, 3, 4, 6, 5, 0xC0C0C0, 0);
    fill_shade(c, 4, 5, 4, 2, 0x008080, 40);
    fill_shade(c, 3, 18, 6, 5, 0xE8D060, 0);
    fill_shade(c, 3, 17, 3, 1, 0xE8D060, 0);
    fill_shade(c, 4, 30, 4, 6, 0xA0A0A0, 0);
    fill_shade(c, 3, 30, 6, 1, 0xE0E0E0, 0);
    for (const int y : {11, 25, 38}) fill_shade(c, 2, y, 8, 1, 0xFFFFFF, 0);
}

void desktop_window(Canvas& c) {
    raised_box(c, 15, 4, 46, 47);
    fill_shade(c, 17, 6, 42, 5, 0x000080, 0);
    for (int x = 19; x < 33; x += 2) put_shade(c, x, 8, 0xFFFFFF, 0);
    fill_shade(c, 54, 7, 3, 3, 0xC0C0C0, 0);
    for (int x = 18; x < 32; x += 5) fill_shade(c, x, 12, 3, 1, 0x404040, 0);
    fill_shade(c, 17, 14, 42, 35, 0xFFFFFF, 0);
    for (int y = 16; y < 47; y += 3)
        if (y != 28) paint_text_line(c, 19, y, 41 + random_below(16));
}

void desktop_taskbar(Canvas& c) {
    fill_shade(c, 0, 56, 64, 8, 0xC0C0C0, 0);
    fill_shade(c, 0, 56, 64, 1, 0xFFFFFF, 0);
    raised_box(c, 1, 58, 13, 5);
    put_shade(c, 3, 59, 0xE03020, 0);
    put_shade(c, 4, 59, 0x30A030, 0);
    put_shade(c, 3, 60, 0x2040E0, 0);
    put_shade(c, 4, 60, 0xE0C020, 0);
    fill_shade(c, 6, 60, 6, 1, 0x000000, 0);
    fill_shade(c, 16, 58, 20, 5, 0xE0E0E0, 0);
    frame_shade(c, 16, 58, 20, 5, 0x404040, 0);
    frame_shade(c, 50, 58, 13, 5, 0x808080, 0);
    fill_shade(c, 53, 60, 7, 1, 0x000000, 0);
}

// [37] the wall carpet in folded coordinates (0-31 from each edge), so it is symmetric both ways.
uint32_t carpet_colour(int fx, int fy) {
    // The tests run from the border inwards and the first match returns, so their order sets the
    // pattern; edges 5 and 6 fall through to the later tests. Example: fx = fy = 10 gives edge 10,
    // centre 42 and corner 4, so ochre; fx = fy = 31 gives centre 0, so cream.
    constexpr uint32_t border = 0x2A2040, gold = 0xD8B060, red = 0x7A1A20, cream = 0xE8D8B8, ochre = 0xC88A40;
    const int edge = std::min(fx, fy);
    if (edge < 3) return border;
    if (edge < 5) return gold;
    if (edge == 7) return cream;
    const int centre = (31 - fx) + (31 - fy);
    if (centre < 3) return cream;
    if (centre < 6) return ochre;
    if (centre < 8) return red;
    if (centre < 14) return (fx + fy) % 4 == 0 ? cream : ochre;
    if (centre < 16) return cream;
    const int corner = (fx - 8) + (fy - 8);
    if (edge >= 8 && corner < 6) return corner == 5 ? cream : ochre;
    const int side = std::abs(fx - 31) + std::abs(fy - 11);
    if (fy >= 8 && side < 4) return side == 3 ? cream : ochre;
    const int top = std::abs(fy - 31) + std::abs(fx - 11);
    if (fx >= 8 && top < 4) return top == 3 ? cream : ochre;
    return red;
}

} // namespace

void paint_wood_grain(Canvas& c) {
    each_pixel(c, [&](int x, int y) {
        const double v = std::sin(std::sin(x * kPi / 32) * 2.2 + y * 0.49087);
        put_shade(c, x, y, 0x96603A, v > 0.6 ? 22 : v < -0.5 ? -18 : 0);
    });
}

void paint_rug(Canvas& c) {
    each_pixel(c, [&](int x, int y) {
        // edge is the distance to the nearest border and d the diamond distance from the centre;
        // the else-if order lets the border beat the bands. Example: (32, 40) gives edge 23 and d
        // 8, and 8 % 10 falls in no band, so the base colour stays.
        const int edge = std::min({x, y, 63 - x, 63 - y});
        const int d = std::abs(x - 32) + std::abs(y - 32);
        uint32_t colour = 0x8C1E22;
        if (edge < 4)
            colour = 0x1C2450;
        else if (edge < 6 || d % 10 < 2)
            colour = 0xD0A040;
        else if (d % 10 < 4)
            colour = 0x101018;
        else if (d < 6)
            colour = 0xE0D0B0;
        put_shade(c, x, y, colour, (random_below(3) - 1) * 6);
    });
}

void paint_blue_checker(Canvas& c) {
    each_pixel(c, [&](int x, int y) {
        uint32_t colour = (x / 8 + y / 8) % 2 ? 0x6A8EC0 : 0x3A5E9A;
        if (x % 16 == 3 || y % 16 == 3) colour = 0xD8D0B0;
        put_shade(c, x, y, colour, random_below(11));
    });
}

void paint_desktop_screen(Canvas& c) {
    for (int y = 0; y < 56; ++y) fill_shade(c, 0, y, 64, 1, 0x008080, y % 2 ? -14 : 0);
    desktop_icons(c);
    desktop_window(c);
    desktop_taskbar(c);
}

void paint_chalkboard(Canvas& c) {
    // Each stroke s runs along the diagonal x + y = s for x = 1..s-1. Because 5 and 11 share no
    // factor, (x·5 + s) % 11 < 8 keeps 8 of every 11 pixels, which leaves the breaks.
    fill_shade(c, 0, 0, 64, 64, 0x1C2422, 0);
    // Wiped chalk: broken strokes across the top-left corner.
    for (int s = 6; s <= 26; s += 4)
        for (int x = 1; x < s; ++x)
            if ((x * 5 + s) % 11 < 8) put_shade(c, x, s - x, 0x1C2422, 18);
}

void paint_beige_wallpaper(Canvas& c) {
    constexpr uint32_t base = 0xD4C49C;
    fill_noise(c, base, 1, 3);
    fill_shade(c, 0, 0, 1, 64, base, -22);
    fill_shade(c, 32, 0, 1, 64, base, -22);
    // Offsets -2 and +1 place four 2×2 squares around each centre and leave its row and column
    // free for the dot. With first_x = 4, x stays in 2..62 and y in 6..57, so plain fill_shade
    // never crosses an edge.
    staggered(4, [&](int cx, int cy) {
        for (const int dx : {-2, 1})
            for (const int dy : {-2, 1}) fill_shade(c, cx + dx, cy + dy, 2, 2, 0xB08462, 0);
        put_shade(c, cx, cy, 0x8A5E3C, 0);
    });
}

void paint_glow(Canvas& c) {
    each_pixel(c, [&](int x, int y) {
        // d is the distance from the centre (15.5, 15.5) as a share of 15.5, capped at 1. Squaring
        // 1 - d fades the light smoothly to 0 at the inscribed circle, so corner (0, 0) is black.
        const double d = std::min(1.0, std::hypot(x - 15.5, y - 15.5) / 15.5);
        const int level = static_cast<int>(255 * (1 - d) * (1 - d));
        put_rgb(c, x, y, level, level, level);
    });
}

void paint_parquet(Canvas& c) {
    // Diagonal squares of two boards each, the boards turning from square to square.
    each_pixel(c, [&](int x, int y) {
        // a and b are the two diagonal coordinates wrapped to 64; the +64 keeps x - y
        // non-negative. Their 16-px bands make the squares, and the middle joint at 8 follows a in
        // light squares and b in dark ones, which turns the boards.
        const int a = (x + y) % 64, b = (x - y + 64) % 64;
        const bool light = (a / 16 + b / 16) % 2;
        const bool joint = a % 16 == 0 || b % 16 == 0 || (light ? a : b) % 16 == 8;
        put_shade(c, x, y, joint ? 0x8A6A42 : light ? 0xC8AC7C : 0xA8885A, 0);
    });
}

void paint_green_boards(Canvas& c) {
    for (int board = 0; board < 8; ++board) {
        fill_shade(c, 8 * board, 0, 8, 64, board % 2 ? 0x6E8A6A : 0x7E9A76, 0);
        const int mark = (board * 21 + 6) % 32;
        for (const int y : {mark, mark + 32}) fill_shade(c, 8 * board + 2, y, 4, 1, 0xC8B068, 0);
    }
}

void paint_pink_wallpaper(Canvas& c) {
    fill_noise(c, 0xE8C8C0, 1, 3);
    staggered(8, [&](int cx, int cy) {
        // Stem pixels at dx = ±2 and ±3 sit |dx| below the centre, and a five-pixel cross goes
        // over them. put_wrapped is needed because first_x = 8 puts some motifs at x = 0, where dx
        // < 0 lies off the left edge.
        for (const int dx : {-3, -2, 2, 3}) put_wrapped(c, cx + dx, cy + std::abs(dx), 0x6E9664, 0);
        for (const auto [dx, dy] :
             std::array<std::array<int, 2>, 5>{{{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}})
            put_wrapped(c, cx + dx, cy + dy, 0xC85A6E, 0);
    });
}

void paint_planks(Canvas& c) {
    each_pixel(c, [&](int x, int y) {
        const double v = std::sin(std::sin(y * kPi / 32) * 2 + x * 0.68722);
        put_shade(c, x, y, 0xA88058, v > 0.7 ? 10 : v < -0.6 ? -10 : 0);
    });
    for (const int x : {0, 32}) fill_shade(c, x, 0, 2, 64, 0x6A4A2A, 0);
}

void paint_wall_carpet(Canvas& c) {
    each_pixel(c, [&](int x, int y) {
        // Folding each axis to its distance from the nearer edge (x = 60 gives 3) mirrors one
        // 32×32 quarter of carpet_colour into all four.
        put_shade(c, x, y, carpet_colour(std::min(x, 63 - x), std::min(y, 63 - y)), 0);
    });
}

void paint_sheer_curtain(Canvas& c) {
    each_pixel(c, [&](int x, int y) {
        // Alpha runs 52..104 with a 32-px period; x = 0 gives 78 and x = 8 gives 104, as the test
        // pins.
        put_rgba(c, x, y, 246, 246, 242, static_cast<int>(78 + 26 * std::sin(x * kPi / 16)));
    });
}

void paint_lattice(Canvas& c) {
    each_pixel(c, [&](int x, int y) {
        const int a = (x + y) % 16, b = (x - y + 64) % 16;
        const bool line_a = a < 2, line_b = b < 2;
        if (line_a && line_b)
            put_shade(c, x, y, 0xD0B060, 0);
        else if (line_a || line_b)
            put_shade(c, x, y, 0x3A2416, 0);
        else
            put_shade(c, x, y, 0x5A3A26, ((x + y) / 16 + (x - y + 64) / 16) % 2 ? 8 : -8);
    });
}

void paint_clock_face(Canvas& c) {
    each_pixel(c, [&](int x, int y) {
        const double r = std::hypot(x - 31.5, y - 31.5);
        put_shade(c, x, y, r <= 29 ? 0xF4F0E4 : r <= 31 ? 0xC8A040 : 0x6A3A1C, 0);
    });
    for (int hour = 0; hour < 12; ++hour) {
        const int size = hour % 3 == 0 ? 3 : 2;
        const double angle = hour * kPi / 6;
        // Marks lie 25 px out, running clockwise from the top because y grows downwards. Hours 0,
        // 3, 6 and 9 get 3×3 marks and the rest 2×2, moved back by (size - 1) / 2 to centre them.
        // Hour 0: (31.5, 6.5) rounds to a 3×3 mark at (31, 6).
        const double mx = 31.5 + 25 * std::sin(angle), my = 31.5 - 25 * std::cos(angle);
        fill_shade(c, static_cast<int>(std::lround(mx - (size - 1) / 2.0)),
                   static_cast<int>(std::lround(my - (size - 1) / 2.0)), size, size, 0x202020, 0);
    }
}

void paint_book_spines(Canvas& c) {
    constexpr std::array<uint32_t, 7> colours{0x8A2020, 0x204A8A, 0x2A6A2A, 0xB08A30,
                                              0x5A2A6A, 0x303030, 0xA05A20};
    for (int x = 0; x < c.width;) {
        // Each book draws three numbers in turn: a width of 3..6, a colour, then a gap of 0..13
        // above it. The draw count therefore depends on the widths.
        const int width = 3 + random_below(4);
        const uint32_t colour = colours[static_cast<size_t>(random_below(7))];
        const int top = random_below(14);
        fill_shade(c, x, 0, width, top, 0x281E18, 0);
        fill_shade(c, x, top, width, c.height - top, colour, 0);
        fill_shade(c, x, top + 4, width, 1, colour, 60);
        fill_shade(c, x, top, 1, c.height - top, colour, -30);
        x += width;
    }
}
