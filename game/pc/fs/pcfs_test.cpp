/*
 * Checks pcfs::Disk against a real temporary folder. Each test lays out files with std::filesystem
 * through the fixture's helpers and builds a Disk on that root. It then sets off the Disk's
 * one-time start with root() or a first operation, and inspects the result with the host's own
 * calls rather than through Disk. Paths given to Disk and to the helpers are relative to the root
 * and use backslashes. A test that needs start to run again builds a new Disk, because start runs
 * only once per object.
 */
#include "game/pc/fs/pcfs.h"

#include "platform/posix/test_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace stdfs = std::filesystem;
using namespace pcfs;

// A documents root inside a temporary folder, set up and checked with the host's own file calls.
class PcfsDisk : public ::testing::Test {
  protected:
    TestFolder dir;
    // The Disk is given this folder itself, so pcfs_root and the player's documents folder are
    // never consulted.
    std::string root = dir / "Dialgrad Veve";

    // The given-root constructor expects a folder that exists: start clears a root whose stat
    // fails, as the missing-root test shows.
    void SetUp() override { stdfs::create_directory(host(root)); }

    static std::string host(const std::string& path) { return plat::native_path(path); }
    std::string at(const std::string& rel) const { return host(root + "\\" + rel); }

    void write(const std::string& rel, const std::string& data) const {
        // Parents are created first, so one call can write "a\\b\\c.txt"; binary mode keeps the
        // bytes exactly as read() later compares them.
        stdfs::create_directories(stdfs::path(at(rel)).parent_path());
        std::ofstream(at(rel), std::ios::binary) << data;
    }
    void make_folder(const std::string& rel) const { stdfs::create_directories(at(rel)); }
    bool exists(const std::string& rel) const { return stdfs::exists(at(rel)); }
    std::string read(const std::string& rel) const {
        std::ifstream in(at(rel), std::ios::binary);
        std::ostringstream data;
        data << in.rdbuf();
        return data.str();
    }
    // A chain of `levels` folders "1\2\3..." below `top`, with a file in the deepest one.
    std::string make_chain(const std::string& top, int levels) const {
        // For example, make_chain("deep", 9) returns "deep\\1\\2\\3\\4\\5\\6\\7\\8\\9" and puts
        // bottom.txt there; folder 9 is then one level past kTreeDepth.
        std::string path = top;
        for (int i = 1; i <= levels; ++i) {
            path += '\\';
            path += std::to_string(i);
        }
        write(path + "\\bottom.txt", "x");
        return path;
    }
};

TEST_F(PcfsDisk, StartMakesTheFoldersTheHomePageAndTheReadme) {
    Disk disk(root);
    EXPECT_EQ(disk.root(), root);
    EXPECT_EQ(disk.take_log_line(), "pcfs: fsw 1 acp 1251");
    // take_log_line empties the line with std::exchange, so a second call gets "".
    EXPECT_EQ(disk.take_log_line(), "");
    EXPECT_TRUE(stdfs::is_directory(at("Картинки")));
    EXPECT_TRUE(stdfs::is_directory(at("Загрузки")));
    // The home page appears because start made the sites folder just now.
    EXPECT_EQ(read("Мои сайты\\index.htm"), home_page());
    // The read-me is CP1251, as the game's Notepad reads it, and names the folder as the host does.
    EXPECT_EQ(read("Прочти меня.txt"), readme_text(dir.native + "/Dialgrad Veve/"));
}

TEST_F(PcfsDisk, AnExistingSitesFolderGetsNoHomePage) {
    // start writes index.htm only when the stat of the sites folder fails and making it succeeds,
    // so an existing folder stays untouched.
    make_folder("Мои сайты");
    Disk disk(root);
    disk.root();
    EXPECT_FALSE(exists("Мои сайты\\index.htm"));
}

TEST_F(PcfsDisk, AMissingRootListsNothingAndRefusesEverything) {
    Disk disk(dir / "nowhere");
    EXPECT_EQ(disk.root(), "");
    // The stat of "" fails for the missing folder, so start clears the root and writes the log
    // line with "no root".
    EXPECT_EQ(disk.take_log_line(), "pcfs: fsw 1 acp 1251, no root");
    EXPECT_TRUE(disk.list({Location::Real, ""}, SortBy::Name).empty());
    // Fixed places are answered before ready() is checked, so the desktop still lists its items.
    EXPECT_EQ(disk.list({Location::Desktop, ""}, SortBy::Name).size(), 4u);
    EXPECT_EQ(disk.create("", NewItem::Folder).message, kMsgCreateFailed);
    EXPECT_EQ(disk.serve("file:///a.txt"), kNotFoundPage);
    // start never makes a given root; only pcfs_root creates its folder.
    EXPECT_FALSE(stdfs::exists(host(dir / "nowhere")));
}

// Картинки already exists, so Pictures merges entry by entry. a.gif moves, b.gif stays behind
// because the name is taken, and Pictures keeps b.gif and stays. Загрузки and Мои сайты are
// missing, so Downloads and My sites are moved whole.
TEST_F(PcfsDisk, PicturesMergeIntoKartinkiAndStayWhileANameIsTaken) {
    write("Pictures\\a.gif", "new a");
    write("Pictures\\b.gif", "old b");
    write("Картинки\\b.gif", "kept b");
    write("Downloads\\setup.exe", "exe");
    write("Downloads\\.hidden", "dot");
    write("My sites\\index.htm", "mine");
    Disk disk(root);
    disk.root();
    EXPECT_EQ(read("Картинки\\a.gif"), "new a");
    EXPECT_EQ(read("Картинки\\b.gif"), "kept b");
    EXPECT_EQ(read("Pictures\\b.gif"), "old b");
    EXPECT_FALSE(exists("Pictures\\a.gif"));
    // Downloads could be renamed whole; names beginning with "." went along.
    EXPECT_FALSE(exists("Downloads"));
    EXPECT_EQ(read("Загрузки\\setup.exe"), "exe");
    EXPECT_TRUE(exists("Загрузки\\.hidden"));
    EXPECT_EQ(read("Мои сайты\\index.htm"), "mine");
    EXPECT_FALSE(exists("My sites"));
}

// Загрузки exists, so Downloads is merged entry by entry. Its dot-name entry is skipped and keeps
// Downloads from being empty, so removing the folder leaves it in place.
TEST_F(PcfsDisk, AFolderMergedWithoutConflictsIsRemovedButOneWithADotNameStays) {
    write("Pictures\\a.gif", "a");
    write("Картинки\\b.gif", "b");
    write("Downloads\\.partial", "dot");
    write("Downloads\\file.zip", "zip");
    make_folder("Загрузки");
    Disk disk(root);
    disk.root();
    EXPECT_FALSE(exists("Pictures"));
    EXPECT_EQ(read("Картинки\\a.gif"), "a");
    EXPECT_EQ(read("Загрузки\\file.zip"), "zip");
    EXPECT_TRUE(exists("Downloads\\.partial"));
    EXPECT_FALSE(exists("Загрузки\\.partial"));
}

// remove_old_readme needs a file of more than 8 bytes. It reads only the first kOwnText.size()
// bytes and deletes on a UTF-16 byte-order mark or on the game's own opening words.
TEST_F(PcfsDisk, OnlyTheOldReadmeOfTheGameIsRemoved) {
    struct Case {
        std::string contents;
        bool removed;
    };
    const Case cases[] = {
        {"Эта папка на твоём компьютере", true},
        {std::string("\xFF\xFE\x2D\x04\x42\x04\x30\x04\x20\x00", 10), true}, // "Эта " in UTF-16
        {"Эта папка", true},                                                 // nine bytes
        {std::string("\xFF\xFE") + "abc", false},                            // not longer than 8 bytes
        {"My own readme, keep it", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own root, because start runs once per Disk and each check needs a
        // fresh start with a single readme.txt.
        const std::string own_root = dir / ("root" + std::to_string(n++));
        stdfs::create_directory(host(own_root));
        std::ofstream(host(own_root + "\\readme.txt"), std::ios::binary) << c.contents;
        Disk disk(own_root);
        disk.root();
        EXPECT_EQ(stdfs::exists(host(own_root + "\\readme.txt")), !c.removed) << c.contents;
    }
}

TEST_F(PcfsDisk, TheReadmeIsWrittenOnlyWhenItsBytesDiffer) {
    Disk(root).root();
    // The write time is pushed 240 hours back; an unchanged time proves write_readme found equal
    // bytes and skipped the save.
    const stdfs::file_time_type old = stdfs::file_time_type::clock::now() - std::chrono::hours(240);
    stdfs::last_write_time(at("Прочти меня.txt"), old);
    Disk(root).root();
    EXPECT_EQ(stdfs::last_write_time(at("Прочти меня.txt")), old);

    const std::string expected = read("Прочти меня.txt");
    // One extra byte makes the loaded text differ, so the read-me is saved again and gets a new
    // write time.
    write("Прочти меня.txt", expected + "x");
    stdfs::last_write_time(at("Прочти меня.txt"), old);
    Disk(root).root();
    EXPECT_EQ(read("Прочти меня.txt"), expected);
    EXPECT_NE(stdfs::last_write_time(at("Прочти меня.txt")), old);
}

TEST_F(PcfsDisk, AFolderOf201EntriesListsTwoHundredSortedWithoutHiddenOnes) {
    // The folder holds 201 visible files plus a dot name, so the listing must skip the hidden one
    // and stop at kMaxEntries, which the test expects to be 200.
    for (int i = 0; i < 201; ++i) write("many\\f" + std::to_string(1000 + i) + ".txt", "");
    write("many\\.dot", "");
    Disk disk(root);
    const std::vector<Entry> entries = disk.list({Location::Real, "many"}, SortBy::Name);
    ASSERT_EQ(entries.size(), kMaxEntries);
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].name, entries[i].name);

    write("Привет.TXT", "12345");
    const std::vector<Entry> top = disk.list({Location::Real, ""}, SortBy::Type);
    std::vector<std::string> names;
    for (const Entry& e : top) names.push_back(e.name);
    // Sorted by type, the folders come before the two files here.
    EXPECT_EQ(names, (std::vector<std::string>{"many", "Загрузки", "Картинки", "Мои сайты", "Привет.TXT",
                                               "Прочти меня.txt"}));
    EXPECT_EQ(top[4].size, 5u);
    EXPECT_GT(top[4].write_time, 0);
}

TEST_F(PcfsDisk, PastingACopyIntoItsOwnFolderNumbersTheCopies) {
    write("a.txt", "text");
    Disk disk(root);
    disk.copy("a.txt");
    // "a.txt" is taken in its own folder, so attempt 0 is passed over and attempt 1 gives "Копия
    // a.txt"; the next paste reaches attempt 2.
    const Outcome first = disk.paste("");
    EXPECT_EQ(first.name, "Копия a.txt");
    EXPECT_TRUE(first.sound);
    EXPECT_TRUE(first.message.empty());
    const Outcome second = disk.paste("");
    EXPECT_EQ(second.name, "Копия (2) a.txt");
    EXPECT_EQ(read("Копия (2) a.txt"), "text");
    EXPECT_EQ(disk.clipboard().path, "a.txt");

    // Taken names are found without regard to case.
    write("КОПИЯ (3) A.TXT", "other");
    // name_in compares with same_name, so the upper-case file takes number 3 and the paste moves
    // on to 4.
    EXPECT_EQ(disk.paste("").name, "Копия (4) a.txt");
    // In Картинки the bare name is free at attempt 0, and a copy leaves the source where it was.
    EXPECT_EQ(disk.paste("Картинки").name, "a.txt");
    EXPECT_EQ(read("a.txt"), "text");
}

TEST_F(PcfsDisk, ACutPastedIntoItsOwnFolderDoesNothingAndIntoAnotherMoves) {
    write("a.txt", "text");
    Disk disk(root);
    disk.cut("a.txt");
    // The bare name is taken and the target is the source's own folder, so paste returns before it
    // sets changed or sound.
    const Outcome same = disk.paste("");
    EXPECT_FALSE(same.changed || same.sound);
    EXPECT_TRUE(same.message.empty());
    EXPECT_TRUE(disk.clipboard().cut);
    EXPECT_EQ(disk.clipboard().path, "a.txt");

    const Outcome moved = disk.paste("Картинки");
    EXPECT_TRUE(moved.sound);
    EXPECT_TRUE(moved.message.empty());
    EXPECT_EQ(read("Картинки\\a.txt"), "text");
    EXPECT_FALSE(exists("a.txt"));
    // A successful move resets the clipboard, so can_paste fails on the empty path and a later
    // paste does nothing.
    EXPECT_EQ(disk.clipboard().path, "");
    EXPECT_FALSE(disk.can_paste());
    EXPECT_FALSE(disk.paste("").changed);
}

TEST_F(PcfsDisk, AFolderIsNotPastedIntoItselfAndAGoneSourceIsNotPasted) {
    make_folder("site\\pics");
    Disk disk(root);
    disk.copy("site");
    EXPECT_EQ(disk.paste("site").message, kMsgPasteIntoItself);
    // The target is refused when it equals the source or starts with the source plus a backslash.
    EXPECT_EQ(disk.paste("site\\pics").message, kMsgPasteIntoItself);
    EXPECT_FALSE(exists("site\\Копия site"));
    EXPECT_FALSE(exists("site\\pics\\site"));
    // A folder whose name only begins with the source's is another folder.
    make_folder("site2");
    EXPECT_EQ(disk.paste("site2").name, "site");
    EXPECT_TRUE(exists("site2\\site\\pics"));

    // can_paste checks that the path exists, so a vanished source yields a default Outcome with no
    // message.
    disk.cut("gone.txt");
    EXPECT_FALSE(disk.can_paste());
    const Outcome none = disk.paste("");
    EXPECT_FALSE(none.changed || none.sound);
    EXPECT_TRUE(none.message.empty());
}

TEST_F(PcfsDisk, ACopyThatFailsHalfWayReportsItAndKeepsWhatWasCopied) {
    write("deep\\top.txt", "top");
    make_chain("deep", 9);
    Disk disk(root);
    disk.copy("deep");
    // sound is set before the copy starts, and the failed copy keeps everything it reached down to
    // folder 8.
    const Outcome out = disk.paste("Загрузки");
    EXPECT_EQ(out.message, kMsgCopyFailed);
    EXPECT_TRUE(out.sound);
    EXPECT_EQ(read("Загрузки\\deep\\top.txt"), "top");
    EXPECT_TRUE(exists("Загрузки\\deep\\1\\2\\3\\4\\5\\6\\7\\8"));
    EXPECT_FALSE(exists("Загрузки\\deep\\1\\2\\3\\4\\5\\6\\7\\8\\9"));
    EXPECT_TRUE(exists("deep\\1\\2\\3\\4\\5\\6\\7\\8\\9\\bottom.txt"));
}

TEST_F(PcfsDisk, RenameRules) {
    write("A.txt", "a");
    write("b.txt", "b");
    Disk disk(root);
    struct Case {
        const char* current;
        const char* new_name;
        std::string message;
        bool changed;
    };
    // The cases run in order on one Disk and build on each other. B.TXT collides with b.txt
    // without regard to case. nothing.txt passes the name check but the move fails. The fifth case
    // changes only the case of A.txt, which is allowed because the only match is the entry itself,
    // and it leaves "a.txt" for the sixth case.
    const Case cases[] = {
        {"A.txt", "A.txt", "", false},
        {"A.txt", "что?.txt", kMsgForbiddenChar, false},
        {"A.txt", "B.TXT", "Невозможно переименовать: «B.TXT» уже существует.", false},
        {"nothing.txt", "c.txt", kMsgRenameFailed, false},
        {"A.txt", "a.txt", "", true}, // another case of its own name
        {"a.txt", "Ёлка.txt", "", true},
    };
    for (const Case& c : cases) {
        const Outcome out = disk.rename("", c.current, c.new_name);
        EXPECT_EQ(out.message, c.message) << c.new_name;
        EXPECT_EQ(out.changed, c.changed) << c.new_name;
        EXPECT_EQ(out.name, c.changed ? c.new_name : "");
    }
    EXPECT_EQ(read("Ёлка.txt"), "a");
    EXPECT_EQ(read("b.txt"), "b");
    EXPECT_FALSE(exists("A.txt"));
    EXPECT_FALSE(exists("a.txt"));
}

TEST_F(PcfsDisk, ExplorerDeletesFilesAndEmptyFoldersOnly) {
    write("full\\x.txt", "x");
    make_folder("empty");
    write("f.txt", "f");
    Disk disk(root);
    // remove checks with stat first, then deletes a file or removes a folder; a non-empty folder
    // fails, and so does a missing path, at the stat.
    EXPECT_TRUE(disk.remove("f.txt").changed);
    EXPECT_TRUE(disk.remove("empty").message.empty());
    EXPECT_EQ(disk.remove("full").message, kMsgDeleteFailed);
    EXPECT_EQ(disk.remove("gone.txt").message, kMsgDeleteFailed);
    EXPECT_FALSE(exists("f.txt"));
    EXPECT_FALSE(exists("empty"));
    EXPECT_TRUE(exists("full\\x.txt"));
}

TEST_F(PcfsDisk, TheDesktopDeletesTreesDownToEightLevels) {
    write("shallow\\a\\b.txt", "b");
    make_chain("tall", 9);
    write("tall\\1\\side.txt", "s");
    write("file.txt", "f");
    Disk disk(root);
    // remove_tree reports nothing, so its results are read from the host.
    disk.remove_tree("shallow");
    disk.remove_tree("tall");
    disk.remove_tree("file.txt");
    EXPECT_FALSE(exists("shallow"));
    EXPECT_FALSE(exists("file.txt"));
    EXPECT_FALSE(exists("tall\\1\\side.txt"));
    // side.txt at depth one is gone, but the file below folder 9 is out of reach, so "tall"
    // survives.
    EXPECT_TRUE(exists("tall\\1\\2\\3\\4\\5\\6\\7\\8\\9\\bottom.txt"));
}

TEST_F(PcfsDisk, CreateTakesTheFirstFreeNameAndNeverOverwrites) {
    make_folder("новая папка");
    Disk disk(root);
    const Outcome folder = disk.create("", NewItem::Folder);
    // The existing lower-case folder takes the plain name without regard to case, so the first
    // free one is "(2)".
    EXPECT_EQ(folder.name, "Новая папка (2)");
    EXPECT_TRUE(folder.sound && folder.changed);
    EXPECT_TRUE(stdfs::is_directory(at("Новая папка (2)")));
    EXPECT_EQ(disk.create("Мои сайты", NewItem::HtmlPage).name, "Новая страница.htm");
    EXPECT_EQ(read("Мои сайты\\Новая страница.htm"), home_page());
    EXPECT_EQ(disk.create("Мои сайты", NewItem::TextDocument).name, "Новый документ.txt");
    EXPECT_EQ(read("Мои сайты\\Новый документ.txt"), "");

    // All 99 numbered names are taken, so first_free_name finds none and nothing is created or
    // overwritten.
    for (int n = 1; n <= 99; ++n) write("full\\" + numbered_name(NewItem::TextDocument, n), "keep");
    const Outcome none = disk.create("full", NewItem::TextDocument);
    EXPECT_EQ(none.message, kMsgNoFreeName);
    EXPECT_FALSE(none.sound || none.changed);
    EXPECT_EQ(read("full\\Новый документ (50).txt"), "keep");
}

TEST_F(PcfsDisk, FolderStatsCountFilesFoldersAndBytes) {
    write("s\\a.txt", "12345");
    write("s\\sub\\b.txt", "123");
    write("s\\.git\\c.txt", "1234567");
    Disk disk(root);
    const plat::RootStats stats = disk.folder_stats("s");
    // Entries under the dot-named folder are not counted: files a.txt and b.txt, folder sub, and 5
    // + 3 = 8 bytes.
    EXPECT_EQ(stats.files, 2);
    EXPECT_EQ(stats.folders, 1);
    EXPECT_EQ(stats.bytes, 8u);
}

TEST_F(PcfsDisk, ServingFileAddresses) {
    write("Мои сайты\\page.htm", "<b>hi</b>");
    write("notes.txt", "a < b");
    write("a..b.htm", "dots");
    write("big.htm", std::string(30000, 'z'));
    std::ofstream(host(dir / "x.txt")) << "above the root";
    Disk disk(root);
    struct Case {
        const char* url;
        std::string page;
    };
    // Fragments and queries are dropped. Text files come wrapped in a pre block. ".." inside a
    // name is allowed, while ".." or an empty component is refused. A folder has nothing to load,
    // and big files are cut to kMaxServedBytes.
    const Case cases[] = {
        {"file:///Мои сайты/page.htm#top", "<b>hi</b>"},
        {"file:///Мои сайты/page.htm?q=1", "<b>hi</b>"},
        {"file:///notes.txt", "<html><body><pre>a < b</pre></body></html>"},
        {"file:///a..b.htm", "dots"},
        {"file:///big.htm", std::string(kMaxServedBytes, 'z')},
        {"file:///../x.txt", kNotFoundPage},
        {"file:///Мои сайты/../../x.txt", kNotFoundPage},
        {"file:////x.txt", kNotFoundPage},
        {"file:///missing.htm", kNotFoundPage},
        {"file:///Мои сайты", kNotFoundPage},
    };
    for (const Case& c : cases) EXPECT_EQ(disk.serve(c.url), c.page) << c.url;
    // file_url builds an address from a relative path that serve maps back to the same file.
    EXPECT_EQ(disk.serve(file_url("Мои сайты\\page.htm")), "<b>hi</b>");
}

} // namespace
