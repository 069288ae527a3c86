/*
 * Checks the canvas through the pixels it reports: each channel is clamped, writes off the picture
 * change nothing, begin clears and enforces the size limit, and noise takes one random number per
 * pixel in row order and none at amplitude 0.
 */
#include "game/render/canvas.h"

#include "game/render/random.h"

#include <gtest/gtest.h>

namespace {

void expect_pixel(const Canvas& c, int x, int y, Rgba want) {
    const Rgba got = canvas_pixel(c, x, y);
    EXPECT_EQ(got.r, want.r) << x << "," << y;
    EXPECT_EQ(got.g, want.g) << x << "," << y;
    EXPECT_EQ(got.b, want.b) << x << "," << y;
    EXPECT_EQ(got.a, want.a) << x << "," << y;
}

TEST(Canvas, ChannelsAreClampedAndOutsidePixelsIgnored) {
    Canvas c;
    canvas_begin(c, 4, 2);
    // Each channel is clamped on its own: -5 becomes 0, while 300 and the alpha of 999 become 255.
    put_rgba(c, 0, 0, -5, 300, 7, 999);
    expect_pixel(c, 0, 0, {0, 255, 7, 255});
    put_shade(c, 1, 0, 0x10F080, 200);
    // 0x10 + 200 = 216, while 0xF0 + 200 and 0x80 + 200 pass 255 and are clamped.
    expect_pixel(c, 1, 0, {216, 255, 255, 255});
    put_shade(c, 2, 0, 0x10F080, -0x20);
    expect_pixel(c, 2, 0, {0, 0xD0, 0x60, 255});
    const std::vector<uint8_t> before = c.pixels;
    // Each point is one step past a different edge of the 4 x 2 picture; comparing the whole byte
    // vector catches a stray write anywhere, not only at the target.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 2}}) put_rgb(c, x, y, 9, 9, 9);
    EXPECT_EQ(c.pixels, before);
    fill_shade(c, 3, 1, 5, 5, 0x010203, 0); // only (3, 1) is on the canvas
    expect_pixel(c, 3, 1, {1, 2, 3, 255});
    expect_pixel(c, 2, 1, {0, 0, 0, 0});
}

TEST(Canvas, BeginClearsAndRefusesPicturesOverTheLimit) {
    Canvas c;
    canvas_begin(c, 128, 128);
    EXPECT_EQ(c.width * c.height, 16384);
    put_rgb(c, 127, 127, 1, 1, 1);
    canvas_begin(c, 128, 128);
    expect_pixel(c, 127, 127, {0, 0, 0, 0});
    EXPECT_EQ(c.pixels.size(), 65536u);
    canvas_begin(c, 129, 128);
    // 129 x 128 = 16,512 pixels is over the limit, so the canvas holds no bytes and the write
    // below leaves nothing to read back.
    EXPECT_EQ(canvas_bytes(c), 0u);
    put_rgb(c, 0, 0, 1, 1, 1);
    expect_pixel(c, 0, 0, {0, 0, 0, 0});
}

TEST(Canvas, NoiseDrawsOneNumberPerPixelRowByRow) {
    Canvas c;
    canvas_begin(c, 3, 2);
    seed_random(42);
    fill_noise(c, 0x808080, 2, 3);
    seed_random(42);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Amplitude 2 gives remainders 0-4, shifted to -2..2 and times step 3: offsets -6..6
            // around 0x80.
            const int delta = (static_cast<int>(next_random() % 5) - 2) * 3;
            const auto v = static_cast<uint8_t>(0x80 + delta);
            expect_pixel(c, x, y, {v, v, v, 255});
        }
    // Amplitude 0 is the plain colour and leaves the sequence alone.
    seed_random(42);
    fill_noise(c, 0x123456, 0, 3);
    expect_pixel(c, 2, 1, {0x12, 0x34, 0x56, 255});
    // This matches the first number after reseeding, so amplitude 0 consumed none.
    const uint32_t next = next_random();
    seed_random(42);
    EXPECT_EQ(next, next_random());
}

} // namespace
