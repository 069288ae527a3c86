/*
 * These are round-trip tests for the two encoders. Pixel buffers are built by picture or photo,
 * with red, green and blue in the low three bytes of each uint32_t. They are encoded by
 * gif::encode or jpeg::encode and read back with plat::decode_picture. GIF results are compared
 * pixel for pixel, or by the mean grey of stretches. JPEG results are scored by PSNR against the
 * input. Further checks cover the GIF colour table's size and padding, and how jpeg::quant_table
 * scales with quality.
 */
#include "game/pc/encoders/gif_encoder.h"
#include "game/pc/encoders/jpeg_encoder.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace {

using Pixels = std::vector<uint32_t>;

// A 5-bit channel value as the GIF palette widens it back to 8 bits.
uint32_t exact(int r5, int g5, int b5) {
    // The top bits are copied into the low ones: 31 becomes 248 | 7 = 255, and 10 becomes 80 | 2 =
    // 82.
    const auto wide = [](int v) { return static_cast<uint32_t>((v << 3) | (v >> 2)); };
    return wide(r5) | wide(g5) << 8 | wide(b5) << 16;
}

// Pixels are row-major, at index y * w + x.
Pixels picture(int w, int h, const std::function<uint32_t(int, int)>& colour) {
    Pixels p(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[static_cast<size_t>(y * w + x)] = colour(x, y);
    return p;
}

// A photograph's stand-in: smooth shading, an edge and some grain.
Pixels photo(int w, int h) {
    // The fixed seed makes the picture the same on every run. The grain ranges from -4 to 4.
    std::mt19937 random(7);
    return picture(w, h, [&](int x, int y) {
        const int grain = static_cast<int>(random() % 9) - 4;
        const int r = std::clamp(120 + static_cast<int>(90 * std::sin(x * 0.05)) + grain, 0, 255);
        const int g = std::clamp(x * 255 / w / 2 + y * 255 / h / 2 + grain, 0, 255);
        // Blue is 230 inside a circle of radius h / 3 around the centre, which gives a hard edge
        // against the shading.
        const int b = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < h * h / 9 ? 230 : 60 + grain;
        return static_cast<uint32_t>(r | g << 8 | b << 16);
    });
}

plat::Picture decoded(const std::vector<uint8_t>& file) {
    plat::Picture out;
    // If the decoder refuses the file, the failure is recorded and the empty Picture is returned,
    // so the size asserts that follow fail too.
    EXPECT_TRUE(plat::decode_picture(std::string(file.begin(), file.end()), out))
        << "a file the decoder refuses";
    return out;
}

uint32_t at(const plat::Picture& p, size_t i) {
    // Four bytes per decoded pixel. Alpha is ignored so the value matches the input's packing.
    return p.rgba[i * 4] | p.rgba[i * 4 + 1] << 8 | p.rgba[i * 4 + 2] << 16;
}

double psnr(const Pixels& original, const plat::Picture& p) {
    double squares = 0;
    for (size_t i = 0; i < original.size(); ++i)
        for (int c = 0; c < 3; ++c) {
            const double d =
                static_cast<double>((original[i] >> (8 * c)) & 0xFF) - p.rgba[i * 4 + static_cast<size_t>(c)];
            squares += d * d;
        }
    const double mse = squares / static_cast<double>(original.size() * 3);
    // mse is averaged over the three channels. A perfect match returns 99 in place of an unbounded
    // value.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(GifEncoder, PicturesWithFewColoursComeBackExactly) {
    std::mt19937 random(1);
    Pixels colours;
    // These are 64 colours: each of red, green and blue takes the 5-bit values 0, 10, 20 or 30.
    for (int i = 0; i < 64; ++i) colours.push_back(exact(i % 4 * 10, i / 4 % 4 * 10, i / 16 * 10));
    struct Case {
        const char* what;
        int w, h, colours;
        std::function<uint32_t(int, int)> colour;
    };
    const Case cases[] = {
        {"one pixel", 1, 1, 256, [](int, int) { return exact(31, 0, 7); }},
        {"two colours", 37, 23, 256,
         [](int x, int y) { return (x + y) % 3 ? exact(31, 31, 31) : exact(0, 0, 0); }},
        {"eight colours, odd size", 53, 31, 256,
         [](int x, int y) { return exact(x % 2 * 31, y % 2 * 31, x / 7 % 2 * 31); }},
        // Noise over 64 colours fills the string table many times over: every width from 7 to 12 bits
        // and the clear code at 4,096 are crossed.
        {"noise", 300, 200, 256, [&](int, int) { return colours[random() % colours.size()]; }},
        {"a long run", 400, 300, 256,
         [](int x, int y) { return x == 399 && y == 299 ? exact(1, 2, 3) : exact(9, 9, 9); }},
    };
    for (const Case& c : cases)
        for (const bool dither : {false, true}) {
            const Pixels in = picture(c.w, c.h, c.colour);
            std::vector<uint8_t> file;
            gif::encode(file, in.data(), c.w, c.h, c.colours, dither);
            const plat::Picture out = decoded(file);
            ASSERT_EQ(out.width, c.w) << c.what;
            ASSERT_EQ(out.height, c.h) << c.what;
            size_t wrong = 0;
            for (size_t i = 0; i < in.size(); ++i) wrong += at(out, i) != in[i];
            EXPECT_EQ(wrong, 0u) << c.what << (dither ? " dithered" : "");
        }
}

TEST(GifEncoder, FewerColoursThanAskedStopTheSplitsAndPadTheTable) {
    const Pixels in = picture(16, 16, [](int x, int) { return x < 8 ? exact(2, 30, 4) : exact(28, 1, 17); });
    const std::vector<uint32_t> palette = gif::median_cut(in.data(), 16, 16, 64);
    EXPECT_LT(palette.size(), 64u);
    EXPECT_NE(std::ranges::find(palette, exact(2, 30, 4)), palette.end());
    EXPECT_NE(std::ranges::find(palette, exact(28, 1, 17)), palette.end());

    std::vector<uint8_t> file;
    gif::encode(file, in.data(), 16, 16, 64, false);
    int bits = 1;
    while ((1u << bits) < palette.size()) ++bits;
    ASSERT_GE(file.size(), 13u);
    // Byte 10 is the packed field of the logical screen descriptor. 0x80 marks a global colour
    // table, bits - 1 fills the colour resolution and the size field, and the table itself starts
    // at byte 13.
    EXPECT_EQ(file[10], 0x80 | (bits - 1) << 4 | (bits - 1)) << "the table's size follows the palette";
    // Entries between the palette's size and 2^bits must be all zero.
    for (size_t i = palette.size(); i < (1u << bits); ++i)
        EXPECT_EQ(file[13 + i * 3] | file[14 + i * 3] | file[15 + i * 3], 0) << "entry " << i << " is black";
}

TEST(GifEncoder, DitheringKeepsTheShadeOfAGradient) {
    // This is a grey ramp from 0 to 255 across x, encoded with only 4 colours, so plain
    // quantisation leaves wide bands.
    const Pixels in = picture(256, 8, [](int x, int) { return static_cast<uint32_t>(x | x << 8 | x << 16); });
    const auto row_error = [&](bool dither) {
        std::vector<uint8_t> file;
        gif::encode(file, in.data(), 256, 8, 4, dither);
        const plat::Picture out = decoded(file);
        // The worst error of the mean grey of a 16-pixel-wide stretch, what the eye sees from afar,
        // between the palette's darkest and lightest greys (no dithering reaches beyond them).
        int worst = 0;
        // The loop covers eight 16-pixel stretches from x = 64 to 191. Each sums 16 x 8 = 128 red
        // values, so dividing by 128 gives the difference of mean grey levels.
        for (int x0 = 64; x0 < 192; x0 += 16) {
            int sum_in = 0, sum_out = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = x0; x < x0 + 16; ++x)
                    sum_in += x, sum_out += out.rgba[static_cast<size_t>(4 * (256 * y + x))];
            worst = std::max(worst, std::abs(sum_in - sum_out) / 128);
        }
        return worst;
    };
    const int plain = row_error(false), dithered = row_error(true);
    EXPECT_LT(dithered, 8);
    // Dithering must keep the mean within 8 levels and at least halve the plain error.
    EXPECT_LT(dithered * 2, plain);
}

TEST(JpegEncoder, QualityScalesTheStandardTables) {
    // The boolean selects the second table: at quality 50 its first entry is 17, against 16 for
    // the other.
    const std::array<uint8_t, 64> q50 = jpeg::quant_table(50, false), q100 = jpeg::quant_table(100, true);
    EXPECT_EQ(q50[0], 16);
    EXPECT_EQ(q50[63], 99);
    EXPECT_EQ(jpeg::quant_table(50, true)[0], 17);
    EXPECT_TRUE(std::ranges::all_of(q100, [](uint8_t v) { return v == 1; }));
    EXPECT_EQ(jpeg::quant_table(5, false), jpeg::quant_table(1, false)) << "scale 1000 at 5 and below";
    EXPECT_EQ(jpeg::quant_table(5, false)[0], 160);
    EXPECT_EQ(jpeg::quant_table(5, false)[63], 255) << "clamped";
    EXPECT_EQ(jpeg::quant_table(75, false)[0], 8); // scale 50: (16 * 50 + 50) / 100
}

TEST(JpegEncoder, PicturesDecodeCloseToTheOriginal) {
    struct Case {
        const char* what;
        int w, h, quality;
        double min_psnr;
    };
    // Sizes that are not multiples of 8 repeat their last column and row into the edge blocks.
    const Case cases[] = {{"one pixel", 1, 1, 60, 40},
                          {"odd edges", 77, 45, 90, 33},
                          {"quality 100", 64, 48, 100, 42},
                          {"quality 5", 64, 48, 5, 18}};
    for (const Case& c : cases) {
        // The one-pixel case uses a single flat colour, the others the synthetic photo.
        const Pixels in = c.w == 1 ? Pixels{0x204080} : photo(c.w, c.h);
        std::vector<uint8_t> file;
        jpeg::encode(file, in.data(), c.w, c.h, c.quality);
        const plat::Picture out = decoded(file);
        ASSERT_EQ(out.width, c.w) << c.what;
        ASSERT_EQ(out.height, c.h) << c.what;
        EXPECT_GT(psnr(in, out), c.min_psnr) << c.what;
    }
}

TEST(JpegEncoder, HigherQualityCostsBytesAndGivesFidelity) {
    const Pixels in = photo(160, 120);
    double last_psnr = 0;
    size_t last_size = 0;
    // Qualities rise, and each step must strictly raise both the PSNR and the file size over the
    // step before.
    for (const int quality : {10, 30, 60, 90}) {
        std::vector<uint8_t> file;
        jpeg::encode(file, in.data(), 160, 120, quality);
        const double p = psnr(in, decoded(file));
        EXPECT_GT(p, last_psnr) << quality;
        EXPECT_GT(file.size(), last_size) << quality;
        last_psnr = p;
        last_size = file.size();
    }
}

} // namespace
