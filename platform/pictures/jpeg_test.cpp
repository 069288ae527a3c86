// JPEG decoding: colour and grey, baseline and progressive; what is refused.
#include "platform/pictures/test_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace test_pictures;

// Four flat quarters, each a whole number of 8 x 8 blocks, so the colours come back nearly exact.
Rgba quarters(int x, int y) {
    constexpr Rgba kColours[] = {
        {200, 30, 30, 255}, {30, 200, 30, 255}, {30, 30, 200, 255}, {240, 240, 240, 255}};
    // The quarter's index is (y / 16) * 2 + x / 16, so the 32 x 32 pictures use all four colours:
    // (20, 12) gives 0 * 2 + 1 = 1, green, and (12, 20) gives 1 * 2 + 0 = 2, blue.
    return kColours[(y / 16) * 2 + x / 16];
}

void expect_near(const Rgba& got, const Rgba& want, int tolerance) {
    // Lossy coding only moves the three colour channels, so they get a tolerance; alpha must come
    // back exactly 255.
    for (size_t c = 0; c < 3; ++c) EXPECT_LE(std::abs(got[c] - want[c]), tolerance) << "channel " << c;
    EXPECT_EQ(got[3], 255);
}

TEST(PictureJpeg, DecodesColourBaselineAndProgressive) {
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        JpegOptions options;
        options.progressive = progressive;
        plat::Picture picture;
        ASSERT_TRUE(plat::decode_picture(make_jpeg(32, 32, quarters, options), picture));
        ASSERT_EQ(picture.width, 32);
        ASSERT_EQ(picture.height, 32);
        // Two points in each quarter, at a corner and inside, e.g. (31, 0) top-right green and (0,
        // 31) bottom-left blue.
        for (const auto& [x, y] :
             {std::pair{0, 0}, {8, 8}, {31, 0}, {20, 12}, {0, 31}, {12, 20}, {31, 31}, {24, 24}})
            expect_near(pixel(picture, x, y), quarters(x, y), 6);
    }
}

TEST(PictureJpeg, GreyBecomesEqualRedGreenBlue) {
    // Grey files take the red channel, which climbs 4 a column: x = 63 gives 252, still one byte.
    const auto ramp = [](int x, int) { return Rgba{uint8_t(x * 4), 0, 0, 255}; };
    JpegOptions options;
    options.kind = JpegKind::Grey;
    plat::Picture picture;
    ASSERT_TRUE(plat::decode_picture(make_jpeg(64, 8, ramp, options), picture));
    for (const int x : {0, 17, 40, 63}) {
        const Rgba got = pixel(picture, x, 3);
        EXPECT_LE(std::abs(got[0] - x * 4), 6) << x;
        // The single grey sample is copied to green and blue as well.
        EXPECT_EQ(got[1], got[0]);
        EXPECT_EQ(got[2], got[0]);
        EXPECT_EQ(got[3], 255);
    }
}

TEST(PictureJpeg, RefusesCmykAndEndlessScans) {
    JpegOptions cmyk;
    cmyk.kind = JpegKind::Cmyk;
    // Valid, but hundreds of scans, each a pass over the whole picture.
    JpegOptions scans;
    scans.split_scans = true;
    // The CMYK file has four components and fails the component check; the split colour file has 1
    // + 2 * 3 * 63 = 379 scans, past the decoder's limit of 256.
    for (const JpegOptions& options : {cmyk, scans}) {
        plat::Picture picture;
        EXPECT_FALSE(plat::decode_picture(make_jpeg(16, 16, quarters, options), picture));
    }
}

} // namespace
