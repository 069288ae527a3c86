// What all three decoders share: the choice by signature, the limits, and files cut short.
#include "platform/pictures/test_pictures.h"

#include <gtest/gtest.h>

namespace {

using namespace test_pictures;
using plat::PictureFormat;

TEST(PictureFormat, ComesFromTheSignature) {
    const std::pair<std::string_view, PictureFormat> cases[] = {
        {"GIF89a\x01\x00", PictureFormat::Gif},
        {"GIF87a", PictureFormat::Gif},
        {"GIF88a", PictureFormat::Unknown},
        {"gif89a", PictureFormat::Unknown},
        {"GIF8", PictureFormat::Unknown},
        {"\xFF\xD8\xFF\xE0", PictureFormat::Jpeg},
        {"\xFF\xD8", PictureFormat::Unknown},
        {"BM", PictureFormat::Bmp},
        {"\x89PNG\r\n\x1A\n", PictureFormat::Unknown},
        {"", PictureFormat::Unknown},
    };
    for (const auto& [bytes, format] : cases) EXPECT_EQ(plat::picture_format(bytes), format) << bytes;
}

// One 40 x 30 picture in each format.
std::vector<std::pair<const char*, std::string>> sample_files() {
    const auto colour = [](int x, int y) { return Rgba{uint8_t(x * 6), uint8_t(y * 8), 128, 255}; };
    std::vector<uint8_t> indices(40 * 30);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i % 4);
    Bmp bmp{40, 40, 30, 24};
    for (int y = 29; y >= 0; --y) {
        bmp.rows.emplace_back();
        for (int x = 0; x < 40; ++x) {
            const Rgba rgb = colour(x, y);
            bmp.rows.back().insert(bmp.rows.back().end(), {rgb[2], rgb[1], rgb[0]});
        }
    }
    return {
        {"GIF",
         make_gif(40, 30, {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {{0, 0, 40, 30, indices}})},
        {"JPEG", make_jpeg(40, 30, colour)},
        {"BMP", make_bmp(bmp)},
    };
}

TEST(PictureLimits, BoundWidthHeightAndArea) {
    const std::pair<plat::PictureLimits, bool> cases[] = {
        {{40, 30, 1200}, true},
        {{39, 30, 1200}, false},
        {{40, 29, 1200}, false},
        {{40, 30, 1199}, false},
        {{}, true},
    };
    for (const auto& [name, file] : sample_files()) {
        for (const auto& [limits, fits] : cases) {
            plat::Picture picture;
            EXPECT_EQ(plat::decode_picture(file, picture, limits), fits)
                << name << " in " << limits.max_width << " x " << limits.max_height << ", "
                << limits.max_pixels;
            EXPECT_EQ(picture.rgba.size(), fits ? 40u * 30 * 4 : 0u) << name;
        }
    }
}

TEST(PictureLimits, DefaultsAllow2048Square) {
    const std::pair<std::pair<int, int>, bool> cases[] = {
        {{2048, 1}, true}, {{2049, 1}, false}, {{1, 2048}, true}, {{1, 2049}, false}};
    for (const auto& [size, fits] : cases) {
        plat::Picture picture;
        const std::string file =
            make_gif(size.first, size.second, {{0, 0, 0}, {9, 9, 9}}, {{0, 0, 1, 1, {1}}});
        EXPECT_EQ(plat::decode_picture(file, picture), fits) << size.first << " x " << size.second;
    }
}

// Headers claiming 60000 x 60000 pixels with nothing behind them: refused on the header alone
// (allocating first would take 14 GB).
TEST(PictureLimits, HugeClaimsInTinyFilesAreRefused) {
    using namespace std::string_view_literals;
    const std::pair<const char*, std::string_view> cases[] = {
        {"GIF", "GIF89a\x60\xEA\x60\xEA\x80\x00\x00\0\0\0\xFF\xFF\xFF"
                "\x2C\0\0\0\0\x60\xEA\x60\xEA\x00\x02\x02\x4C\x01\x00\x3B"sv},
        {"JPEG", "\xFF\xD8\xFF\xC0\x00\x0B\x08\xEA\x60\xEA\x60\x01\x01\x11\x00"
                 "\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\xFF\xD9"sv},
        {"BMP", "BM\x36\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x60\xEA\0\0\x60\xEA\0\0\x01\0\x18\0"
                "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"sv},
    };
    for (const auto& [name, file] : cases) {
        ASSERT_LE(file.size(), 60u) << name;
        plat::Picture picture;
        EXPECT_FALSE(plat::decode_picture(file, picture)) << name;
        // The claim itself can be read, so a caller can say the picture is too large.
        int64_t width = 0, height = 0;
        EXPECT_TRUE(plat::picture_size(file, width, height)) << name;
        EXPECT_EQ(width, 60000) << name;
        EXPECT_EQ(height, 60000) << name;
    }
}

// The header's size is the decoded size; files without a readable header have none.
TEST(PictureSize, ComesFromTheHeaderAlone) {
    for (const auto& [name, file] : sample_files()) {
        int64_t width = 0, height = 0;
        EXPECT_TRUE(plat::picture_size(file, width, height)) << name;
        EXPECT_EQ(width, 40) << name;
        EXPECT_EQ(height, 30) << name;
        // The header is enough: the end of the pixels may be missing.
        EXPECT_TRUE(plat::picture_size(std::string_view(file).substr(0, file.size() - 10), width, height))
            << name;
    }
    for (const std::string_view bytes :
         {"", "GIF89a\x28", "\xFF\xD8\xFF\xD9", "BM\0\0", "\x89PNG\r\n\x1A\n"}) {
        int64_t width = 7, height = 7;
        EXPECT_FALSE(plat::picture_size(bytes, width, height)) << bytes;
    }
}

// Every file cut anywhere before its end is refused, and leaves nothing behind. A GIF needs no
// more than its first frame: only its closing byte may go.
TEST(PictureTruncated, EveryShortenedFileIsRefused) {
    for (const auto& [name, file] : sample_files()) {
        const bool gif = plat::picture_format(file) == PictureFormat::Gif;
        plat::Picture picture;
        ASSERT_TRUE(plat::decode_picture(file, picture)) << name;
        for (size_t size = 0; size < file.size(); ++size) {
            const bool whole_frame = gif && size == file.size() - 1;
            EXPECT_EQ(plat::decode_picture(std::string_view(file).substr(0, size), picture), whole_frame)
                << name << " cut to " << size << " of " << file.size() << " bytes";
            EXPECT_EQ(picture.width, whole_frame ? 40 : 0);
            EXPECT_EQ(picture.rgba.size(), whole_frame ? 40u * 30 * 4 : 0u);
        }
    }
}

} // namespace
