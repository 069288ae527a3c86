// Pictures (the player's files, downloads, other players' pages): the input is a whole file. A
// refused file leaves nothing behind; a decoded one has the size its header declares and exactly
// the pixels that size needs, within the limits, and limits only ever refuse: decoding again within
// limits of just its size gives the same picture (a GIF may then be refused for a frame larger than
// its screen), one pixel less is refused.
#include "fuzz/fuzz_check.h"
#include "platform/platform.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const plat::PictureLimits limits;
    plat::Picture picture;
    if (!plat::decode_picture(bytes, picture, limits)) {
        FUZZ_CHECK(picture.width == 0 && picture.height == 0 && picture.rgba.empty());
        return 0;
    }
    int64_t width = 0, height = 0;
    FUZZ_CHECK(plat::picture_size(bytes, width, height) && width == picture.width &&
               height == picture.height);
    const plat::PictureFormat format = plat::picture_format(bytes);
    FUZZ_CHECK(format != plat::PictureFormat::Unknown);
    FUZZ_CHECK(picture.width >= 1 && picture.width <= limits.max_width);
    FUZZ_CHECK(picture.height >= 1 && picture.height <= limits.max_height);
    const size_t pixels = size_t(picture.width) * size_t(picture.height);
    FUZZ_CHECK(pixels <= limits.max_pixels && picture.rgba.size() == pixels * 4);

    plat::Picture again;
    if (plat::decode_picture(bytes, again, {picture.width, picture.height, pixels}))
        FUZZ_CHECK(again.width == picture.width && again.height == picture.height &&
                   again.rgba == picture.rgba);
    else
        FUZZ_CHECK(format == plat::PictureFormat::Gif);
    FUZZ_CHECK(!plat::decode_picture(bytes, again, {picture.width, picture.height, pixels - 1}));
    return 0;
}
