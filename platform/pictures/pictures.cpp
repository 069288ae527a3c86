// Picks the decoder by the file's signature and hands the picture over only when it is whole.
#include "platform/pictures/pictures_local.h"

#include <utility>

namespace plat {

PictureFormat picture_format(std::string_view bytes) {
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return PictureFormat::Gif;
    // Three bytes are needed: FF D8 alone, without the next marker's FF, stays Unknown.
    if (bytes.starts_with("\xFF\xD8\xFF")) return PictureFormat::Jpeg;
    if (bytes.starts_with("BM")) return PictureFormat::Bmp;
    return PictureFormat::Unknown;
}

bool decode_picture(std::string_view bytes, Picture& out, const PictureLimits& limits) {
    // Cleared first and filled only through the local picture, so every false return leaves `out`
    // empty whatever a decoder left half-written.
    out = {};
    Picture picture;
    bool decoded = false;
    switch (picture_format(bytes)) {
        case PictureFormat::Gif:
            decoded = pictures::decode_gif(bytes, picture, limits);
            break;
        case PictureFormat::Jpeg:
            decoded = pictures::decode_jpeg(bytes, picture, limits);
            break;
        case PictureFormat::Bmp:
            decoded = pictures::decode_bmp(bytes, picture, limits);
            break;
        case PictureFormat::Unknown:
            break;
    }
    if (decoded) out = std::move(picture);
    return decoded;
}

bool picture_size(std::string_view bytes, int64_t& width, int64_t& height) {
    // Zeroed first, so an unknown format reports 0 x 0 besides false.
    width = height = 0;
    switch (picture_format(bytes)) {
        case PictureFormat::Gif:
            return pictures::gif_size(bytes, width, height);
        case PictureFormat::Jpeg:
            return pictures::jpeg_size(bytes, width, height);
        case PictureFormat::Bmp:
            return pictures::bmp_size(bytes, width, height);
        case PictureFormat::Unknown:
            break;
    }
    return false;
}

namespace pictures {

bool allocate_picture(Picture& out, int64_t width, int64_t height, const PictureLimits& limits) {
    // Empty, negative and over-wide or over-tall sizes are refused before the product is taken.
    if (width < 1 || height < 1 || width > limits.max_width || height > limits.max_height) return false;
    // The product is taken in 64 bits, so a 60000 x 60000 claim (3.6 billion pixels) is compared
    // against max_pixels without overflowing.
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    if (pixels > limits.max_pixels) return false;
    // The casts to int cannot overflow, as each side is at most its int limit.
    out.width = int(width);
    out.height = int(height);
    // Four zeroed bytes a pixel: 40 x 30 takes 4800.
    out.rgba.assign(pixels * 4, 0);
    return true;
}

} // namespace pictures
} // namespace plat
