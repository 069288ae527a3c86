/*
 * Sizes world text by its capitals: lettering_scale turns a wanted capital height into metres per
 * font pixel, and the width and drawing functions use that scale.
 */
#include "game/world/lettering.h"

#include "game/render/text.h"

float lettering_scale(const Font& font, float ink_height) {
    const int ink = font.ink_bottom - font.ink_top; // ink_bottom is the row after the last
    // For example, ink rows 3 to 13 give 10 pixels, and a 0.2 m capital gives 0.02 m per pixel.
    // Without an ink span the line height is used, and with neither the scale is 0.
    const int pixels = ink > 0 ? ink : font.line_height;
    return pixels > 0 ? ink_height / static_cast<float>(pixels) : 0;
}

float lettering_width(const Font& font, std::string_view text, float ink_height) {
    return static_cast<float>(text_width(font, text)) * lettering_scale(font, ink_height);
}

void draw_lettering(const Font& font, std::string_view text, float x, float bottom, float z, float dx,
                    float dz, float ink_height, uint32_t colour, Align align) {
    const float scale = lettering_scale(font, ink_height);
    // A scale of 0 draws nothing.
    if (scale <= 0) return;
    const float width = static_cast<float>(text_width(font, text)) * scale;
    // The start is pulled back along (dx, dz) by half the width for centred text, or the whole
    // width for end-aligned text.
    const float back = align == Align::Centre ? width / 2 : align == Align::End ? width : 0;
    // draw_text_3d hangs the line box from y + ascent; the capitals' ink ends ink_bottom rows down.
    const float y = bottom + static_cast<float>(font.ink_bottom - font.ascent) * scale;
    draw_text_3d(font, text, x - dx * back, y, z - dz * back, dx, dz,
                 static_cast<float>(font.line_height) * scale, colour);
}
