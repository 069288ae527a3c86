/*
 * Checks the mipmap helpers on small hand-made images. The tests cover chain sizes down to 1 x 1,
 * the alpha-weighted colour and alpha of single 2 x 2 blocks in both modes, the repeated neighbour
 * at a 1-texel edge, and the row order of flipped_image.
 */
#include "game/render/mipmap.h"

#include <gtest/gtest.h>

namespace {

RgbaImage image(int width, int height, std::vector<uint8_t> rgba) {
    return {width, height, std::move(rgba)};
}

TEST(Mipmap, ChainHalvesEachDimensionDownToOne) {
    const RgbaImage level0 = image(64, 16, std::vector<uint8_t>(64 * 16 * 4, 200));
    const std::vector<RgbaImage> chain = mip_chain(level0, MipAlpha::Mean);
    // The height reaches 1 after four halvings and stays there, while the width keeps halving down
    // to 1.
    const std::vector<std::pair<int, int>> sizes{{32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
    ASSERT_EQ(chain.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(chain[i].width, sizes[i].first) << i;
        EXPECT_EQ(chain[i].height, sizes[i].second) << i;
        EXPECT_EQ(chain[i].rgba.size(), static_cast<size_t>(chain[i].width * chain[i].height * 4));
        EXPECT_EQ(chain[i].rgba[0], 200); // a flat picture stays flat
    }
    // A 1 x 1 input already satisfies the stop condition, so the chain is empty.
    EXPECT_TRUE(mip_chain(image(1, 1, {1, 2, 3, 4}), MipAlpha::Mean).empty());
}

TEST(Mipmap, TexelsAreWeightedByAlpha) {
    struct Case {
        const char* what;
        std::vector<uint8_t> block; // 2 x 2, row by row
        MipAlpha mode;
        std::array<uint8_t, 4> want;
    };
    // The expected values follow from weights of alpha + 1. For the single opaque texel, the
    // weights total 259, so Mean gives 259 / 4 - 1 = 63 and Foliage gives (3 * 259 / 4 - 3) / 2 =
    // 95.
    const std::vector<Case> cases{
        {"transparent keeps its colour",
         {10, 20, 30, 0, 20, 30, 40, 0, 30, 40, 50, 0, 40, 50, 60, 0},
         MipAlpha::Mean,
         {25, 35, 45, 0}},
        {"one opaque texel",
         {255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0},
         MipAlpha::Mean,
         {252, 0, 2, 63}},
        {"one opaque leaf texel",
         {255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0},
         MipAlpha::Foliage,
         {252, 0, 2, 95}},
        {"opaque leaves stay at 255", std::vector<uint8_t>(16, 255), MipAlpha::Foliage, {255, 255, 255, 255}},
        {"leaves never pass the densest texel",
         {0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 100},
         MipAlpha::Foliage,
         {0, 0, 0, 100}},
        {"transparent leaves stay transparent", std::vector<uint8_t>(16, 0), MipAlpha::Foliage, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const RgbaImage half = half_level(image(2, 2, c.block), c.mode);
        ASSERT_EQ(half.width, 1);
        ASSERT_EQ(half.height, 1);
        EXPECT_EQ(half.rgba, std::vector<uint8_t>(c.want.begin(), c.want.end())) << c.what;
    }
}

TEST(Mipmap, OneTexelWideRepeatsTheMissingNeighbour) {
    // 1 x 2 column: an opaque white over a transparent black. Its partner repeats, so the
    // weights are 256, 256, 1, 1 and the mean alpha (514 / 4 - 1) is 127.
    const RgbaImage half = half_level(image(1, 2, {255, 255, 255, 255, 0, 0, 0, 0}), MipAlpha::Mean);
    // Colour is (2 * 256 * 255) / 514 = 254.
    EXPECT_EQ(half.rgba, (std::vector<uint8_t>{254, 254, 254, 127}));
    const RgbaImage wide =
        half_level(image(4, 1, {0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 0, 9, 9, 9, 0}), MipAlpha::Mean);
    ASSERT_EQ(wide.width, 2);
    ASSERT_EQ(wide.height, 1);
    EXPECT_EQ(wide.rgba, (std::vector<uint8_t>{0, 0, 0, 255, 9, 9, 9, 0}));
}

TEST(Mipmap, UploadImageIsUpsideDown) {
    Canvas c;
    canvas_begin(c, 2, 3);
    // put_rgb stores alpha 255, and untouched canvas pixels read back as all zero.
    put_rgb(c, 1, 0, 1, 2, 3);     // top row
    put_rgba(c, 0, 2, 4, 5, 6, 7); // bottom row
    const RgbaImage img = flipped_image(c);
    ASSERT_EQ(img.rgba.size(), 24u);
    EXPECT_EQ(std::vector<uint8_t>(img.rgba.begin(), img.rgba.begin() + 8),
              (std::vector<uint8_t>{4, 5, 6, 7, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(img.rgba.begin() + 16, img.rgba.end()),
              (std::vector<uint8_t>{0, 0, 0, 0, 1, 2, 3, 255}));
}

} // namespace
