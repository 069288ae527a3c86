// Operations on rendered glyphs that do not need the font engine.
#pragma once

#include "platform/platform.h"

namespace plat::text {

// Repeats every ink pixel `pixels` times to the right; the glyph grows by that much, its advance
// stays.
void thicken(GlyphBitmap& glyph, int pixels);
// The system's bold simulation: thickened by one pixel, and the advance grows by one too.
void embolden(GlyphBitmap& glyph);

// Stores `colour` under the glyph's ink, its pen at (pen_x, baseline_y); pixels outside the buffer
// are skipped.
void blit_glyph(const GlyphBitmap& glyph, int pen_x, int baseline_y, uint32_t colour,
                const PixelBuffer& target);

} // namespace plat::text
