// BMP with a reader of our own: the information header (40 bytes) or one of its longer successors;
// uncompressed pixels of 1, 4 or 8 bits through the palette, 16 or 32 bits through colour masks
// (the file's own or the defaults), and 24 bits; rows bottom-up or top-down. Every offset and size
// is checked against the file before it is read; alpha is not taken from the file.
#include "platform/pictures/pictures_local.h"

#include <algorithm>
#include <bit>

namespace plat::pictures {
namespace {

constexpr size_t kInfoHeader = 14; // the file header comes first
constexpr uint32_t kUncompressed = 0, kBitFields = 3;

uint32_t le16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t le32(const uint8_t* p) {
    return le16(p) | le16(p + 2) << 16;
}

// One colour's bits in a 16- or 32-bit pixel, scaled to 0..255.
struct Channel {
    uint32_t mask = 0, max = 0;
    int shift = 0;
    explicit Channel(uint32_t bits) : mask(bits), shift(bits ? std::countr_zero(bits) : 0) {
        max = mask >> shift;
    }
    uint8_t operator()(uint32_t pixel) const {
        return max ? uint8_t(uint64_t((pixel & mask) >> shift) * 255 / max) : 0;
    }
};

struct Layout {
    int bits = 0;
    const uint8_t* palette_entries = nullptr; // blue, green, red, unused
    size_t palette_size = 0;
    Channel red{0}, green{0}, blue{0};
};

// The pixel format, with every table it needs found inside the file; false for what we do not read.
bool read_layout(const uint8_t* file, size_t size, uint32_t header_size, Layout& layout) {
    layout.bits = int(le16(file + 28));
    const uint32_t compression = le32(file + 30), colours_used = le32(file + 46);
    switch (layout.bits) {
        case 1:
        case 4:
        case 8: {
            if (compression != kUncompressed) return false;
            const size_t most = size_t{1} << layout.bits, offset = kInfoHeader + header_size;
            layout.palette_size = colours_used ? std::min<size_t>(colours_used, most) : most;
            if (layout.palette_size > (size - offset) / 4) return false;
            layout.palette_entries = file + offset;
            return true;
        }
        case 24:
            return compression == kUncompressed;
        case 16:
        case 32: {
            uint32_t masks[3];
            if (compression == kBitFields) {
                // Inside the longer headers, right after the 40-byte one: the same place either way.
                constexpr size_t offset = kInfoHeader + 40;
                if (size < offset + 12) return false;
                for (int i = 0; i < 3; ++i) masks[i] = le32(file + offset + 4 * i);
            } else if (compression != kUncompressed) {
                return false;
            } else if (layout.bits == 16) {
                masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
            } else {
                masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
            }
            layout.red = Channel(masks[0]), layout.green = Channel(masks[1]), layout.blue = Channel(masks[2]);
            return true;
        }
        default:
            return false;
    }
}

void read_row(const Layout& layout, const Palette& palette, const uint8_t* in, int width, uint8_t* pixel) {
    for (int x = 0; x < width; ++x, pixel += 4) {
        switch (layout.bits) {
            case 1:
            case 4:
            case 8: {
                const size_t bit = size_t(x) * size_t(layout.bits);
                const int index = (in[bit / 8] >> (8 - layout.bits - bit % 8)) & ((1 << layout.bits) - 1);
                std::copy_n(palette[size_t(index)].data(), 4, pixel);
                break;
            }
            case 24: {
                const uint8_t* bgr = in + size_t(x) * 3;
                pixel[0] = bgr[2], pixel[1] = bgr[1], pixel[2] = bgr[0], pixel[3] = 255;
                break;
            }
            default: {
                const uint32_t value =
                    layout.bits == 16 ? le16(in + size_t(x) * 2) : le32(in + size_t(x) * 4);
                pixel[0] = layout.red(value), pixel[1] = layout.green(value), pixel[2] = layout.blue(value);
                pixel[3] = 255;
            }
        }
    }
}

// The information header's length and the picture's width and height (negative: rows top-down);
// false for a header we do not know or one the file cuts short.
bool read_header(const uint8_t* file, size_t size, uint32_t& header_size, int64_t& width, int64_t& height) {
    if (size < kInfoHeader + 40) return false;
    header_size = le32(file + kInfoHeader);
    const bool known_header = header_size == 40 || header_size == 52 || header_size == 56 ||
                              header_size == 108 || header_size == 124;
    if (!known_header || kInfoHeader + header_size > size) return false;
    width = int32_t(le32(file + 18));
    height = int32_t(le32(file + 22));
    return true;
}

} // namespace

bool bmp_size(std::string_view bytes, int64_t& width, int64_t& height) {
    uint32_t header_size = 0;
    if (!read_header(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), header_size, width,
                     height))
        return false;
    height = height < 0 ? -height : height;
    return true;
}

bool decode_bmp(std::string_view bytes, Picture& out, const PictureLimits& limits) {
    const auto* file = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t size = bytes.size();
    uint32_t header_size = 0;
    int64_t width = 0, height = 0;
    if (!read_header(file, size, header_size, width, height)) return false;
    const int64_t rows = height < 0 ? -height : height;
    Layout layout;
    if (width < 1 || rows < 1 || !read_layout(file, size, header_size, layout)) return false;
    // Rows are padded to whole 4-byte words; all of them must be in the file.
    const uint64_t stride = (uint64_t(width) * uint64_t(layout.bits) + 31) / 32 * 4;
    const uint32_t pixel_offset = le32(file + 10);
    if (pixel_offset > size || uint64_t(rows) > (size - pixel_offset) / stride) return false;
    if (!allocate_picture(out, width, rows, limits)) return false;

    Palette palette = black_palette();
    for (size_t i = 0; i < layout.palette_size; ++i) {
        const uint8_t* bgr = layout.palette_entries + i * 4;
        palette[i] = {bgr[2], bgr[1], bgr[0], 255};
    }
    for (int64_t row = 0; row < rows; ++row) {
        const int64_t y = height < 0 ? row : rows - 1 - row;
        read_row(layout, palette, file + pixel_offset + row * stride, out.width,
                 &out.rgba[size_t(y) * size_t(out.width) * 4]);
    }
    return true;
}

} // namespace plat::pictures
