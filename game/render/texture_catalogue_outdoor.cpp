// Outdoors: road, ground, plants, bricks, the night sky and the weather.
#include "game/render/texture_painters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Cycle counts are periods per 64 px, so whole numbers tile the 64×64 canvas: wave(2, 1, …)
// repeats every 32 px across and every 64 down.
double wave(double cycles_x, double cycles_y, int x, int y, double phase = 0) {
    return std::sin(2 * kPi * (cycles_x * x + cycles_y * y) / 64 + phase);
}

// [9] One blade of the plant: a tapering curve from the bottom centre, its middle line lighter.
void foliage_blade(Canvas& c, uint32_t colour, double angle, double length, double bend) {
    constexpr double step = 0.4;
    // Starts at the middle of the bottom-centre pixel and walks 0.4 px per step; heading 0 points
    // straight up, since dy = -cos.
    double x = 31.5, y = 63.5;
    for (double s = 0; s < length; s += step) {
        const double t = s / length;
        const double heading = angle + bend * t * t;
        const double dx = std::sin(heading), dy = -std::cos(heading);
        // The half-width is about 1.45 px at the base and 0.5 at the tip, where min(1, 1.15) gives
        // sin π = 0.
        const double half = 0.5 + 2.1 * std::sin(kPi * std::min(1.0, 0.15 + t)) * (1 - 0.4 * t);
        for (double o = -half; o <= half; o += 0.4) {
            const bool rim = std::abs(o) > half - 0.6;
            // Offsets o step across the blade at right angles to the heading; the outer 0.6 px on
            // each side is the darker rim.
            const int px = static_cast<int>(std::floor(x - dy * o)),
                      py = static_cast<int>(std::floor(y + dx * o));
            put_shade(c, px, py, colour, rim ? -14 : 0);
        }
        if (t < 0.92)
            put_shade(c, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), colour, 30);
        x += dx * step;
        y += dy * step;
    }
}

// [18] One block of flats on the bottom edge, wrapping around the sides, with lit windows.
void skyline_block(Canvas& c, int left) {
    const int width = 8 + random_below(5);
    const int top = 64 - (18 + random_below(34));
    for (int y = top; y < 64; ++y)
        for (int i = 0; i < width; ++i) put_wrapped(c, left + i, y, 0x12161E, 0);
    // Windows sit every 3 rows and every other column inside the outline. Each one is lit on a
    // single draw, with odds of 1 in 3.
    for (int y = top + 2; y < 63; y += 3)
        for (int i = 1; i < width - 1; i += 2)
            if (random_below(3) == 0) put_wrapped(c, left + i, y, 0xE6C86E, 0);
}

} // namespace

void paint_foliage(Canvas& c) {
    constexpr std::array<uint32_t, 3> greens{0x2E7A2A, 0x3C9634, 0x245E22};
    each_pixel(c, [&](int x, int y) { put_rgba(c, x, y, 0x2E, 0x7A, 0x2A, 0); });
    for (int blade = 0; blade < 26; ++blade) {
        const uint32_t colour = greens[static_cast<size_t>(random_below(3))];
        const double length = 30 + random_below(27);
        // Long blades stand more upright, so that every blade stays on the picture.
        const double lean = 0.85 * std::asin(std::min(1.0, 30 / length));
        const double angle = (random_unit() * 2 - 1) * lean;
        const double bend = angle * (0.3 + random_unit() * 0.4); // leaning blades droop
        foliage_blade(c, colour, angle, length, bend);
    }
}

void paint_road(Canvas& c) {
    constexpr uint32_t paint = 0xCFCFC4;
    fill_noise(c, 0x3C3E44, 1, 6);
    fill_shade(c, 29, 0, 6, 30, paint, 0);
    fill_shade(c, 2, 0, 2, 64, paint, 0);
    fill_shade(c, 60, 0, 2, 64, paint, 0);
}

void paint_dark_ground(Canvas& c) {
    fill_noise(c, 0x46523E, 2, 6);
}

void paint_bricks(Canvas& c) {
    constexpr std::array<uint32_t, 3> colours{0xA8743E, 0x9A6834, 0xB27E46};
    each_pixel(c, [&](int x, int y) {
        const int column = x / 8;
        // Bricks lie in 8-px columns, 32 px long, and odd columns are shifted by 16 so the joints
        // stagger. Example: x = 9, y = 20 gives column 1, along 36, and colour (1 + 1) % 3 = 2.
        const int along = (y + 16 * (column % 2)) % 64;
        const uint32_t colour = colours[static_cast<size_t>((column + along / 32) % 3)];
        const bool joint = x % 8 == 0 || along % 32 == 0;
        put_shade(c, x, y, colour, joint ? -40 : 5 * random_below(3));
    });
}

void paint_night_skyline(Canvas& c) {
    for (int y = 0; y < 64; ++y) fill_shade(c, 0, y, 64, 1, 0x1E2638, y / 6);
    // Blocks start every 11 px plus 0..3 and are 8..12 wide, so neighbours can overlap or leave
    // gaps. The last block can start at 58 and wraps past the right edge.
    for (int block = 0; block < 6; ++block) skyline_block(c, 11 * block + random_below(4));
}

void paint_streaks(Canvas& c) {
    // Long, gently curving, nearly upright streaks, broken up along their length.
    each_pixel(c, [&](int x, int y) {
        const double across = std::sin(2 * kPi * (4 * x + y) / 64 + 0.8 * wave(0, 1, x, y));
        const double v = 0.65 * across + 0.35 * wave(1, 1, x, y, 0.7);
        put_rgba(c, x, y, 70, 82, 100, v > 0.55 ? 200 : v > 0.35 ? 90 : 0);
    });
}

void paint_snow(Canvas& c) {
    each_pixel(c, [&](int x, int y) {
        const double drift =
            0.5 + 0.25 * wave(2, 1, x, y) + 0.15 * wave(-1, 3, x, y, 1) + 0.1 * wave(5, 4, x, y);
        // One draw per pixel jitters the drift, which is then clamped to 0..1; below 0.4 the alpha
        // drops to 110.
        const double s = std::clamp(drift + 0.15 * random_unit() - 0.075, 0.0, 1.0);
        put_rgba(c, x, y, 232 + static_cast<int>(14 * s), 238 + static_cast<int>(8 * s), 248,
                 s < 0.4 ? 110 : 170);
    });
}

void paint_footprints(Canvas& c) {
    // Two shoe prints, a left and a right one: the sole and the heel, with soft edges.
    const auto coverage = [](double dx, double dy) {
        // Each print is a sole ellipse of 9 by 15 px centred 3 px above the print's point, plus a
        // heel ellipse of 7.2 by 7.6 px centred 7 px below it. edge < 1 means inside one of them.
        const double sole = std::hypot(dx / 4.5, (dy + 3) / 7.5);
        const double heel = std::hypot(dx / 3.6, (dy - 7) / 3.8);
        const double edge = std::min(sole, heel);
        return std::clamp((1.0 - edge) * 4.0, 0.0, 1.0);
    };
    each_pixel(c, [&](int x, int y) {
        const double a = std::max(coverage(x - 10.5, y - 13), coverage(x - 21.5, y - 45));
        put_rgba(c, x, y, 96, 104, 120, static_cast<int>(230 * a));
    });
}

void paint_small_bricks(Canvas& c) {
    constexpr std::array<uint32_t, 3> browns{0x863A26, 0xA85A3A, 0x9C4630};
    // The 16 colours are drawn before any pixel: 8 rows of 4 px, with 2 bricks of 16 px each, fill
    // the 32×32 picture.
    std::array<uint32_t, 16> bricks{};
    for (uint32_t& brick : bricks) brick = browns[static_cast<size_t>(random_below(3))];
    each_pixel(c, [&](int x, int y) {
        const int row = y / 4, along = (x + 8 * (row % 2)) % 32;
        // One noise draw per pixel, mortar included, so the pixel pass always takes 1024 draws on
        // the 32×32 canvas.
        const int noise = random_below(9) - 4;
        if (y % 4 == 3 || along % 16 == 15)
            put_shade(c, x, y, 0x8E887C, noise / 2);
        else
            put_shade(c, x, y, bricks[static_cast<size_t>(row * 2 + along / 16)], noise);
    });
}
