// The painting canvas: one RGBA picture at a time (row 0 at the top), at most 16,384 pixels.
// Every operation clamps each channel to 0-255 and ignores pixels outside the picture.
#pragma once

#include "game/render/gl_state.h"

#include <cstdint>
#include <vector>

inline constexpr int kCanvasMaxPixels = 16384;

struct Canvas {
    std::vector<uint8_t> pixels; // allocated on first use and kept
    int width = 0, height = 0;
};

// Starts a new, fully transparent picture; a size over the limit leaves an empty canvas.
void canvas_begin(Canvas& c, int width, int height);
void put_rgb(Canvas& c, int x, int y, int r, int g, int b);
void put_rgba(Canvas& c, int x, int y, int r, int g, int b, int a);
// An opaque pixel of the colour 0xRRGGBB with delta added to each channel.
void put_shade(Canvas& c, int x, int y, uint32_t colour, int delta);
void fill_shade(Canvas& c, int x, int y, int w, int h, uint32_t colour, int delta);
// Every pixel gets the colour shaded by ((random mod (2a + 1)) - a) * step; no draws when a is 0.
void fill_noise(Canvas& c, uint32_t colour, int amplitude, int step);

Rgba canvas_pixel(const Canvas& c, int x, int y);
size_t canvas_bytes(const Canvas& c);
