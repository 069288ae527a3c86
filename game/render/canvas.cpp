/*
 * Draws into a reusable RGBA canvas that allocates its largest size once and only changes its
 * logical width and height. Colours are 0xRRGGBB values; shading adds one delta to all three
 * channels and clamps each to 0..255. Every write and read outside the canvas is ignored or yields
 * transparent black.
 */
#include "game/render/canvas.h"

#include "game/render/random.h"

#include <algorithm>

namespace {

uint8_t channel(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

int red(uint32_t colour) {
    return static_cast<int>(colour >> 16 & 0xFF);
}
int green(uint32_t colour) {
    return static_cast<int>(colour >> 8 & 0xFF);
}
int blue(uint32_t colour) {
    return static_cast<int>(colour & 0xFF);
}

} // namespace

void canvas_begin(Canvas& c, int width, int height) {
    if (c.pixels.empty()) c.pixels.resize(static_cast<size_t>(kCanvasMaxPixels) * 4);
    // Dividing the maximum by height avoids overflow when comparing the area. A size that is not
    // positive or is too large becomes 0 x 0, and then nothing is drawn.
    const bool fits = width > 0 && height > 0 && width <= kCanvasMaxPixels / height;
    c.width = fits ? width : 0;
    c.height = fits ? height : 0;
    // Only the bytes of the new size are cleared.
    std::fill_n(c.pixels.begin(), canvas_bytes(c), 0);
}

void put_rgba(Canvas& c, int x, int y, int r, int g, int b, int a) {
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
    uint8_t* p = &c.pixels[(static_cast<size_t>(y) * c.width + x) * 4];
    p[0] = channel(r);
    p[1] = channel(g);
    p[2] = channel(b);
    p[3] = channel(a);
}

void put_rgb(Canvas& c, int x, int y, int r, int g, int b) {
    put_rgba(c, x, y, r, g, b, 255);
}

// Example: 0xF0F0F0 with delta 32 gives 272 in each channel, clamped to 255.
void put_shade(Canvas& c, int x, int y, uint32_t colour, int delta) {
    put_rgb(c, x, y, red(colour) + delta, green(colour) + delta, blue(colour) + delta);
}

void fill_shade(Canvas& c, int x, int y, int w, int h, uint32_t colour, int delta) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) put_shade(c, i, j, colour, delta);
}

void fill_noise(Canvas& c, uint32_t colour, int amplitude, int step) {
    // Deltas run from -amplitude to amplitude, times step: amplitude 2 with step 3 gives -6 to 6
    // in steps of 3.
    const uint32_t span = 2 * static_cast<uint32_t>(std::max(amplitude, 0)) + 1;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // With no amplitude, next_random is not called, so the random sequence does not
            // advance.
            const int delta = amplitude > 0 ? (static_cast<int>(next_random() % span) - amplitude) * step : 0;
            put_shade(c, x, y, colour, delta);
        }
}

Rgba canvas_pixel(const Canvas& c, int x, int y) {
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return {0, 0, 0, 0};
    const uint8_t* p = &c.pixels[(static_cast<size_t>(y) * c.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

size_t canvas_bytes(const Canvas& c) {
    return static_cast<size_t>(c.width) * c.height * 4;
}
