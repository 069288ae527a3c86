// BMP decoding: every pixel format we read, both row orders, and what is refused.
#include "platform/pictures/test_pictures.h"

#include <gtest/gtest.h>

namespace {

using namespace test_pictures;

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255}, kGrey{0x80, 0x80, 0x80, 255};

// One decoding case. The Bmp gives, in order, header size, width, height, bits a pixel,
// compression, colours used, palette, masks and the rows as stored; make_bmp turns it into a file.
struct Case {
    const char* name;
    Bmp bmp;
    std::vector<Rgba> expected; // rows top to bottom
};

TEST(PictureBmp, DecodesEachPixelFormat) {
    // 3 x 2: red green blue over white black grey. Rows are stored bottom-up unless the height is
    // negative.
    const std::vector<Rgba> six = {kRed, kGreen, kBlue, kWhite, kBlack, kGrey};
    // The top row is red, green, blue, each pixel in the file's blue-green-red byte order.
    const std::vector<uint8_t> bgr_top = {0, 0, 255, 0, 255, 0, 255, 0, 0};
    const std::vector<uint8_t> bgr_bottom = {255, 255, 255, 0, 0, 0, 0x80, 0x80, 0x80};
    // Entry k is the k-th colour of six, so indices 0 to 5 select red through grey.
    const std::vector<uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    // In the 4-bit rows the high nibble is the left pixel: 0x34, 0x50 gives 3, 4, 5 and an unused
    // 0. In the 32-bit rows the stray fourth bytes 7 and 9 still decode to alpha 255. For the
    // masked 16-bit green, (0x0400 & 0x07E0) >> 5 is 32, and 32 * 255 / 63 is 129.
    const Case cases[] = {
        {"24 bits, bottom-up", {40, 3, 2, 24, 0, 0, {}, {}, {bgr_bottom, bgr_top}}, six},
        {"24 bits, top-down", {40, 3, -2, 24, 0, 0, {}, {}, {bgr_top, bgr_bottom}}, six},
        {"32 bits, the fourth byte ignored",
         {40,
          3,
          2,
          32,
          0,
          0,
          {},
          {},
          {{255, 255, 255, 0, 0, 0, 0, 7, 0x80, 0x80, 0x80, 0}, {0, 0, 255, 9, 0, 255, 0, 0, 255, 0, 0, 0}}},
         six},
        // Index 200 lies past the six colours the file defines: black.
        {"8 bits with a short palette", {40, 3, 2, 8, 0, 6, palette, {}, {{3, 200, 5}, {0, 1, 2}}}, six},
        {"4 bits", {40, 3, 2, 4, 0, 6, palette, {}, {{0x34, 0x50}, {0x01, 0x20}}}, six},
        // Nine pixels cross a byte boundary: 1011 0011 1.
        {"1 bit",
         {40, 9, 1, 1, 0, 2, {0x000000, 0xFFFFFF}, {}, {{0xB3, 0x80}}},
         {kWhite, kBlack, kWhite, kWhite, kBlack, kBlack, kWhite, kWhite, kWhite}},
        // 5-5-5 by default: 0x7C00 red, 0x03E0 green, 0x001F blue.
        {"16 bits",
         {40, 3, 1, 16, 0, 0, {}, {}, {{0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}}},
         {kRed, kGreen, kBlue}},
        // 5-6-5 from masks after the 40-byte header; 0x0400 is green 32 of 63.
        {"16 bits with masks",
         {40, 2, 1, 16, 3, 0, {}, {0xF800, 0x07E0, 0x001F}, {{0x00, 0xF8, 0x00, 0x04}}},
         {kRed, {0, 32 * 255 / 63, 0, 255}}},
        // Masks inside a 124-byte header, red in the low byte.
        {"32 bits with masks in a long header",
         {124, 2, 1, 32, 3, 0, {}, {0x000000FF, 0x0000FF00, 0x00FF0000}, {{255, 0, 0, 0, 0, 0, 255, 0}}},
         {kRed, kBlue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Picture picture;
        ASSERT_TRUE(plat::decode_picture(make_bmp(c.bmp), picture));
        // A negative height only marks the rows as top-down, so the picture's height is its
        // magnitude.
        const int width = c.bmp.width, height = std::abs(c.bmp.height);
        ASSERT_EQ(picture.width, width);
        ASSERT_EQ(picture.height, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(pixel(picture, x, y), c.expected[size_t(y * width + x)]) << x << "," << y;
    }
}

TEST(PictureBmp, RefusesWhatItDoesNotReadOrWhatIsNotThere) {
    // A 2 by 1, 24-bit picture of two black pixels that decodes. Each case below breaks one thing
    // in it.
    const Bmp good{40, 2, 1, 24, 0, 0, {}, {}, {{0, 0, 0, 0, 0, 0}}};
    // Copies good and applies one change, so each case differs from a valid file in a single
    // field.
    const auto with = [&](auto change) {
        Bmp bmp = good;
        change(bmp);
        return bmp;
    };
    // Height 2 needs two rows, but the file holds one. INT32_MIN negated is 2^31 rows, still more
    // than the file holds. An offset of 0x7FFFFFFF starts the pixels past the end.
    const std::pair<const char*, Bmp> cases[] = {
        {"run-length compressed",
         with([](Bmp& b) { b.bits = 8, b.compression = 1, b.colours_used = 1, b.palette = {0}; })},
        {"core header", with([](Bmp& b) { b.header_size = 12; })},
        {"2 bits a pixel", with([](Bmp& b) {
             // Only 1, 4, 8, 16, 24 and 32 bits are read.
             b.bits = 2, b.palette = {0, 0, 0, 0};
         })},
        {"24 bits with masks", with([](Bmp& b) {
             // Masks are taken only for 16 or 32 bits.
             b.compression = 3, b.masks = {0xFF, 0xFF00, 0xFF0000};
         })},
        {"no width", with([](Bmp& b) { b.width = 0; })},
        {"negative width", with([](Bmp& b) { b.width = -2; })},
        {"no height", with([](Bmp& b) { b.height = 0; })},
        {"more rows than the file holds", with([](Bmp& b) { b.height = 2; })},
        {"most negative height", with([](Bmp& b) { b.height = INT32_MIN; })},
        {"pixels past the end", with([](Bmp& b) { b.pixel_offset = 0x7FFFFFFF; })},
        {"palette past the end", with([](Bmp& b) {
             // Two hundred palette entries need 800 bytes after the header, more than this small
             // file holds.
             b.bits = 8, b.colours_used = 200, b.rows = {{0, 0}};
         })},
        {"masks past the end", with([](Bmp& b) {
             // No masks are written, so fewer than the 12 bytes the masks need follow the 40-byte
             // header.
             b.bits = 16, b.compression = 3, b.rows = {{0, 0, 0, 0}};
         })},
    };
    for (const auto& [name, bmp] : cases) {
        plat::Picture picture;
        // decode_picture must refuse each broken file outright.
        EXPECT_FALSE(plat::decode_picture(make_bmp(bmp), picture)) << name;
    }
}

} // namespace
