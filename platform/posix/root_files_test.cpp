#include "platform/platform.h"
#include "platform/posix/test_folder.h"

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

int open_descriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

void write_host(const std::string& native, const std::string& text) {
    std::ofstream(native, std::ios::binary) << text;
}

std::string read_host(const std::string& native) {
    std::ifstream in(native, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every entry under a host folder (links not followed) with its kind and content.
std::map<std::string, std::string> snapshot(const std::string& native) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(native)) {
        const std::string name = fs::relative(entry.path(), native).string();
        if (entry.is_symlink())
            out[name] = "link " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            out[name] = "folder";
        else
            out[name] = read_host(entry.path().string());
    }
    return out;
}

std::vector<std::string> listed(const std::string& root, std::string_view rel) {
    std::vector<plat::RootEntry> entries;
    std::vector<std::string> names;
    if (!plat::root_list(root, rel, entries, 1000)) return {"<unreadable>"};
    for (const auto& entry : entries) names.push_back(entry.name + (entry.folder ? "\\" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

std::string loaded(const std::string& root, std::string_view rel) {
    std::string out;
    return plat::root_load(root, rel, out, 1 << 20) ? out : "<refused>";
}

// A root inside a scratch folder (so ".." would reach the scratch folder), and a check that no
// descriptor is left open by the test.
class RootFiles : public testing::Test {
  protected:
    TestFolder scratch;
    std::string root = scratch / "root";
    std::string host = scratch.native + "/root";
    int descriptors = open_descriptors();

    RootFiles() { fs::create_directory(host); }
    void TearDown() override { EXPECT_EQ(open_descriptors(), descriptors); }
};

TEST_F(RootFiles, RefusedPathsTouchNothing) {
    write_host(host + "/a", "A");
    write_host(scratch.native + "/outside", "O");
    const std::string longest(plat::kMaxPath - root.size() - 1, 'n');
    std::vector<std::string> refused = {"..",
                                        "..\\outside",
                                        "a\\..\\b",
                                        ".",
                                        "a\\.",
                                        "\\a",
                                        "a\\",
                                        "a\\\\b",
                                        "x/y",
                                        "..\\root\\a",
                                        std::string("a\x01"),
                                        std::string("b\tc"),
                                        std::string(plat::kMaxPath, 'n')};
    for (const std::string& rel : refused) EXPECT_FALSE(plat::root_path_valid(rel)) << rel;
    refused.push_back(longest + "n"); // a valid name, too long below this root
    for (const std::string& rel : refused) {
        SCOPED_TRACE(rel);
        std::string out;
        plat::RootEntry entry;
        std::vector<plat::RootEntry> entries;
        EXPECT_FALSE(plat::root_host_path(root, rel, out));
        EXPECT_FALSE(plat::root_list(root, rel, entries, 10));
        EXPECT_FALSE(plat::root_stat(root, rel, entry));
        EXPECT_FALSE(plat::root_load(root, rel, out, 10));
        EXPECT_FALSE(plat::root_save(root, rel, "x"));
        EXPECT_FALSE(plat::root_create_file(root, rel, "x"));
        EXPECT_FALSE(plat::root_make_folder(root, rel));
        EXPECT_FALSE(plat::root_delete_file(root, rel));
        EXPECT_FALSE(plat::root_remove_folder(root, rel));
        EXPECT_FALSE(plat::root_move(root, "a", rel));
        EXPECT_FALSE(plat::root_move(root, rel, "b"));
        EXPECT_FALSE(plat::root_copy(root, "a", rel, 8));
        EXPECT_FALSE(plat::root_copy(root, rel, "b", 8));
        EXPECT_FALSE(plat::root_delete_tree(root, rel, 8));
        EXPECT_EQ(plat::root_stats(root, rel, 8).files, 0);
    }
    EXPECT_EQ(snapshot(scratch.native),
              (std::map<std::string, std::string>{{"outside", "O"}, {"root", "folder"}, {"root/a", "A"}}));
    // The limit itself is allowed; Cyrillic and spaces are ordinary names.
    EXPECT_TRUE(plat::root_path_valid(""));
    EXPECT_TRUE(plat::root_make_folder(root, longest));
    const std::string cyrillic = "\xCF\xE0\xEF\xEA\xE0 1\\\xD4\xE0\xE9\xEB.txt"; // "Папка 1\Файл.txt"
    EXPECT_TRUE(plat::root_make_folder(root, "\xCF\xE0\xEF\xEA\xE0 1"));
    EXPECT_TRUE(plat::root_create_file(root, cyrillic, "c"));
    const std::string utf8 =
        "/\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 1/\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB.txt";
    EXPECT_EQ(read_host(host + utf8), "c");
    std::string path;
    EXPECT_TRUE(plat::root_host_path(root, cyrillic, path));
    EXPECT_EQ(path, host + utf8);
    // The root itself is never deleted, moved or replaced.
    EXPECT_FALSE(plat::root_delete_tree(root, "", 8));
    EXPECT_FALSE(plat::root_move(root, "", "b"));
    EXPECT_FALSE(plat::root_save(root, "", "x"));
    EXPECT_TRUE(fs::is_directory(host));
}

TEST_F(RootFiles, EverydayOperations) {
    ASSERT_TRUE(plat::root_make_folder(root, "docs"));
    EXPECT_FALSE(plat::root_make_folder(root, "docs"));
    ASSERT_TRUE(plat::root_create_file(root, "docs\\a.txt", "first"));
    EXPECT_FALSE(plat::root_create_file(root, "docs\\a.txt", "second"));
    EXPECT_EQ(loaded(root, "docs\\a.txt"), "first");
    ASSERT_TRUE(plat::root_save(root, "docs\\a.txt", "saved"));
    ASSERT_TRUE(plat::root_save(root, "docs\\new.txt", "made by save"));
    EXPECT_EQ(loaded(root, "docs\\a.txt"), "saved");
    EXPECT_FALSE(plat::root_save(root, "docs", "a folder is not replaced"));
    EXPECT_EQ(loaded(root, "docs"), "<refused>");

    write_host(host + "/docs/.profile", "hidden");
    EXPECT_EQ(listed(root, "docs"), (std::vector<std::string>{".profile", "a.txt", "new.txt"}));
    std::vector<plat::RootEntry> entries;
    ASSERT_TRUE(plat::root_list(root, "", entries, 10));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].folder);
    ASSERT_TRUE(plat::root_list(root, "docs", entries, 2));
    EXPECT_EQ(entries.size(), 2u);
    plat::RootEntry entry;
    ASSERT_TRUE(plat::root_stat(root, "docs\\.profile", entry));
    EXPECT_TRUE(entry.hidden);
    EXPECT_EQ(entry.size, 6u);
    EXPECT_EQ(entry.name, ".profile");
    EXPECT_GT(entry.write_time, 1000000000);

    // Existing targets are never replaced; nothing changes.
    ASSERT_TRUE(plat::root_make_folder(root, "other"));
    EXPECT_FALSE(plat::root_move(root, "docs\\a.txt", "docs\\new.txt"));
    EXPECT_FALSE(plat::root_move(root, "docs\\a.txt", "other\\..\\x"));
    EXPECT_FALSE(plat::root_copy(root, "docs\\a.txt", "docs\\new.txt", 8));
    EXPECT_FALSE(plat::root_copy(root, "docs", "other", 8));
    EXPECT_FALSE(plat::root_move(root, "docs", "other"));
    EXPECT_FALSE(plat::root_make_folder(root, "docs\\a.txt"));
    EXPECT_EQ(loaded(root, "docs\\new.txt"), "made by save");
    EXPECT_EQ(listed(root, "other"), std::vector<std::string>{});

    // A folder is never copied or moved into itself.
    EXPECT_FALSE(plat::root_copy(root, "docs", "docs\\inner", 8));
    EXPECT_FALSE(plat::root_move(root, "docs", "docs\\inner"));
    EXPECT_EQ(listed(root, "docs"), (std::vector<std::string>{".profile", "a.txt", "new.txt"}));

    ASSERT_TRUE(plat::root_copy(root, "docs", "other\\copy", 8));
    EXPECT_EQ(listed(root, "other\\copy"), (std::vector<std::string>{".profile", "a.txt", "new.txt"}));
    EXPECT_EQ(loaded(root, "other\\copy\\a.txt"), "saved");
    ASSERT_TRUE(plat::root_move(root, "docs\\a.txt", "other\\moved.txt"));
    EXPECT_EQ(loaded(root, "other\\moved.txt"), "saved");
    const plat::RootStats stats = plat::root_stats(root, "", 8);
    EXPECT_EQ(stats.files, 4);   // docs\new.txt, other\moved.txt, other\copy\{a,new}.txt; no .profile
    EXPECT_EQ(stats.folders, 3); // docs, other, other\copy
    EXPECT_EQ(stats.bytes, 12u + 5 + 5 + 12);

    EXPECT_FALSE(plat::root_remove_folder(root, "docs")); // not empty
    EXPECT_FALSE(plat::root_delete_file(root, "docs"));   // not a file
    EXPECT_TRUE(plat::root_delete_file(root, "docs\\new.txt"));
    EXPECT_FALSE(plat::root_delete_file(root, "docs\\new.txt"));
    EXPECT_TRUE(plat::root_delete_tree(root, "docs", 8));
    EXPECT_TRUE(plat::root_delete_tree(root, "other\\moved.txt", 8));
    EXPECT_EQ(listed(root, ""), std::vector<std::string>{"other\\"});
}

TEST_F(RootFiles, PermissionBitsAndWriteTimeAreCopied) {
    const mode_t old_mask = umask(022);
    ASSERT_TRUE(plat::root_make_folder(root, "src"));
    ASSERT_TRUE(plat::root_create_file(root, "src\\tool", "#!"));
    ASSERT_EQ(::chmod((host + "/src/tool").c_str(), 0750), 0);
    const timespec old_time[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (host + "/src/tool").c_str(), old_time, 0), 0);
    ASSERT_EQ(::chmod((host + "/src").c_str(), 0555), 0); // a read-only folder is still filled
    ASSERT_TRUE(plat::root_copy(root, "src", "dst", 8));
    struct stat st {};
    ASSERT_EQ(::stat((host + "/dst/tool").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    ASSERT_EQ(::stat((host + "/dst").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0555u);
    // A replaced file keeps its mode.
    ASSERT_TRUE(plat::root_save(root, "dst\\tool", "new"));
    ASSERT_EQ(::stat((host + "/dst/tool").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
    ::chmod((host + "/src").c_str(), 0755);
    ::chmod((host + "/dst").c_str(), 0755);
    umask(old_mask);
}

} // namespace
