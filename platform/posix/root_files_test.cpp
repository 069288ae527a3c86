/*
 * Tests the plat root_* file API, which takes backslash-separated relative names, confines them to
 * one root folder and reports plain success or failure. Each RootFiles test makes its root inside
 * a scratch TestFolder, acts only through plat calls, then checks the host side with
 * std::filesystem and the snapshot, read_host, listed and loaded helpers. TearDown compares the
 * process's open descriptor count with the count taken at construction, so a plat call that leaks
 * a descriptor fails the test. FileSizeLimit and FakeCrossDevice are scoped guards over
 * process-wide state (the file-size limit with SIGXFSZ, and a plat switch that makes moves act as
 * if across file systems), undone when they go out of scope.
 */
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

// Counts the entries of /proc/self/fd, which is Linux-only. The iterator's own descriptor is
// counted on every call, so comparing two counts is unaffected by it.
int open_descriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

void write_host(const std::string& native, const std::string& text) {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the next line reads it; binary mode keeps the bytes as given.
    std::ofstream(native, std::ios::binary) << text;
}

std::string read_host(const std::string& native) {
    std::ifstream in(native, std::ios::binary);
    // A marker string keeps an absent file distinct from an empty one in comparisons.
    if (!in) return "<missing>";
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every entry under a host folder (links not followed) with its kind and content.
std::map<std::string, std::string> snapshot(const std::string& native) {
    std::map<std::string, std::string> out;
    // The iterator does not descend through directory links by default, so a link is recorded by
    // its target and what lies behind it is never read; keys use '/' relative to the given folder,
    // and the map's order makes two snapshots comparable.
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

// A trailing backslash marks folders, and sorting removes any dependence on the order root_list
// returns; a failed listing becomes "<unreadable>" so it differs from an empty folder.
std::vector<std::string> listed(const std::string& root, std::string_view rel) {
    std::vector<plat::RootEntry> entries;
    std::vector<std::string> names;
    if (!plat::root_list(root, rel, entries, 1000)) return {"<unreadable>"};
    for (const auto& entry : entries) names.push_back(entry.name + (entry.folder ? "\\" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

// Loads up to 1 MiB; any refusal becomes "<refused>", distinct from an empty file.
std::string loaded(const std::string& root, std::string_view rel) {
    std::string out;
    return plat::root_load(root, rel, out, 1 << 20) ? out : "<refused>";
}

// A root inside a scratch folder (so ".." would reach the scratch folder), and a check that no
// descriptor is left open by the test.
class RootFiles : public testing::Test {
  protected:
    // Members are built in declaration order: scratch first, then root (the form handed to plat
    // calls) and host (the same folder as a native path), then the descriptor count.
    TestFolder scratch;
    std::string root = scratch / "root";
    std::string host = scratch.native + "/root";
    // Taken after scratch exists, so whatever TestFolder holds open is in the baseline.
    int descriptors = open_descriptors();

    RootFiles() { fs::create_directory(host); }
    // TearDown runs before the members are destroyed, so scratch still exists when the count is
    // compared.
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
    // These fail on their own, whatever the root; the name only too long for this root is valid as
    // a name, so it is added after this check.
    for (const std::string& rel : refused) EXPECT_FALSE(plat::root_path_valid(rel)) << rel;
    refused.push_back(longest + "n"); // a valid name, too long below this root
    // Each refused name is tried in every operation, both as a source and as a target, against an
    // existing file a.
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
    // Nothing was created or removed anywhere in scratch, including beside the root.
    EXPECT_EQ(snapshot(scratch.native),
              (std::map<std::string, std::string>{{"outside", "O"}, {"root", "folder"}, {"root/a", "A"}}));
    // The limit itself is allowed; Cyrillic and spaces are ordinary names.
    EXPECT_TRUE(plat::root_path_valid(""));
    // A name that makes the full path exactly the limit is accepted.
    EXPECT_TRUE(plat::root_make_folder(root, longest));
    // plat names use a single-byte encoding, which the last test names as CP1251, while the host
    // stores the same name as UTF-8.
    const std::string cyrillic = "\xCF\xE0\xEF\xEA\xE0 1\\\xD4\xE0\xE9\xEB.txt"; // "Папка 1\Файл.txt"
    EXPECT_TRUE(plat::root_make_folder(root, "\xCF\xE0\xEF\xEA\xE0 1"));
    EXPECT_TRUE(plat::root_create_file(root, cyrillic, "c"));
    // The same path as the host holds it, UTF-8 with '/' separators; root_host_path must produce
    // exactly this.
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
    // make_folder and create_file refuse an existing name and leave the first content.
    ASSERT_TRUE(plat::root_make_folder(root, "docs"));
    EXPECT_FALSE(plat::root_make_folder(root, "docs"));
    ASSERT_TRUE(plat::root_create_file(root, "docs\\a.txt", "first"));
    EXPECT_FALSE(plat::root_create_file(root, "docs\\a.txt", "second"));
    EXPECT_EQ(loaded(root, "docs\\a.txt"), "first");
    // save replaces an existing file or creates a missing one.
    ASSERT_TRUE(plat::root_save(root, "docs\\a.txt", "saved"));
    ASSERT_TRUE(plat::root_save(root, "docs\\new.txt", "made by save"));
    EXPECT_EQ(loaded(root, "docs\\a.txt"), "saved");
    // save does not replace a folder, and load refuses a folder.
    EXPECT_FALSE(plat::root_save(root, "docs", "a folder is not replaced"));
    EXPECT_EQ(loaded(root, "docs"), "<refused>");

    // A dot file made from the host is still listed, but root_stat reports it hidden.
    write_host(host + "/docs/.profile", "hidden");
    EXPECT_EQ(listed(root, "docs"), (std::vector<std::string>{".profile", "a.txt", "new.txt"}));
    std::vector<plat::RootEntry> entries;
    ASSERT_TRUE(plat::root_list(root, "", entries, 10));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].folder);
    // A limit of 2 trims the three entries to two and still reports success.
    ASSERT_TRUE(plat::root_list(root, "docs", entries, 2));
    EXPECT_EQ(entries.size(), 2u);
    plat::RootEntry entry;
    ASSERT_TRUE(plat::root_stat(root, "docs\\.profile", entry));
    EXPECT_TRUE(entry.hidden);
    EXPECT_EQ(entry.size, 6u);
    EXPECT_EQ(entry.name, ".profile");
    // Only checks that a real time was filled in, not a default zero.
    EXPECT_GT(entry.write_time, 1000000000);

    // Existing targets are never replaced; nothing changes.
    ASSERT_TRUE(plat::root_make_folder(root, "other"));
    EXPECT_FALSE(plat::root_move(root, "docs\\a.txt", "docs\\new.txt"));
    // other\..\x is an invalid name, so this fails before any target check.
    EXPECT_FALSE(plat::root_move(root, "docs\\a.txt", "other\\..\\x"));
    EXPECT_FALSE(plat::root_copy(root, "docs\\a.txt", "docs\\new.txt", 8));
    // Copying or moving onto an existing folder does not merge into it.
    EXPECT_FALSE(plat::root_copy(root, "docs", "other", 8));
    EXPECT_FALSE(plat::root_move(root, "docs", "other"));
    EXPECT_FALSE(plat::root_make_folder(root, "docs\\a.txt"));
    EXPECT_EQ(loaded(root, "docs\\new.txt"), "made by save");
    EXPECT_EQ(listed(root, "other"), std::vector<std::string>{});

    // A folder is never copied or moved into itself.
    EXPECT_FALSE(plat::root_copy(root, "docs", "docs\\inner", 8));
    EXPECT_FALSE(plat::root_move(root, "docs", "docs\\inner"));
    EXPECT_EQ(listed(root, "docs"), (std::vector<std::string>{".profile", "a.txt", "new.txt"}));

    // The copy takes the hidden .profile too, as the listing shows.
    ASSERT_TRUE(plat::root_copy(root, "docs", "other\\copy", 8));
    EXPECT_EQ(listed(root, "other\\copy"), (std::vector<std::string>{".profile", "a.txt", "new.txt"}));
    EXPECT_EQ(loaded(root, "other\\copy\\a.txt"), "saved");
    ASSERT_TRUE(plat::root_move(root, "docs\\a.txt", "other\\moved.txt"));
    EXPECT_EQ(loaded(root, "other\\moved.txt"), "saved");
    // Worked totals: hidden .profile is left out, the root itself is not a counted folder, and
    // bytes are "made by save" (12) + "saved" (5) for moved.txt + the copies of a.txt (5) and
    // new.txt (12).
    const plat::RootStats stats = plat::root_stats(root, "", 8);
    EXPECT_EQ(stats.files, 4);   // docs\new.txt, other\moved.txt, other\copy\{a,new}.txt; no .profile
    EXPECT_EQ(stats.folders, 3); // docs, other, other\copy
    EXPECT_EQ(stats.bytes, 12u + 5 + 5 + 12);

    // remove_folder needs an empty folder and delete_file refuses a folder, while delete_tree
    // takes a whole folder, hidden file included, or a single file.
    EXPECT_FALSE(plat::root_remove_folder(root, "docs")); // not empty
    EXPECT_FALSE(plat::root_delete_file(root, "docs"));   // not a file
    EXPECT_TRUE(plat::root_delete_file(root, "docs\\new.txt"));
    EXPECT_FALSE(plat::root_delete_file(root, "docs\\new.txt"));
    EXPECT_TRUE(plat::root_delete_tree(root, "docs", 8));
    EXPECT_TRUE(plat::root_delete_tree(root, "other\\moved.txt", 8));
    EXPECT_EQ(listed(root, ""), std::vector<std::string>{"other\\"});
}

TEST_F(RootFiles, PermissionBitsAndWriteTimeAreCopied) {
    // A fixed umask makes created modes independent of the caller; the old mask is restored at the
    // end.
    const mode_t old_mask = umask(022);
    ASSERT_TRUE(plat::root_make_folder(root, "src"));
    ASSERT_TRUE(plat::root_create_file(root, "src\\tool", "#!"));
    ASSERT_EQ(::chmod((host + "/src/tool").c_str(), 0750), 0);
    const timespec old_time[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (host + "/src/tool").c_str(), old_time, 0), 0);
    // dst must end read-only and still hold tool, so the copied mode must not stop the copy
    // filling the folder.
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

// A file-size limit makes writes fail half-way, deterministically and even for root.
class FileSizeLimit {
  public:
    // SIGXFSZ is ignored so that passing the limit makes the write fail rather than ending the
    // process; only the soft limit is lowered, so the destructor can raise it back.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, old_handler_);
    }

  private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

struct FakeCrossDevice {
    // Switches plat moves into the cross-device path until destroyed; the destructor runs even
    // after a failed expectation, so the switch never outlives its scope.
    FakeCrossDevice() { plat::set_fake_cross_device_moves(true); }
    ~FakeCrossDevice() { plat::set_fake_cross_device_moves(false); }
};

TEST_F(RootFiles, LinksBelowTheRootAreNeverFollowed) {
    // A second folder outside scratch, so anything reached through a link lies outside the root.
    TestFolder outside;
    fs::create_directory(outside.native + "/sub");
    write_host(outside.native + "/secret.txt", "secret");
    write_host(outside.native + "/sub/deep.txt", "deep");
    // Links at the end of a path (end.txt, enddir), in the middle of one (mid), and inside a real
    // folder (box\link).
    fs::create_directory_symlink(outside.native, host + "/mid");
    fs::create_symlink(outside.native + "/secret.txt", host + "/end.txt");
    fs::create_directory_symlink(outside.native + "/sub", host + "/enddir");
    fs::create_directory(host + "/box");
    write_host(host + "/box/own.txt", "own");
    fs::create_directory_symlink(outside.native, host + "/box/link");
    const auto before = snapshot(outside.native);

    // Each name runs through a link, either as its last part or in the middle; every operation
    // must fail whether it reads, writes or only passes through.
    for (const std::string rel : {"mid\\secret.txt", "mid\\sub", "end.txt", "enddir", "enddir\\deep.txt"}) {
        SCOPED_TRACE(rel);
        std::string out;
        plat::RootEntry entry;
        EXPECT_FALSE(plat::root_load(root, rel, out, 100));
        EXPECT_FALSE(plat::root_stat(root, rel, entry));
        EXPECT_FALSE(plat::root_host_path(root, rel, out));
        EXPECT_FALSE(plat::root_save(root, rel, "x"));
        EXPECT_FALSE(plat::root_create_file(root, rel + "\\new.txt", "x"));
        EXPECT_FALSE(plat::root_make_folder(root, rel + "\\new"));
        EXPECT_FALSE(plat::root_delete_file(root, rel));
        EXPECT_FALSE(plat::root_remove_folder(root, rel));
        EXPECT_FALSE(plat::root_delete_tree(root, rel, 8));
        EXPECT_FALSE(plat::root_copy(root, rel, "copied", 8));
        EXPECT_FALSE(plat::root_copy(root, "box\\own.txt", rel + "\\own.txt", 8));
        EXPECT_FALSE(plat::root_move(root, rel, "moved"));
        EXPECT_FALSE(plat::root_move(root, "box\\own.txt", rel + "\\own.txt"));
        EXPECT_EQ(plat::root_stats(root, rel, 8).files, 0);
    }
    // Links are left out of listings and statistics: only box and its own.txt count.
    EXPECT_EQ(listed(root, ""), std::vector<std::string>{"box\\"});
    EXPECT_EQ(listed(root, "mid"), std::vector<std::string>{"<unreadable>"});
    const plat::RootStats stats = plat::root_stats(root, "", 8);
    EXPECT_EQ(stats.files, 1);
    EXPECT_EQ(stats.folders, 1);

    // A folder holding a link: the copy leaves the link out (and says so), a move across file
    // systems fails whole, and a delete removes the link itself.
    EXPECT_FALSE(plat::root_copy(root, "box", "boxcopy", 8));
    EXPECT_EQ(listed(root, "boxcopy"), std::vector<std::string>{"own.txt"});
    {
        FakeCrossDevice fake;
        // box holds a link, so the cross-device move fails and neither moved nor any change to box
        // appears.
        EXPECT_FALSE(plat::root_move(root, "box", "moved"));
    }
    EXPECT_FALSE(fs::exists(host + "/moved"));
    EXPECT_TRUE(fs::is_symlink(host + "/box/link"));
    // symlink_status checks box itself is gone, removing the link rather than its target.
    EXPECT_TRUE(plat::root_delete_tree(root, "box", 8));
    EXPECT_FALSE(fs::exists(fs::symlink_status(host + "/box")));

    // The outside folder is byte for byte as before, and every top-level link still exists.
    EXPECT_EQ(snapshot(outside.native), before);
    for (const char* link : {"/mid", "/end.txt", "/enddir"}) EXPECT_TRUE(fs::is_symlink(host + link)) << link;
    EXPECT_FALSE(fs::exists(host + "/copied"));

    // The root itself may lie behind a link.
    fs::create_directory_symlink(host, scratch.native + "/via");
    // Only links below the root are refused; a root reached through a link works.
    EXPECT_EQ(loaded(scratch / "via", "boxcopy\\own.txt"), "own");
}

TEST_F(RootFiles, NamesDifferingOnlyInCaseAreDifferentNames) {
    // This file system tells case apart: a rename to another case is an ordinary rename.
    ASSERT_TRUE(plat::root_create_file(root, "A.txt", "upper"));
    // A rename that only changes case is an ordinary rename here.
    EXPECT_TRUE(plat::root_move(root, "A.txt", "a.txt"));
    EXPECT_EQ(listed(root, ""), std::vector<std::string>{"a.txt"});
    ASSERT_TRUE(plat::root_create_file(root, "B.txt", "B"));
    ASSERT_TRUE(plat::root_create_file(root, "b.txt", "b"));
    // B.txt and b.txt are different files, so each target is taken and nothing is replaced.
    EXPECT_FALSE(plat::root_move(root, "B.txt", "b.txt"));
    EXPECT_FALSE(plat::root_copy(root, "B.txt", "b.txt", 8));
    EXPECT_FALSE(plat::root_create_file(root, "b.txt", "again"));
    EXPECT_EQ(loaded(root, "B.txt"), "B");
    EXPECT_EQ(loaded(root, "b.txt"), "b");
}

TEST_F(RootFiles, MovesAcrossFileSystemsCopyThenDelete) {
    // The switch covers the whole test, so every move below goes by copy and delete.
    FakeCrossDevice fake;
    ASSERT_TRUE(plat::root_create_file(root, "f.txt", "file"));
    ASSERT_TRUE(plat::root_make_folder(root, "src"));
    ASSERT_TRUE(plat::root_make_folder(root, "src\\sub"));
    ASSERT_TRUE(plat::root_create_file(root, "src\\sub\\b.txt", "b"));
    ASSERT_TRUE(plat::root_create_file(root, "src\\.hidden", "h"));

    EXPECT_TRUE(plat::root_move(root, "f.txt", "g.txt"));
    EXPECT_TRUE(plat::root_move(root, "src", "dst"));
    EXPECT_EQ(listed(root, ""), (std::vector<std::string>{"dst\\", "g.txt"}));
    EXPECT_EQ(loaded(root, "g.txt"), "file");
    EXPECT_EQ(loaded(root, "dst\\sub\\b.txt"), "b");
    EXPECT_EQ(loaded(root, "dst\\.hidden"), "h");
    EXPECT_FALSE(plat::root_move(root, "g.txt", "dst\\.hidden")); // never replaces
    EXPECT_EQ(loaded(root, "dst\\.hidden"), "h");
    // Moving a folder into itself is refused on this path too.
    EXPECT_FALSE(plat::root_move(root, "dst", "dst\\sub\\inside"));

    // A copy that fails (a file too big to write here) leaves the source whole and no target.
    ASSERT_TRUE(plat::root_create_file(root, "dst\\sub\\big.bin", std::string(100000, 'b')));
    // The 100000-byte file passes the 16384-byte limit set below, so both moves fail part-way; the
    // equal snapshot shows the copy made so far was removed and the source kept.
    const auto before = snapshot(host);
    {
        FileSizeLimit limit(16384);
        EXPECT_FALSE(plat::root_move(root, "dst", "moved"));
        EXPECT_FALSE(plat::root_move(root, "dst\\sub\\big.bin", "big.bin"));
    }
    EXPECT_EQ(snapshot(host), before);
}

TEST_F(RootFiles, AWriteCutShortLeavesNoPartialFile) {
    ASSERT_TRUE(plat::root_make_folder(root, "folder"));
    ASSERT_TRUE(plat::root_create_file(root, "folder\\small.txt", "small"));
    ASSERT_TRUE(plat::root_create_file(root, "folder\\big.bin", std::string(100000, 'b')));
    // The limit lasts until the test body returns, before TearDown.
    FileSizeLimit limit(16384);
    EXPECT_FALSE(plat::root_copy(root, "folder\\big.bin", "big.bin", 8));
    EXPECT_FALSE(plat::root_create_file(root, "new.bin", std::string(100000, 'n')));
    EXPECT_FALSE(plat::root_save(root, "folder\\small.txt", std::string(100000, 's')));
    // A failed save leaves the old content, not a truncated one.
    EXPECT_EQ(loaded(root, "folder\\small.txt"), "small");
    // A folder copy keeps the files copied whole.
    EXPECT_FALSE(plat::root_copy(root, "folder", "copy", 8));
    // The folder copy keeps small.txt, copied whole, and drops big.bin rather than leaving part of
    // it.
    EXPECT_EQ(listed(root, "copy"), std::vector<std::string>{"small.txt"});
    EXPECT_EQ(listed(root, ""), (std::vector<std::string>{"copy\\", "folder\\"}));
    // No temporary file is left beside the source or at the root.
    EXPECT_EQ(listed(root, "folder"), (std::vector<std::string>{"big.bin", "small.txt"})); // no temporary
}

TEST_F(RootFiles, AFolder200DeepIsWalkedToTheDepthLimitOnly) {
    // deep\d\d...\d, 200 folders, each holding a one-byte file f.
    std::string path = host + "/deep";
    fs::create_directory(path);
    for (int level = 1; level <= 200; ++level) {
        path += "/d";
        fs::create_directory(path);
        write_host(path + "/f", "x");
    }
    const auto stats_of = [&](const char* rel, int depth) {
        const plat::RootStats s = plat::root_stats(root, rel, depth);
        return std::vector<uint64_t>{uint64_t(s.files), uint64_t(s.folders), s.bytes};
    };
    // Depth 8: the folders of levels 1 to 8 are entered, the one at level 9 only counted.
    EXPECT_EQ(stats_of("deep", 8), (std::vector<uint64_t>{8, 9, 8}));
    EXPECT_EQ(stats_of("deep", 1000), (std::vector<uint64_t>{200, 200, 200}));

    // A copy limited to depth 8 fails but keeps levels 1 to 8, each with its file; level 9 is not
    // created.
    EXPECT_FALSE(plat::root_copy(root, "deep", "part", 8));
    EXPECT_EQ(stats_of("part", 1000), (std::vector<uint64_t>{8, 8, 8}));
    EXPECT_TRUE(plat::root_copy(root, "deep", "whole", 250));
    EXPECT_EQ(stats_of("whole", 1000), (std::vector<uint64_t>{200, 200, 200}));
    {
        FakeCrossDevice fake; // deeper than a move copies: nothing moves
        // root_move takes no depth; the failure and the untouched whole show its own limit is
        // below 200 levels.
        EXPECT_FALSE(plat::root_move(root, "whole", "moved"));
    }
    EXPECT_FALSE(fs::exists(host + "/moved"));
    EXPECT_EQ(stats_of("whole", 1000), (std::vector<uint64_t>{200, 200, 200}));

    // The files of the folders entered go; all folders stay, as they hold the deeper ones.
    EXPECT_FALSE(plat::root_delete_tree(root, "deep", 8));
    EXPECT_EQ(stats_of("deep", 1000), (std::vector<uint64_t>{192, 200, 192}));
    EXPECT_TRUE(plat::root_delete_tree(root, "deep", 250));
    EXPECT_TRUE(plat::root_delete_tree(root, "whole", 250));
    // part is only 8 levels deep, so depth 8 removes it whole.
    EXPECT_TRUE(plat::root_delete_tree(root, "part", 8));
    EXPECT_EQ(listed(root, ""), std::vector<std::string>{});
}

TEST_F(RootFiles, EmptyAndSparseHugeFilesReportTheirWholeSize) {
    ASSERT_TRUE(plat::root_create_file(root, "empty", ""));
    constexpr uint64_t huge = (uint64_t(1) << 31) + 5; // past 32 bits of size
    {
        std::ofstream(host + "/huge") << "head";
        fs::resize_file(host + "/huge", huge); // sparse: no disk space used
    }
    // Both are preset to nonzero so the test sees root_load overwrite them.
    uint64_t full = 1;
    std::string out = "x";
    EXPECT_TRUE(plat::root_load(root, "empty", out, 100, &full));
    EXPECT_EQ(out, "");
    EXPECT_EQ(full, 0u);
    // Six bytes are kept: "head" then two zero bytes from the sparse hole, while full still
    // reports the whole size and the call succeeds.
    EXPECT_TRUE(plat::root_load(root, "huge", out, 6, &full));
    EXPECT_EQ(out, std::string("head\0\0", 6));
    EXPECT_EQ(full, huge);
    plat::RootEntry entry;
    ASSERT_TRUE(plat::root_stat(root, "huge", entry));
    EXPECT_EQ(entry.size, huge);
    std::vector<plat::RootEntry> entries;
    ASSERT_TRUE(plat::root_list(root, "", entries, 10));
    ASSERT_EQ(entries.size(), 2u);
    // The order of entries is not assumed, so the sizes are summed.
    EXPECT_EQ(entries[0].size + entries[1].size, huge);
    EXPECT_EQ(plat::root_stats(root, "", 8).bytes, huge);
}

TEST_F(RootFiles, PipesAreNeitherListedNorOpened) {
    ASSERT_TRUE(plat::root_make_folder(root, "box"));
    ASSERT_TRUE(plat::root_create_file(root, "box\\a.txt", "a"));
    ASSERT_EQ(::mkfifo((host + "/box/pipe").c_str(), 0644), 0);
    // The pipe is not listed.
    EXPECT_EQ(listed(root, "box"), std::vector<std::string>{"a.txt"});
    // No writer is there: opening the pipe to read it would wait forever (the alarm ends the
    // program instead of letting it hang).
    ::alarm(20);
    std::string out;
    plat::RootEntry entry;
    EXPECT_FALSE(plat::root_load(root, "box\\pipe", out, 100));
    EXPECT_FALSE(plat::root_stat(root, "box\\pipe", entry));
    EXPECT_FALSE(plat::root_host_path(root, "box\\pipe", out));
    EXPECT_FALSE(plat::root_save(root, "box\\pipe", "x"));
    EXPECT_FALSE(plat::root_create_file(root, "box\\pipe", "x"));
    EXPECT_FALSE(plat::root_delete_file(root, "box\\pipe"));
    EXPECT_FALSE(plat::root_copy(root, "box\\pipe", "copy", 8));
    EXPECT_FALSE(plat::root_move(root, "box\\pipe", "moved"));
    // Only a.txt counts; the pipe is skipped, not opened.
    EXPECT_EQ(plat::root_stats(root, "box", 8).files, 1);
    // The copy reports the skipped pipe but still copies a.txt.
    EXPECT_FALSE(plat::root_copy(root, "box", "boxcopy", 8));
    ::alarm(0);
    EXPECT_EQ(listed(root, "boxcopy"), std::vector<std::string>{"a.txt"});
    // Deleting the folder deletes what can be seen; the pipe and its folder stay.
    EXPECT_FALSE(plat::root_delete_tree(root, "box", 8));
    EXPECT_TRUE(fs::is_fifo(host + "/box/pipe"));
    EXPECT_FALSE(fs::exists(host + "/box/a.txt"));
}

TEST_F(RootFiles, NamesThatCannotBeNamedAreNeitherListedNorTouched) {
    fs::create_directory(host + "/box");
    const std::vector<std::string> unnamed = {
        "\xFF\xFE.txt",     // not UTF-8
        "\xE4\xB8\xAD.txt", // U+4E2D, no CP1251 form
        "a\\b",             // would read as folder a, file b
        "bell\x07",         // a control character
    };
    // Host files whose names plat cannot express; each keeps its name in its content so the last
    // check can find it.
    for (const std::string& name : unnamed) write_host(host + "/box/" + name, "keep " + name);
    write_host(host + "/box/ok.txt", "ok");
    // A real folder a holding b, so plat's "box\a\b" reaches it and not the host file named with a
    // backslash.
    fs::create_directory(host + "/box/a");
    write_host(host + "/box/a/b", "real");

    EXPECT_EQ(listed(root, "box"), (std::vector<std::string>{"a\\", "ok.txt"}));
    EXPECT_EQ(loaded(root, "box\\a\\b"), "real");
    EXPECT_TRUE(plat::root_delete_file(root, "box\\a\\b"));
    // After b goes, only ok.txt counts: one file of 2 bytes.
    const plat::RootStats stats = plat::root_stats(root, "box", 8);
    EXPECT_EQ(stats.files, 1);
    EXPECT_EQ(stats.bytes, 2u);
    EXPECT_FALSE(plat::root_copy(root, "box", "copy", 8));
    EXPECT_EQ(listed(root, "copy"), (std::vector<std::string>{"a\\", "ok.txt"}));
    // The copy holds exactly a, now empty, and ok.txt.
    EXPECT_EQ(snapshot(host + "/copy").size(), 2u);
    // delete_tree removes a and ok.txt but fails on the names it cannot see, which are all that
    // remain.
    EXPECT_FALSE(plat::root_delete_tree(root, "box", 8));
    std::map<std::string, std::string> left;
    for (const std::string& name : unnamed) left[name] = "keep " + name;
    EXPECT_EQ(snapshot(host + "/box"), left);
}

} // namespace
