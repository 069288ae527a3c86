// GIF through giflib's record reader: only the first frame is decoded, so nothing but its lines is
// ever held (giflib's whole-file reader would allocate every frame at the size its header claims).
#include "platform/pictures/pictures_local.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace plat::pictures {
namespace {

struct Reader {
    std::string_view bytes;
    size_t offset = 0;
};

int read_bytes(GifFileType* gif, GifByteType* buffer, int size) {
    auto& reader = *static_cast<Reader*>(gif->UserData);
    const size_t count = std::min(size_t(std::max(size, 0)), reader.bytes.size() - reader.offset);
    std::memcpy(buffer, reader.bytes.data() + reader.offset, count);
    reader.offset += count;
    return int(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// Reads an extension's sub-blocks; the transparent colour of a graphic control extension is kept
// (the last one before the frame is the frame's own).
bool read_extension(GifFileType* gif, int& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            transparent = control.TransparentColor;
    }
    while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    return true;
}

// Row order of an interlaced frame: every 8th row from 0, every 8th from 4, every 4th from 2, every
// 2nd from 1.
std::vector<int> row_order(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
    return rows;
}

bool decode_frame(GifFileType* gif, int transparent, Picture& out, const PictureLimits& limits) {
    if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
    const GifImageDesc& frame = gif->Image;
    // The frame's own size bounds the decoding work, even where it lies off the screen.
    if (frame.Width > limits.max_width || frame.Height > limits.max_height ||
        uint64_t(frame.Width) * uint64_t(frame.Height) > limits.max_pixels)
        return false;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map) return false;

    Palette palette = black_palette();
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
        palette[size_t(i)] = {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue, 255};
    if (transparent >= 0 && transparent < 256) palette[size_t(transparent)] = {0, 0, 0, 0};

    // Only the part of the frame on the screen is drawn; the rest of the screen stays transparent.
    const int left = frame.Left, top = frame.Top;
    const int x_begin = std::min(left, out.width), x_end = std::min(left + frame.Width, out.width);
    std::vector<GifPixelType> line(size_t(frame.Width));
    for (const int y : row_order(frame.Height, frame.Interlace)) {
        if (frame.Width > 0 && DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return false;
        if (top + y >= out.height || x_begin >= x_end) continue;
        uint8_t* pixel = &out.rgba[(size_t(top + y) * size_t(out.width) + size_t(x_begin)) * 4];
        for (int x = x_begin; x < x_end; ++x, pixel += 4)
            std::memcpy(pixel, palette[line[size_t(x - left)]].data(), 4);
    }
    return true;
}

} // namespace

bool gif_size(std::string_view bytes, int64_t& width, int64_t& height) {
    Reader reader{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, read_bytes, &error));
    if (!gif) return false;
    width = gif->SWidth;
    height = gif->SHeight;
    return true;
}

bool decode_gif(std::string_view bytes, Picture& out, const PictureLimits& limits) {
    Reader reader{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, read_bytes, &error));
    if (!gif || !allocate_picture(out, gif->SWidth, gif->SHeight, limits)) return false;
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return false;
        switch (record) {
            case IMAGE_DESC_RECORD_TYPE:
                return decode_frame(gif.get(), transparent, out, limits);
            case EXTENSION_RECORD_TYPE:
                if (!read_extension(gif.get(), transparent)) return false;
                break;
            default:
                return false; // the file ends (or breaks off) before any frame
        }
    }
}

} // namespace plat::pictures
