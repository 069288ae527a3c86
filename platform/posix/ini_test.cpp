/*
 * Checks the profile functions against a hand-written file and against files built only through
 * ini_set. The full saved text is compared, so any change beyond the edited line shows up. Reads
 * cover letter case, spaces, quotes, partial numbers, and missing keys, sections and files.
 */
#include "platform/platform.h"
#include "platform/posix/test_folder.h"

#include <gtest/gtest.h>

namespace {

std::string contents(const std::string& path) {
    std::string out;
    // The load result is ignored; a missing file gives an empty string.
    plat::load_file(path, out, 1 << 16);
    return out;
}

TEST(Ini, ReadsLikeTheProfileFunctions) {
    TestFolder dir;
    const std::string file = dir / "settings.ini";
    const std::string text =
        "; comment\r\n[Video]\r\n W = 1024 \r\nfast=-1\r\nname=\"quoted value\"\r\njunk=12abc\r\n"
        "[audio]\nsound=0\n";
    ASSERT_TRUE(plat::save_file_bytes(file, text.data(), text.size()));
    EXPECT_EQ(plat::ini_get_int(file, "video", "w", 0), 1024);
    EXPECT_EQ(plat::ini_get_int(file, "VIDEO", "Fast", 0), -1);
    // strtol stops at the first non-digit, so "12abc" reads as 12 rather than the default.
    EXPECT_EQ(plat::ini_get_int(file, "video", "junk", 5), 12);
    EXPECT_EQ(plat::ini_get(file, "video", "name"), "quoted value");
    EXPECT_EQ(plat::ini_get_int(file, "audio", "sound", 1), 0);
    EXPECT_EQ(plat::ini_get_int(file, "audio", "missing", 7), 7);
    EXPECT_EQ(plat::ini_get_int(file, "nosection", "w", 3), 3);
    EXPECT_EQ(plat::ini_get_int(dir / "absent.ini", "video", "w", 9), 9);
    EXPECT_TRUE(plat::ini_has(file, "Audio", "SOUND"));
}

TEST(Ini, WritesChangeOnlyTheirLine) {
    TestFolder dir;
    const std::string file = dir / "settings.ini";
    ASSERT_TRUE(plat::ini_set(file, "video", "w", "800"));
    ASSERT_TRUE(plat::ini_set(file, "video", "h", "600"));
    ASSERT_TRUE(plat::ini_set(file, "audio", "sound", "1"));
    ASSERT_TRUE(plat::ini_set(file, "VIDEO", "W", "1024")); // same key, other case: replaced in place
    ASSERT_TRUE(plat::ini_set(file, "video", "fps", "1"));  // new key joins its section
    // The new key fps goes before [audio] instead of at the end of the file.
    EXPECT_EQ(contents(file), "[video]\r\nW=1024\r\nh=600\r\nfps=1\r\n[audio]\r\nsound=1\r\n");
    ASSERT_TRUE(plat::ini_delete_key(file, "Video", "H"));
    ASSERT_TRUE(plat::ini_delete_key(file, "video", "never-there"));
    EXPECT_EQ(contents(file), "[video]\r\nW=1024\r\nfps=1\r\n[audio]\r\nsound=1\r\n");
    EXPECT_FALSE(plat::ini_has(file, "video", "h"));
}

} // namespace
