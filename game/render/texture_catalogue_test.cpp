/*
 * Checks the catalogue three ways. First, that entries are unique, fit the canvas and paint at
 * their declared size. Second, that painting every start-up picture twice gives identical bytes,
 * which also match stored FNV-1a fingerprints. Third, that chosen pixels have exact RGBA values.
 * paint_startup_pictures replays the start-up order, with two face pictures drawn after the
 * catalogue from the same random sequence, so any change in catalogue order or draw counts also
 * shifts their fingerprints.
 */
#include "game/render/texture_catalogue.h"

#include "common/fnv1a.h"
#include "game/render/faces.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Every picture painted at start-up, in order: the catalogue, then the officer's and the
// player's default faces, which draw on from the same sequence.
std::map<int, std::vector<uint8_t>> paint_startup_pictures() {
    std::map<int, std::vector<uint8_t>> pictures;
    Canvas canvas;
    paint_catalogue(canvas, [&](int index, const Canvas& c) {
        // Copies only the first canvas_bytes(c) bytes, the current picture's size, before the next
        // entry repaints the same canvas.
        pictures[index].assign(c.pixels.begin(), c.pixels.begin() + static_cast<long>(canvas_bytes(c)));
    });
    // Faces are kept under 23 and 24, indices the catalogue leaves free. They are painted straight
    // after the catalogue, without reseeding.
    paint_face_picture(canvas, {}, true);
    pictures[23].assign(canvas.pixels.begin(),
                        canvas.pixels.begin() + static_cast<long>(canvas_bytes(canvas)));
    paint_face_picture(canvas, {.sex = 1}, false);
    pictures[24].assign(canvas.pixels.begin(),
                        canvas.pixels.begin() + static_cast<long>(canvas_bytes(canvas)));
    return pictures;
}

TEST(TextureCatalogue, EntriesAreDistinctAndFitTheCanvas) {
    std::set<int> seen;
    for (const CatalogueEntry& e : texture_catalogue()) {
        // insert().second is false on a duplicate index.
        EXPECT_TRUE(seen.insert(e.index).second) << e.index;
        EXPECT_LE(e.width * e.height, kCanvasMaxPixels) << e.index;
        Canvas c;
        ASSERT_TRUE(paint_catalogue_texture(e.index, c));
        EXPECT_EQ(c.width, e.width);
        EXPECT_EQ(c.height, e.height);
    }
    EXPECT_EQ(seen.size(), 46u);
    // These indices must stay out of the catalogue; 23 and 24 are used by the faces in the
    // start-up pictures.
    for (const int empty : {23, 24, 45, 46, 47, 51, 52, 105, 133}) EXPECT_FALSE(seen.count(empty)) << empty;
    Canvas c;
    EXPECT_FALSE(paint_catalogue_texture(45, c));
}

TEST(TextureCatalogue, TwoRunsPaintTheSamePictures) {
    const auto first = paint_startup_pictures();
    const auto second = paint_startup_pictures();
    // Two full runs must agree byte for byte; each run reseeds inside paint_catalogue.
    EXPECT_EQ(first, second);
    // The fingerprints of this build's pictures: a change to any painter, to the painting order
    // or to the random generator shows up here.
    const std::map<int, uint32_t> golden{
        {0, 0xDC6B3421},  {1, 0x6C08CA5F},  {2, 0xC3A72F3E},  {3, 0x800AF4BA},  {4, 0x9177215D},
        {5, 0x5AF705FD},  {6, 0xA7E77DC5},  {7, 0x3B626FC5},  {8, 0x0540BAFD},  {9, 0x5E523551},
        {10, 0xDE4B6BA3}, {11, 0x12B56DE1}, {12, 0xA264A901}, {13, 0x6A083924}, {14, 0x4D7FAE2D},
        {15, 0x9CFAE66D}, {16, 0x2DFD5DE5}, {17, 0x0DB95FF0}, {18, 0x57768196}, {19, 0xE825DDEB},
        {20, 0x0AD1E561}, {21, 0xEB12F95D}, {22, 0x0450CFA5}, {23, 0x96E4C079}, {24, 0x9E736F35},
        {25, 0xA52F5065}, {26, 0x81C008C5}, {27, 0xC9B4027D}, {28, 0x53AE84AC}, {29, 0x6BCC8E75},
        {30, 0x59A94C45}, {31, 0xA2A534C5}, {32, 0x5260B3B5}, {33, 0xFE8147C5}, {34, 0x53CB15C5},
        {35, 0x85B345C4}, {36, 0x45EA1C01}, {37, 0xE642E33D}, {38, 0x2DFCADC5}, {39, 0x3C23CDC5},
        {40, 0x9CD4B3C5}, {41, 0x166EF569}, {42, 0xB650BC87}, {43, 0x9E9AD745}, {44, 0xDBAD7C13},
        {48, 0x5EFD1205}, {49, 0xA2DFF0A5}, {50, 0xCFA8516D},
    };
    // 46 catalogue pictures plus the two faces make 48, matching the golden table. A size mismatch
    // stops the test here instead of reaching golden.at with an unknown index.
    ASSERT_EQ(first.size(), golden.size());
    for (const auto& [index, rgba] : first)
        EXPECT_EQ(fnv1a(rgba.data(), rgba.size()), golden.at(index)) << "texture " << index;
}

// One expected RGBA value at (x, y) of one texture.
struct Pin {
    int index, x, y;
    Rgba want;
};

TEST(TextureCatalogue, PixelsTheLayoutFixes) {
    // Each pin lies on a pixel that its painter sets to a fixed colour, such as grout, frames,
    // bevels or plain fills. Painting a texture alone, with the generator at any state, must still
    // give these values.
    const std::vector<Pin> pins{
        {0, 0, 0, {0x6E, 0x69, 0x5F, 255}},    {0, 33, 1, {0x7E, 0x79, 0x6F, 255}}, // grout, second line +16
        {1, 0, 30, {0x88, 0x92, 0x98, 255}},   {1, 30, 0, {0xBA, 0xC4, 0xCA, 255}}, // dark left, light top
        {2, 32, 5, {0xA4, 0xA2, 0x9A, 255}},   {2, 0, 7, {0x90, 0x8E, 0x86, 255}},  // seams
        {3, 0, 5, {0x9A, 0x9A, 0x96, 255}},    {3, 8, 5, {0xE0, 0xDC, 0xC8, 255}},
        {3, 5, 5, {0xFF, 0xFA, 0xE6, 255}},    {6, 17, 9, {178, 204, 218, 30}},
        {7, 3, 0, {0x00, 0x20, 0x80, 255}},    {7, 3, 8, {0x3E, 0x5E, 0xBE, 255}},
        {7, 3, 5, {0x28, 0x48, 0xA8, 255}},    {9, 0, 0, {0x2E, 0x7A, 0x2A, 0}},
        {10, 31, 10, {0xCF, 0xCF, 0xC4, 255}}, {10, 61, 50, {0xCF, 0xCF, 0xC4, 255}},
        {20, 5, 15, {6, 6, 8, 255}},           {20, 31, 3, {0x2C, 0x2C, 0x30, 255}},
        {25, 2, 10, {0x70, 0x78, 0x80, 255}},  {25, 10, 31, {0x90, 0x98, 0xA0, 255}},
        {26, 0, 10, {0x7E, 0x8E, 0xA2, 255}},  {29, 0, 0, {0, 0, 0, 255}},
        {30, 13, 4, {0xC0, 0x28, 0x28, 255}},  {30, 15, 4, {0x1E, 0x4A, 0xA0, 255}},
        {33, 5, 5, {0x6A, 0x9A, 0xC8, 255}},   {33, 5, 20, {0x7A, 0xAA, 0xD4, 255}},
        {33, 16, 5, {0xD8, 0xE0, 0xE8, 255}},  {38, 0, 0, {0xC0, 0x30, 0x30, 255}},
        {38, 9, 9, {0xAC, 0x1C, 0x1C, 255}},   {38, 8, 0, {0xF0, 0xEC, 0xE0, 255}},
        {39, 0, 4, {246, 246, 242, 78}},       {39, 8, 4, {246, 246, 242, 104}},
        {41, 12, 7, {0xB0, 0xB0, 0xA8, 255}},  {41, 12, 12, {0x28, 0x30, 0x38, 255}},
        {48, 0, 1, {0xCA, 0xCA, 0xCA, 255}},   {48, 3, 2, {255, 255, 255, 255}},
        {49, 32, 32, {0xF4, 0xF0, 0xE4, 255}}, {49, 0, 0, {0x6A, 0x3A, 0x1C, 255}},
        {49, 32, 1, {0xC8, 0xA0, 0x40, 255}},  {49, 31, 7, {0x20, 0x20, 0x20, 255}},
    };
    Canvas c;
    for (const Pin& pin : pins) {
        ASSERT_TRUE(paint_catalogue_texture(pin.index, c));
        const Rgba got = canvas_pixel(c, pin.x, pin.y);
        // Prints the channels through int, so uint8_t values show as numbers rather than
        // characters.
        EXPECT_TRUE(got.r == pin.want.r && got.g == pin.want.g && got.b == pin.want.b && got.a == pin.want.a)
            << "texture " << pin.index << " at " << pin.x << "," << pin.y << ": " << int(got.r) << " "
            << int(got.g) << " " << int(got.b) << " " << int(got.a);
    }
}

} // namespace
