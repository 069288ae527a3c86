/*
 * Builds a mipmap chain on the processor. mip_chain repeatedly calls half_level on the level it
 * just made, and half_level fills each destination texel with average_block over the 2 x 2 source
 * block beneath it. The returned chain starts one level below the input, so level 0 itself is not
 * included. flipped_image produces a bottom-up level 0 from a top-down canvas.
 */
#include "game/render/mipmap.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Texels are 4 bytes each, packed row by row with no padding.
const uint8_t* texel(const RgbaImage& img, int x, int y) {
    return &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
}

// Four texels with weights alpha + 1; at a dimension of 1 the missing neighbour repeats its partner.
void average_block(const RgbaImage& src, int x, int y, MipAlpha mode, uint8_t* out) {
    // Clamping to the last column or row makes a 1-texel-wide or 1-texel-tall source reuse the
    // same texel twice.
    const int x1 = std::min(x + 1, src.width - 1), y1 = std::min(y + 1, src.height - 1);
    const std::array<const uint8_t*, 4> block{texel(src, x, y), texel(src, x1, y), texel(src, x, y1),
                                              texel(src, x1, y1)};
    int weights = 0, largest = 0;
    std::array<int, 3> sums{};
    for (const uint8_t* t : block) {
        // The +1 keeps the total weight above zero. A fully transparent block therefore gets the
        // plain mean colour, for example 10, 20, 30, 40 averaging to 25.
        const int w = t[3] + 1;
        weights += w;
        largest = std::max(largest, w);
        for (int ch = 0; ch < 3; ++ch) sums[static_cast<size_t>(ch)] += w * t[ch];
    }
    // One red texel with alpha 255 among three blue texels with alpha 0: the weights are 256 + 1 +
    // 1 + 1 = 259, red is 65280 / 259 = 252 and blue is 765 / 259 = 2.
    for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<uint8_t>(sums[static_cast<size_t>(ch)] / weights);
    constexpr int n = 4;
    const int alpha =
        mode == MipAlpha::Foliage ? std::min({(3 * weights / n - 3) / 2, largest - 1, 255}) : weights / n - 1;
    out[3] = static_cast<uint8_t>(alpha);
}

} // namespace

RgbaImage flipped_image(const Canvas& c) {
    RgbaImage img{c.width, c.height, std::vector<uint8_t>(canvas_bytes(c))};
    const size_t row = static_cast<size_t>(c.width) * 4;
    for (int y = 0; y < c.height; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(c.height - 1 - y) * row], &c.pixels[y * row], row);
    return img;
}

RgbaImage half_level(const RgbaImage& src, MipAlpha alpha) {
    RgbaImage dst{std::max(1, src.width / 2), std::max(1, src.height / 2), {}};
    dst.rgba.resize(static_cast<size_t>(dst.width) * dst.height * 4);
    for (int y = 0; y < dst.height; ++y)
        for (int x = 0; x < dst.width; ++x)
            average_block(src, 2 * x, 2 * y, alpha, &dst.rgba[(static_cast<size_t>(y) * dst.width + x) * 4]);
    return dst;
}

std::vector<RgbaImage> mip_chain(const RgbaImage& level0, MipAlpha alpha) {
    std::vector<RgbaImage> levels;
    const RgbaImage* above = &level0;
    // The loop stops at 1 x 1. `above` is re-pointed to the new back after every push_back, so a
    // reallocation never leaves it dangling.
    while (above->width > 1 || above->height > 1) {
        levels.push_back(half_level(*above, alpha));
        above = &levels.back();
    }
    return levels;
}
