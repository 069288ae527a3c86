/*
 * Checks that bmp_stride rounds up to four bytes for widths on both sides of the boundary. It also
 * checks that bmp_file puts each header field at its BMP offset, using a three-row image so the
 * image size is stride times three. A last test fixes the screenshot file name format.
 */
#include "game/app/screenshot.h"

#include <gtest/gtest.h>

namespace {

// Little-endian 32-bit read; the top byte is widened first so the shift by 24 stays unsigned.
uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(Screenshot, BmpRowsArePaddedToFourBytes) {
    struct Case {
        int width;
        size_t stride;
    };
    for (const Case c :
         {Case{1, 4}, Case{2, 8}, Case{3, 12}, Case{5, 16}, Case{640, 1920}, Case{641, 1924}}) {
        EXPECT_EQ(bmp_stride(c.width), c.stride) << c.width;
        const std::vector<uint8_t> rows(c.stride * 3, 0x7F);
        const std::vector<uint8_t> file = bmp_file(c.width, 3, rows);
        ASSERT_EQ(file.size(), 54 + c.stride * 3);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(read32(file, 2), file.size());
        EXPECT_EQ(read32(file, 10), 54u);
        EXPECT_EQ(read32(file, 14), 40u);
        EXPECT_EQ(read32(file, 18), static_cast<uint32_t>(c.width));
        EXPECT_EQ(read32(file, 22), 3u);
        EXPECT_EQ(file[26] | file[27] << 8, 1);  // planes
        EXPECT_EQ(file[28] | file[29] << 8, 24); // bits
        EXPECT_EQ(read32(file, 30), 0u);         // no compression
        EXPECT_EQ(read32(file, 34), c.stride * 3);
    }
}

TEST(Screenshot, FileNameCarriesTheLocalTime) {
    EXPECT_EQ(screenshot_file_name({2001, 9, 3, 7, 5, 9, 1}), "\\Снимок 2001-09-03 07-05-09.bmp");
}

} // namespace
