/*
 * Widens glyph bitmaps in place and copies their ink into a 32-bit pixel buffer, clipped to the
 * buffer's bounds. embolden is thicken by one pixel plus one more pixel of advance.
 */
#include "platform/text/glyph_bitmap.h"

#include <algorithm>

namespace plat::text {

void thicken(GlyphBitmap& glyph, int pixels) {
    // Empty glyphs and non-positive counts are left as they are, so embolden on a blank glyph
    // still grows its advance.
    if (glyph.width <= 0 || glyph.height <= 0 || pixels <= 0) return;
    const int width = glyph.width + pixels;
    std::vector<uint8_t> wider(static_cast<size_t>(width) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y) {
        const uint8_t* in = &glyph.coverage[static_cast<size_t>(y) * glyph.width];
        uint8_t* out = &wider[static_cast<size_t>(y) * width];
        for (int x = 0; x < glyph.width; ++x)
            if (in[x]) std::fill(out + x, out + x + pixels + 1, in[x]);
    }
    glyph.width = width;
    glyph.coverage = std::move(wider);
}

void embolden(GlyphBitmap& glyph) {
    thicken(glyph, 1);
    ++glyph.advance;
}

void blit_glyph(const GlyphBitmap& glyph, int pen_x, int baseline_y, uint32_t colour,
                const PixelBuffer& target) {
    if (!target.pixels) return;
    // 64-bit so that positions far outside the buffer cannot wrap around into it.
    const int64_t left = static_cast<int64_t>(pen_x) + glyph.offset_x;
    const int64_t top = static_cast<int64_t>(baseline_y) + glyph.offset_y;
    // x0..x1 are the glyph columns that land inside the buffer. When the glyph lies wholly
    // outside, x1 <= x0 and nothing is drawn.
    const int64_t x0 = std::max<int64_t>(0, -left), x1 = std::min<int64_t>(glyph.width, target.width - left);
    const int64_t y0 = std::max<int64_t>(0, -top), y1 = std::min<int64_t>(glyph.height, target.height - top);
    for (int64_t y = y0; y < y1; ++y) {
        const uint8_t* ink = &glyph.coverage[static_cast<size_t>(y * glyph.width)];
        uint32_t* row = target.pixels + (top + y) * target.width;
        for (int64_t x = x0; x < x1; ++x)
            if (ink[x]) row[left + x] = colour;
    }
}

} // namespace plat::text
