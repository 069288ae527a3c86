/*
 * Tests the POSIX file layer against the program's conventions. Names and text given in CP1251 are
 * stored on disk in another spelling. A save replaces a file whole or not at all, private files
 * get owner-only modes, and moves and copies honour a request not to replace. Folders, attributes,
 * wildcards and the path length limit follow the rules the program expects. Each test works inside
 * its own TestFolder and builds program paths with `dir / name`.
 */
#include "platform/platform.h"
#include "platform/posix/test_folder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// True only when the platform byte save reports success for the whole string.
bool write_text(const std::string& path, const std::string& text) {
    return plat::save_file_bytes(path, text.data(), text.size());
}

// Reads up to 1 << 20 bytes (1 MiB). A failed load returns "<missing>", so a failing expectation
// prints that rather than an empty string.
std::string read_text(const std::string& path) {
    std::string out;
    return plat::load_file(path, out, 1 << 20) ? out : "<missing>";
}

TEST(Files, CyrillicNamesRoundTripThroughTheDisk) {
    TestFolder dir;
    const std::string name = dir / "\xD1\xED\xE8\xEC\xEE\xEA.txt"; // "Снимок.txt" in CP1251
    ASSERT_TRUE(write_text(name, "abc"));
    struct stat st {};
    // This raw stat bypasses the platform layer. Its success shows that the file lies on disk
    // under these host bytes, not under the CP1251 bytes the program passed.
    EXPECT_EQ(::stat((dir.native + "/\xD0\xA1\xD0\xBD\xD0\xB8\xD0\xBC\xD0\xBE\xD0\xBA.txt").c_str(), &st), 0);
    EXPECT_EQ(read_text(name), "abc");
    char buffer[8];
    // The count read is capped by the size passed (2), even though the file holds 3 bytes. A
    // missing file gives -1.
    EXPECT_EQ(plat::load_file_bytes(name, buffer, 2), 2);
    EXPECT_EQ(plat::load_file_bytes(dir / "missing", buffer, 2), -1);
}

TEST(Files, TextForTheUserIsWrittenInUtf8AndReadBack) {
    TestFolder dir;
    // "Отчёт — 60 fps" in CP1251: Cyrillic, the yo, a dash from the upper half and plain ASCII.
    const std::string cp1251 = "\xCE\xF2\xF7\xB8\xF2 \x97 60 fps\r\n";
    const std::string utf8 = "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82 \xE2\x80\x94 60 fps\r\n";
    // Only the Cyrillic letters and the dash change; the ASCII and the CR LF ending pass through
    // as they are.
    EXPECT_EQ(plat::host_text(cp1251), utf8);
    ASSERT_TRUE(plat::save_host_text_file(dir / "gfx.txt", cp1251));
    const std::string written = read_text(dir / "gfx.txt");
    EXPECT_EQ(written, utf8);
    // Converting the written text back must give the exact CP1251 bytes, so characters CP1251 has
    // survive the round trip.
    EXPECT_EQ(plat::host_text_to_cp1251(written), cp1251);
    // What CP1251 cannot show comes back as one "?" each.
    EXPECT_EQ(plat::host_text_to_cp1251("\xE4\xB8\xAD/\xF0\x9F\x98\x80"), "?/?");
}

TEST(Files, SaveReplacesWholeFileAndKeepsOldOneOnFailure) {
    TestFolder dir;
    const std::string file = dir / "a.ini";
    // The first text is longer than the second, so reading "second" alone shows the file was
    // replaced rather than overwritten in place.
    ASSERT_TRUE(write_text(file, "first version, long"));
    ASSERT_TRUE(write_text(file, "second"));
    EXPECT_EQ(read_text(file), "second");
    // A write cut short (here by a file-size limit, which holds even for root) fails and leaves
    // the old file untouched.
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit small = old_limit;
    // 8 bytes is shorter than the third text, so that write runs into the limit part way.
    small.rlim_cur = 8;
    // With SIGXFSZ ignored, the over-limit write fails with an error instead of the signal ending
    // the test process. The limit and the handler are both restored before any expectation runs.
    auto* old_handler = ::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = write_text(file, "a third version, too long for the limit");
    setrlimit(RLIMIT_FSIZE, &old_limit);
    ::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(read_text(file), "second");
    // No temporary files are left behind either way.
    std::set<std::string> names;
    plat::FindData found;
    auto* find = plat::fs_find_first(dir / "*", found);
    // Collects every name the enumeration yields, "." and ".." included, until fs_find_next
    // reports no more. A null handle skips the loop.
    for (bool more = find != nullptr; more; more = plat::fs_find_next(find, found)) names.insert(found.name);
    plat::fs_find_close(find);
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "a.ini"}));
}

TEST(Files, PrivateFilesAreReadableByTheUserOnly) {
    TestFolder dir;
    const std::string file = dir / "session.ini";
    ASSERT_TRUE(plat::save_file_bytes(file, "x", 1, true));
    struct stat st {};
    ASSERT_EQ(::stat(plat::native_path(file).c_str(), &st), 0);
    // Only the permission bits are compared: 0600 is read and write for the owner and nothing for
    // anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(plat::ini_set(file, "session", "nick", "a", true));
    // ini_delete_key saves with private_to_user false, so this check shows that replacing an
    // existing file does not reset its mode.
    ASSERT_TRUE(plat::ini_delete_key(file, "session", "nick")); // a rewrite keeps the mode
    ASSERT_EQ(::stat(plat::native_path(file).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Files, MoveAndCopyNeverReplaceWhenAskedNotTo) {
    TestFolder dir;
    ASSERT_TRUE(write_text(dir / "a", "A"));
    ASSERT_TRUE(write_text(dir / "b", "B"));
    // Neither a move nor a copy with true as its last argument may land on an existing name, and b
    // must still hold "B" afterwards.
    EXPECT_FALSE(plat::fs_move(dir / "a", dir / "b"));
    EXPECT_FALSE(plat::fs_copy(dir / "a", dir / "b", true));
    EXPECT_EQ(read_text(dir / "b"), "B");
    EXPECT_TRUE(plat::fs_copy(dir / "a", dir / "b", false));
    EXPECT_EQ(read_text(dir / "b"), "A");
    EXPECT_TRUE(plat::fs_move(dir / "a", dir / "c"));
    // -1 marks a path that no longer exists.
    EXPECT_EQ(plat::fs_attributes(dir / "a"), -1);
    EXPECT_EQ(read_text(dir / "c"), "A");
}

TEST(Files, FoldersAttributesAndWildcards) {
    TestFolder dir;
    EXPECT_TRUE(plat::fs_make_folder(dir / "sub"));
    EXPECT_FALSE(plat::fs_make_folder(dir / "sub"));
    // Program paths separate folders with a backslash, even on POSIX.
    ASSERT_TRUE(write_text(dir / "sub\\Notes.TXT", "n"));
    ASSERT_TRUE(write_text(dir / "sub\\pic.gif", "g"));
    EXPECT_TRUE(plat::fs_attributes(dir / "sub") & plat::kAttrDirectory);
    EXPECT_FALSE(plat::fs_attributes(dir / "sub\\pic.gif") & plat::kAttrDirectory);
    EXPECT_FALSE(plat::fs_remove_folder(dir / "sub")); // not empty
    EXPECT_FALSE(plat::fs_delete(dir / "sub"));        // folders are not files

    plat::FindData found;
    auto* find = plat::fs_find_first(dir / "sub\\*.txt", found);
    ASSERT_NE(find, nullptr);
    // "*.txt" matches "Notes.TXT", and the name comes back in its stored case.
    EXPECT_EQ(found.name, "Notes.TXT");
    EXPECT_EQ(found.size, 1u);
    EXPECT_FALSE(plat::fs_find_next(find, found));
    plat::fs_find_close(find);
    EXPECT_EQ(plat::fs_find_first(dir / "sub\\*.bmp", found), nullptr);
}

TEST(Files, OverlongPathsAreRefusedNotCut) {
    TestFolder dir;
    std::string out = "unchanged";
    // 300 characters exceed the path limit. The join fails and leaves `out` as it was instead of
    // storing a cut path.
    EXPECT_FALSE(plat::path_join(out, dir.path, std::string(300, 'x')));
    EXPECT_EQ(out, "unchanged");
    EXPECT_FALSE(plat::save_file_bytes(dir.path + "\\" + std::string(300, 'x'), "x", 1));
}

} // namespace
