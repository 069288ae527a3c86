// The mipmap chain, built on the processor: each level halves the one above with alpha-weighted
// averages, so transparent texels barely tint their neighbours and cut-out edges stay bright.
#pragma once

#include "game/render/canvas.h"

#include <cstdint>
#include <vector>

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

enum class MipAlpha {
    Mean,    // the mean alpha of the block
    Foliage, // about 1.5 times the mean, so cut-out leaves do not dissolve in the distance
};

// The canvas upside down (its row 0 last), so that the top of the picture lands at t = 1.
RgbaImage flipped_image(const Canvas& c);
// The next level: each dimension halved (1 stays 1), each texel from the 2 x 2 block above it.
RgbaImage half_level(const RgbaImage& src, MipAlpha alpha);
// Every level below `level0`, down to 1 x 1.
std::vector<RgbaImage> mip_chain(const RgbaImage& level0, MipAlpha alpha);
