// The baseline JPEG (JFIF) encoder of the computer's picture programs: three components without
// subsampling, the standard quantisation tables scaled by quality, the standard Huffman tables, the
// direct DCT (separated into rows and columns), no restart intervals. Pixels are 0x00BBGGRR (red in
// the lowest byte), rows from the top.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace jpeg {

// The quantisation table for a quality (clamped as the scale rule says), in natural row order.
std::array<uint8_t, 64> quant_table(int quality, bool chroma);

// Appends a whole JPEG file; nothing for an empty picture.
void encode(std::vector<uint8_t>& out, const uint32_t* pixels, int width, int height, int quality);

} // namespace jpeg
