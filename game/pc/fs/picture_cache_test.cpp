/*
 * Builds one-colour BMP files in a temporary folder and runs PictureCache over them. It checks a
 * full decode and a shrunk decode of the same file, a cache hit a second later, and three paths
 * that give nullptr: an undecodable file, an absent one and one that climbs out of the root. It
 * also checks that a rewritten file is picked up after the check interval.
 */
#include "game/pc/fs/picture_cache.h"

#include "game/app/screenshot.h"

#include "platform/platform.h"
#include "platform/posix/test_folder.h"

#include <gtest/gtest.h>

namespace {

// A BMP of w x h pixels, all of one colour.
std::string bmp(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    // Rows lie bmp_stride(w) bytes apart, and each pixel takes three bytes in BMP order: blue,
    // green, red.
    std::vector<uint8_t> rows(bmp_stride(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* px = rows.data() + bmp_stride(w) * static_cast<size_t>(y) + static_cast<size_t>(x) * 3;
            px[0] = b;
            px[1] = g;
            px[2] = r;
        }
    const std::vector<uint8_t> file = bmp_file(w, h, rows);
    return {file.begin(), file.end()};
}

TEST(PictureCache, DecodesShrinksKeepsAndReadsAgainOnlyWhenTheFileChanged) {
    TestFolder dir;
    const std::string& root = dir.path;
    ASSERT_TRUE(plat::root_create_file(root, "a.bmp", bmp(300, 100, 255, 0, 0)));
    ASSERT_TRUE(plat::root_create_file(root, "broken.bmp", "BMnonsense"));
    PictureCache cache;

    const PcImage* full = cache.below_root(root, "a.bmp", 0, 10);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->width, 300);
    EXPECT_EQ(full->rgba[0], 255);
    const PcImage* thumb = cache.below_root(root, "a.bmp", 128, 10);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->width, 100); // shrunk by whole steps: 300 / 3
    EXPECT_EQ(thumb->height, 33);
    EXPECT_NE(thumb->id, full->id);
    const uint32_t id = full->id;
    // Time 11 is within kCheckSeconds of 10, so the slot returns its image without statting the
    // file again.
    EXPECT_EQ(cache.below_root(root, "a.bmp", 0, 11)->id, id); // kept

    EXPECT_EQ(cache.below_root(root, "broken.bmp", 0, 10), nullptr);
    EXPECT_EQ(cache.below_root(root, "missing.bmp", 0, 10), nullptr);
    EXPECT_EQ(cache.below_root(root, "..\\a.bmp", 0, 10), nullptr);

    // A new picture under the same name (another size) is read again once it is looked at.
    ASSERT_TRUE(plat::root_save(root, "a.bmp", bmp(20, 10, 0, 0, 255)));
    // By time 20 the 3-second check has lapsed and the size differs, so the file is read and
    // decoded again and gets a new id.
    const PcImage* again = cache.below_root(root, "a.bmp", 0, 20);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width, 20);
    EXPECT_EQ(again->rgba[2], 255);
    EXPECT_NE(again->id, id);
}

} // namespace
