// The picture decoders' shared pieces; each format's decoder lives in its own file.
#pragma once

#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace plat::pictures {

// Each fills `out` (given empty) and returns true only for a whole picture; on false `out` may hold
// anything and the caller throws it away.
bool decode_gif(std::string_view bytes, Picture& out, const PictureLimits& limits);
bool decode_jpeg(std::string_view bytes, Picture& out, const PictureLimits& limits);
bool decode_bmp(std::string_view bytes, Picture& out, const PictureLimits& limits);
// The header's size only; BMP's height is the number of rows.
bool gif_size(std::string_view bytes, int64_t& width, int64_t& height);
bool jpeg_size(std::string_view bytes, int64_t& width, int64_t& height);
bool bmp_size(std::string_view bytes, int64_t& width, int64_t& height);

// Sizes the picture once its header has given the size: false (nothing allocated) when the size is
// empty or over the limits.
bool allocate_picture(Picture& out, int64_t width, int64_t height, const PictureLimits& limits);

// A colour table indexed by any byte: entries the file does not define are opaque black.
using Palette = std::array<std::array<uint8_t, 4>, 256>;
inline Palette black_palette() {
    Palette palette;
    palette.fill({0, 0, 0, 255});
    return palette;
}

} // namespace plat::pictures
