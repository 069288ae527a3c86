// The GIF89a encoder of the computer's picture programs: median-cut colour reduction over a 15-bit
// histogram, optional Floyd-Steinberg dithering, and LZW with the code width growing up to 12 bits
// and a clear code when the table is full. Pixels are 0x00BBGGRR (red in the lowest byte), rows
// from the top.
#pragma once

#include <cstdint>
#include <vector>

namespace gif {

// At most `colours` (2..256) entries, 0x00BBGGRR; fewer when the picture has fewer distinct cells.
std::vector<uint32_t> median_cut(const uint32_t* pixels, int width, int height, int colours);

// Palette indexes of every pixel, nearest by 3*dR^2 + 4*dG^2 + 2*dB^2 (the first entry on ties).
std::vector<uint8_t> map_pixels(const uint32_t* pixels, int width, int height,
                                const std::vector<uint32_t>& palette, bool dither);

// The LZW data of GIF's image block (without the minimum-code-size byte and the sub-blocks), codes
// packed least significant bit first.
std::vector<uint8_t> lzw(const std::vector<uint8_t>& indexes, int min_code_size);

// Appends a whole GIF89a file; nothing for an empty picture.
void encode(std::vector<uint8_t>& out, const uint32_t* pixels, int width, int height, int colours,
            bool dither);

} // namespace gif
