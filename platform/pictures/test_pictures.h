// Picture files for the decoder tests and the fuzz seeds: GIF and JPEG made by the libraries' own
// encoders, BMP written field by field.
#pragma once

#include "platform/platform.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace test_pictures {

using Rgba = std::array<uint8_t, 4>;

inline Rgba pixel(const plat::Picture& picture, int x, int y) {
    const uint8_t* p = &picture.rgba.at((size_t(y) * size_t(picture.width) + size_t(x)) * 4);
    return {p[0], p[1], p[2], p[3]};
}

// ---- GIF

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> indices{};         // width * height, rows top to bottom
    std::vector<GifColorType> local_map{};  // a power of two long; empty: none
    int transparent = NO_TRANSPARENT_COLOR; // written in a graphic control extension when set
    bool interlaced = false;
};

inline std::string make_gif(int width, int height, const std::vector<GifColorType>& global_map,
                            const std::vector<GifFrame>& frames) {
    std::string file;
    const auto write = [](GifFileType* gif, const GifByteType* data, int size) {
        static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size_t(size));
        return size;
    };
    const auto map_object = [](const std::vector<GifColorType>& map) {
        return map.empty() ? nullptr : GifMakeMapObject(int(map.size()), map.data());
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&file, write, &error);
    EGifSetGifVersion(gif, true);
    ColorMapObject* screen_map = map_object(global_map);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, screen_map) == GIF_OK;
    GifFreeMapObject(screen_map);
    for (const GifFrame& frame : frames) {
        if (frame.transparent != NO_TRANSPARENT_COLOR) {
            GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, frame.transparent};
            GifByteType extension[4];
            EGifGCBToExtension(&control, extension);
            ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
        }
        ColorMapObject* local_map = map_object(frame.local_map);
        ok = ok && EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced,
                                    local_map) == GIF_OK;
        GifFreeMapObject(local_map);
        // An interlaced frame's rows go in pass order: every 8th from 0, every 8th from 4, every 4th
        // from 2, every 2nd from 1.
        std::vector<int> rows;
        if (frame.interlaced) {
            constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < frame.height; y += kStep[pass]) rows.push_back(y);
        } else {
            for (int y = 0; y < frame.height; ++y) rows.push_back(y);
        }
        for (const int y : rows) {
            std::vector<GifPixelType> line(frame.indices.begin() + y * frame.width,
                                           frame.indices.begin() + (y + 1) * frame.width);
            ok = ok && EGifPutLine(gif, line.data(), frame.width) == GIF_OK;
        }
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    if (!ok) std::abort();
    return file;
}

// ---- JPEG

enum class JpegKind { Colour, Grey, Cmyk };

struct JpegOptions {
    JpegKind kind = JpegKind::Colour;
    bool progressive = false;
    // Every coefficient band of every component in a scan of its own, then refined: hundreds of scans.
    bool split_scans = false;
    int quality = 95;
};

// `colour(x, y)` gives red, green, blue (grey pictures take red; CMYK ones store the inverse).
inline std::string make_jpeg(int width, int height, const std::function<Rgba(int, int)>& colour,
                             const JpegOptions& options = {}) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    const int components = options.kind == JpegKind::Grey ? 1 : options.kind == JpegKind::Cmyk ? 4 : 3;
    info.input_components = components;
    info.in_color_space = options.kind == JpegKind::Grey   ? JCS_GRAYSCALE
                          : options.kind == JpegKind::Cmyk ? JCS_CMYK
                                                           : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    for (int c = 0; c < components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (options.progressive) jpeg_simple_progression(&info);
    std::vector<jpeg_scan_info> scans;
    if (options.split_scans) {
        scans.push_back({components, {0, 1, 2, 3}, 0, 0, 0, 0}); // DC of all components
        for (int refine = 0; refine < 2; ++refine)
            for (int c = 0; c < components; ++c)
                for (int band = 1; band < 64; ++band)
                    scans.push_back({1, {c}, band, band, refine, 1 - refine});
        info.scan_info = scans.data();
        info.num_scans = int(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * size_t(components));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba rgb = colour(x, y);
            JSAMPLE* out = &row[size_t(x) * size_t(components)];
            if (options.kind == JpegKind::Cmyk) {
                for (int c = 0; c < 3; ++c) out[c] = JSAMPLE(255 - rgb[size_t(c)]);
                out[3] = 0;
            } else {
                for (int c = 0; c < components; ++c) out[c] = rgb[size_t(c)];
            }
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    std::string file(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return file;
}

// ---- BMP

struct Bmp {
    uint32_t header_size = 40;
    int32_t width = 0, height = 0; // a negative height stores the rows top-down
    int bits = 24;
    uint32_t compression = 0;
    uint32_t colours_used = 0;                // 0: as many as the palette holds
    std::vector<uint32_t> palette{};          // 0xRRGGBB
    std::vector<uint32_t> masks{};            // red, green, blue: inside a longer header, else after it
    std::vector<std::vector<uint8_t>> rows{}; // as stored, without the padding to 4 bytes
    int64_t pixel_offset = -1;                // -1: where the rows actually begin
};

inline std::string make_bmp(const Bmp& bmp) {
    const auto put16 = [](std::string& s, size_t at, uint32_t v) {
        s[at] = char(v & 0xFF), s[at + 1] = char(v >> 8 & 0xFF);
    };
    const auto put32 = [&](std::string& s, size_t at, uint32_t v) {
        put16(s, at, v), put16(s, at + 2, v >> 16);
    };
    // The fields of the 40-byte header are written even behind a shorter header size.
    std::string file(14 + std::max<uint32_t>(bmp.header_size, 40), '\0');
    file[0] = 'B', file[1] = 'M';
    put32(file, 14, bmp.header_size);
    put32(file, 18, uint32_t(bmp.width));
    put32(file, 22, uint32_t(bmp.height));
    put16(file, 26, 1);
    put16(file, 28, uint32_t(bmp.bits));
    put32(file, 30, bmp.compression);
    put32(file, 46, bmp.colours_used);
    for (size_t i = 0; i < bmp.masks.size(); ++i) {
        if (bmp.header_size < 52) file.append(4, '\0');
        put32(file, 54 + 4 * i, bmp.masks[i]);
    }
    for (const uint32_t colour : bmp.palette) {
        file.append(4, '\0');
        put32(file, file.size() - 4, colour);
    }
    put32(file, 10, bmp.pixel_offset < 0 ? uint32_t(file.size()) : uint32_t(bmp.pixel_offset));
    for (const auto& row : bmp.rows) {
        file.append(row.begin(), row.end());
        file.append((4 - row.size() % 4) % 4, '\0');
    }
    put32(file, 2, uint32_t(file.size()));
    return file;
}

} // namespace test_pictures
