// GIF decoding: colour tables, transparency, interlacing, and frames that do not fit the screen.
#include "platform/pictures/test_pictures.h"

#include <gtest/gtest.h>

namespace {

using namespace test_pictures;

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};
constexpr Rgba kYellow{255, 255, 0, 255}, kClear{0, 0, 0, 0};
const std::vector<GifColorType> kMap = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

struct Case {
    const char* name;
    int width, height;
    std::vector<GifColorType> global_map;
    std::vector<GifFrame> frames;
    std::vector<Rgba> expected; // rows top to bottom
};

TEST(PictureGif, DecodesTheFirstFrameOntoItsScreen) {
    const Case cases[] = {
        {"global colour table",
         3,
         2,
         kMap,
         {{0, 0, 3, 2, {0, 1, 2, 3, 2, 1}}},
         {kRed, kGreen, kBlue, kWhite, kBlue, kGreen}},
        {"transparent colour", 3, 1, kMap, {{0, 0, 3, 1, {0, 1, 2}, {}, 1}}, {kRed, kClear, kBlue}},
        {"local table wins",
         2,
         1,
         kMap,
         {{0, 0, 2, 1, {0, 1}, {{255, 255, 0}, {255, 255, 255}}}},
         {kYellow, kWhite}},
        {"local table without a global one",
         1,
         1,
         {},
         {{0, 0, 1, 1, {1}, {{0, 0, 0}, {0, 255, 0}}}},
         {kGreen}},
        // Rows 0..9 written in the four passes' order land back in place.
        {"interlaced",
         1,
         10,
         kMap,
         {{0, 0, 1, 10, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}, {}, NO_TRANSPARENT_COLOR, true}},
         {kRed, kGreen, kBlue, kWhite, kRed, kGreen, kBlue, kWhite, kRed, kGreen}},
        // What the frame does not cover stays transparent.
        {"frame inside the screen",
         3,
         2,
         kMap,
         {{1, 1, 2, 1, {2, 3}}},
         {kClear, kClear, kClear, kClear, kBlue, kWhite}},
        // A frame reaching past the screen is cut at its edges; one wholly outside draws nothing.
        {"frame past the screen's edges",
         2,
         2,
         kMap,
         {{1, 1, 3, 2, {0, 1, 2, 3, 0, 1}}},
         {kClear, kClear, kClear, kRed}},
        {"frame off the screen", 2, 1, kMap, {{5, 0, 2, 1, {0, 1}}}, {kClear, kClear}},
        {"later frames ignored", 2, 1, kMap, {{0, 0, 2, 1, {0, 0}}, {0, 0, 2, 1, {3, 3}}}, {kRed, kRed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Picture picture;
        ASSERT_TRUE(plat::decode_picture(make_gif(c.width, c.height, c.global_map, c.frames), picture));
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(pixel(picture, x, y), c.expected[size_t(y * c.width + x)]) << x << "," << y;
    }
}

TEST(PictureGif, RefusesFilesWithoutAPicture) {
    const std::string good = make_gif(2, 1, kMap, {{0, 0, 2, 1, {0, 1}}});
    plat::Picture picture;
    ASSERT_TRUE(plat::decode_picture(good, picture));

    std::string no_table = good; // the global colour table taken out, and no local one
    no_table[10] = char(no_table[10] & 0x7F);
    no_table.erase(13, size_t(3) << ((good[10] & 7) + 1));
    std::string no_screen = good;
    no_screen.replace(6, 4, 4, '\0');
    for (const std::string& file : {no_table, no_screen, make_gif(2, 1, kMap, {})})
        EXPECT_FALSE(plat::decode_picture(file, picture));
}

// A frame far larger than the limits is refused even where the screen would cut it down.
TEST(PictureGif, FrameSizeIsLimitedToo) {
    const GifFrame wide{0, 0, 300, 1, std::vector<uint8_t>(300, 1)};
    plat::Picture picture;
    EXPECT_TRUE(plat::decode_picture(make_gif(2, 1, kMap, {wide}), picture, {300, 300, 300}));
    EXPECT_EQ(pixel(picture, 1, 0), kGreen);
    EXPECT_FALSE(plat::decode_picture(make_gif(2, 1, kMap, {wide}), picture, {299, 300, 300 * 300}));
}

} // namespace
