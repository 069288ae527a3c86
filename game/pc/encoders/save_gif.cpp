/*
 * Encodes into memory without dithering and hands the bytes to plat::root_create_file; an encoder
 * that appended nothing, as for a zero or oversized side, makes it return false with no write
 * attempted.
 */
#include "game/pc/encoders/save_gif.h"

#include "game/pc/encoders/gif_encoder.h"
#include "platform/platform.h"

#include <vector>

bool save_gif(const std::string& root, std::string_view path, const uint32_t* pixels, int width, int height,
              int colours) {
    std::vector<uint8_t> file;
    gif::encode(file, pixels, width, height, colours, false);
    if (file.empty()) return false;
    return plat::root_create_file(root, path,
                                  std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}
