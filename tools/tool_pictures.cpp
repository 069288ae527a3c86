// dialgrad-tool gif IN OUT.gif [COLOURS] [dither] and dialgrad-tool jpeg IN OUT.jpg QUALITY: a picture
// (BMP, GIF or JPEG, read by the game's decoders) written by the game's own encoders; each prints the
// encoding time, the median of several runs. dialgrad-tool decode IN OUT.ppm: a picture as the game's
// decoders read it, as a binary PPM, to compare decoders.
#include "game/pc/encoders/gif_encoder.h"
#include "game/pc/encoders/jpeg_encoder.h"
#include "platform/platform.h"
#include "tools/tool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// With 9 runs, the median is the 5th of the sorted times.
constexpr int kRuns = 9;
// A 32 MiB limit on the input file; decoding is further limited to 8192 x 8192 pixels.
constexpr size_t kMaxFile = 32 << 20;

bool read_picture(const std::string& name, plat::Picture& picture) {
    std::string path, bytes;
    if (plat::from_native_path(name, path) && plat::load_file(path, bytes, kMaxFile) &&
        plat::decode_picture(bytes, picture,
                             {.max_width = 8192, .max_height = 8192, .max_pixels = 8192 * 8192}))
        return true;
    std::fprintf(stderr, "cannot read the picture %s\n", name.c_str());
    return false;
}

bool write(const std::string& name, const void* data, size_t size) {
    std::string path;
    if (plat::from_native_path(name, path) && plat::save_file_bytes(path, data, size)) return true;
    std::fprintf(stderr, "cannot write %s\n", name.c_str());
    return false;
}

// Red goes to the low byte and blue to bits 16-23, and alpha is dropped. Each uint8_t is promoted
// to int before the shift.
std::vector<uint32_t> pixels_of(const plat::Picture& picture) {
    std::vector<uint32_t> pixels(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = picture.rgba[i * 4] | picture.rgba[i * 4 + 1] << 8 | picture.rgba[i * 4 + 2] << 16;
    return pixels;
}

// Encodes kRuns times; writes the last file and prints the median time.
int encode_timed(
    const ToolArgs& args, const char* what,
    const std::function<void(std::vector<uint8_t>&, const std::vector<uint32_t>&, int, int)>& encode) {
    plat::Picture picture;
    if (!read_picture(args[0], picture)) return 1;
    const std::vector<uint32_t> pixels = pixels_of(picture);
    std::vector<double> ms;
    std::vector<uint8_t> file;
    // The output is cleared before each run, so the bytes written afterwards come from the last
    // run alone.
    for (int run = 0; run < kRuns; ++run) {
        file.clear();
        const auto start = std::chrono::steady_clock::now();
        encode(file, pixels, picture.width, picture.height);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Empty output counts as a failure and exits with 1 without a message of its own.
    if (file.empty() || !write(args[1], file.data(), file.size())) return 1;
    std::ranges::sort(ms);
    std::printf("%s %dx%d: %zu bytes in %.2f ms\n", what, picture.width, picture.height, file.size(),
                ms[ms.size() / 2]);
    return 0;
}

int gif_command(const ToolArgs& args) {
    // Too few arguments return 2 silently, because main prints usage only for unknown commands.
    if (args.size() < 2) return 2;
    // A non-numeric count becomes 0 and is passed to the encoder as it is.
    const int colours = args.size() > 2 ? std::atoi(args[2].c_str()) : 256;
    // Only the exact word "dither" in the fourth position turns on dithering.
    const bool dither = args.size() > 3 && args[3] == "dither";
    return encode_timed(args, dither ? "gif dithered" : "gif",
                        [&](auto& out, const auto& pixels, int w, int h) {
                            gif::encode(out, pixels.data(), w, h, colours, dither);
                        });
}

int jpeg_command(const ToolArgs& args) {
    if (args.size() < 3) return 2;
    // The quality is passed to the encoder without a range check here.
    const int quality = std::atoi(args[2].c_str());
    return encode_timed(args, "jpeg", [&](auto& out, const auto& pixels, int w, int h) {
        jpeg::encode(out, pixels.data(), w, h, quality);
    });
}

int decode_command(const ToolArgs& args) {
    if (args.size() < 2) return 2;
    plat::Picture picture;
    if (!read_picture(args[0], picture)) return 1;
    // The binary PPM header is followed by 3 bytes per pixel. The step of 4 below skips each alpha
    // byte.
    std::string ppm =
        "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    for (size_t i = 0; i < picture.rgba.size(); i += 4)
        ppm.append(reinterpret_cast<const char*>(&picture.rgba[i]), 3);
    return write(args[1], ppm.data(), ppm.size()) ? 0 : 1;
}

const ToolCommand kGif("gif", "IN OUT.gif [COLOURS] [dither]", gif_command);
const ToolCommand kJpeg("jpeg", "IN OUT.jpg QUALITY", jpeg_command);
const ToolCommand kDecode("decode", "IN OUT.ppm", decode_command);

} // namespace
