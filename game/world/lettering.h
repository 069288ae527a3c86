// Lettering in the world sized by its capitals: signs and boards say how tall their letters are, and
// that is the ink of a capital, not the font's whole line box.
#pragma once

#include <cstdint>
#include <string_view>

struct Font;

enum class Align { Start, Centre, End };

// The metres per font pixel that make a capital `ink_height` tall.
float lettering_scale(const Font& font, float ink_height);
// Width in metres of the text at that size.
float lettering_width(const Font& font, std::string_view text, float ink_height);
// Upright text along the horizontal direction (dx, dz) with the capitals' ink from `bottom` up to
// bottom + ink_height; (x, z) is where the text starts, its middle or its end, as aligned.
void draw_lettering(const Font& font, std::string_view text, float x, float bottom, float z, float dx,
                    float dz, float ink_height, uint32_t colour, Align align);
