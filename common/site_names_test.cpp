/*
 * Table checks of site_names. They cover clean_name's character, length, type and device rules
 * together with lowering, and check_path's leading slash, piece naming, five-folder depth and
 * 99-character limit.
 */
#include "common/site_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using site_names::Kind;
using site_names::PathProblem;

TEST(SiteNames, NamesFollowTheRuleAndAreLowered) {
    struct Case {
        std::string name;
        Kind kind;
        const char* clean; // null: refused
    };
    // Refused: 41 characters (37 + ".htm"), a missing or unlisted type, a trailing dot, spaces,
    // slashes, backslashes, dot-only names, device names with or without a type, and any byte
    // above ASCII. "com10", "com0" and "console" pass because only exact device names are barred,
    // and a folder name may look like a file name.
    const Case cases[] = {
        {"index.htm", Kind::File, "index.htm"},
        {"Index.HTM", Kind::File, "index.htm"},
        {"KOT_2-a.Jpeg", Kind::File, "kot_2-a.jpeg"},
        {"a.b.gif", Kind::File, "a.b.gif"},
        {"s.js", Kind::File, "s.js"},
        {"m.cur", Kind::File, "m.cur"},
        {std::string(37, 'a') + ".htm", Kind::File, nullptr}, // 41 characters
        {std::string(41, 'a'), Kind::Folder, nullptr},
        {std::string(300, 'a') + ".htm", Kind::File, nullptr},
        {"", Kind::File, nullptr},
        {"", Kind::Folder, nullptr},
        {"index", Kind::File, nullptr},
        {".htm", Kind::File, nullptr},
        {"a.php", Kind::File, nullptr},
        {"a.htmlx", Kind::File, nullptr},
        {"a.htm.", Kind::File, nullptr},
        {"a.", Kind::Folder, nullptr},
        {"my page.htm", Kind::File, nullptr},
        {"../x.htm", Kind::File, nullptr},
        {"a/b.htm", Kind::File, nullptr},
        {"a\\b.htm", Kind::File, nullptr},
        {".", Kind::Folder, nullptr},
        {"..", Kind::Folder, nullptr},
        {"...", Kind::Folder, nullptr},
        {"CON", Kind::Folder, nullptr},
        {"con.htm", Kind::File, nullptr},
        {"Nul.tar.gif", Kind::File, nullptr},
        {"aux", Kind::Folder, nullptr},
        {"prn.txt", Kind::File, nullptr},
        {"com1.htm", Kind::File, nullptr},
        {"LPT9", Kind::Folder, nullptr},
        {"com10.htm", Kind::File, "com10.htm"},
        {"com0", Kind::Folder, "com0"},
        {"console.htm", Kind::File, "console.htm"},
        {"\xEA\xEE\xF2.gif", Kind::File, nullptr},     // Cyrillic in CP1251
        {"\xD0\xBA\xD0\xBE.gif", Kind::File, nullptr}, // Cyrillic in UTF-8
        {"a\xFF.htm", Kind::File, nullptr},
        {std::string("a\0b.htm", 7), Kind::File, nullptr},
        {"img", Kind::Folder, "img"},
        {"My.Folder", Kind::Folder, "my.folder"},
        {"index.htm", Kind::Folder, "index.htm"},
    };
    for (const Case& c : cases) {
        const auto clean = site_names::clean_name(c.name, c.kind);
        if (c.clean) {
            ASSERT_TRUE(clean) << c.name;
            EXPECT_EQ(*clean, c.clean);
        } else {
            EXPECT_FALSE(clean) << c.name << " -> " << clean.value_or("");
        }
    }
    // 36 + 4 = 40 characters, exactly the limit, passes and is lowered.
    EXPECT_EQ(site_names::clean_name(std::string(36, 'A') + ".txt", Kind::File),
              std::string(36, 'a') + ".txt")
        << "40 characters";
}

TEST(SiteNames, PathsHoldFiveFoldersAndNinetyNineCharactersAtMost) {
    struct Case {
        std::string path;
        Kind kind;
        PathProblem problem;
        std::string clean = {};
    };
    // Five folders and a file pass, but six folders fail. A folder path of five passes and one of
    // six fails, because the last piece counts. "..", ".", empty pieces, device folders and
    // non-ASCII folders give Name. The long row has 1 + 40 + 1 + 40 + 1 + 12 + 4 = 99 characters
    // and passes; one more 'c' makes 100, which is TooLong.
    const Case cases[] = {
        {"/index.htm", Kind::File, PathProblem::None, "index.htm"},
        {"/Site/IMG/Kot.GIF", Kind::File, PathProblem::None, "site/img/kot.gif"},
        {"/a/b/c/d/e/f.htm", Kind::File, PathProblem::None, "a/b/c/d/e/f.htm"},
        {"/a/b/c/d/e/f/g.htm", Kind::File, PathProblem::TooDeep},
        {"/a/b/c/d/e", Kind::Folder, PathProblem::None, "a/b/c/d/e"},
        {"/a/b/c/d/e/f", Kind::Folder, PathProblem::TooDeep},
        {"/site", Kind::Folder, PathProblem::None, "site"},
        {"/", Kind::Folder, PathProblem::Name},
        {"/", Kind::File, PathProblem::Name},
        {"", Kind::File, PathProblem::Name},
        {"index.htm", Kind::File, PathProblem::Name},
        {"/site/", Kind::Folder, PathProblem::Name},
        {"//index.htm", Kind::File, PathProblem::Name},
        {"/../index.htm", Kind::File, PathProblem::Name},
        {"/./index.htm", Kind::File, PathProblem::Name},
        {"/site/../../x.htm", Kind::File, PathProblem::Name},
        {"/con/index.htm", Kind::File, PathProblem::Name},
        {"/site.htm/x", Kind::Folder, PathProblem::None, "site.htm/x"},
        {"/img/a.bmp/b.gif", Kind::File, PathProblem::None, "img/a.bmp/b.gif"},
        {"/site/kot", Kind::File, PathProblem::Name},
        {"/\xEF\xE0\xEF\xEA\xE0/a.htm", Kind::File, PathProblem::Name},
        {"/" + std::string(40, 'a') + "/" + std::string(40, 'b') + "/" + std::string(12, 'c') + ".htm",
         Kind::File, PathProblem::None,
         std::string(40, 'a') + "/" + std::string(40, 'b') + "/" + std::string(12, 'c') +
             ".htm"}, // 99 characters
        {"/" + std::string(40, 'a') + "/" + std::string(40, 'b') + "/" + std::string(13, 'c') + ".htm",
         Kind::File, PathProblem::TooLong},
        {"/" + std::string(300, 'a'), Kind::Folder, PathProblem::TooLong},
    };
    for (const Case& c : cases) {
        // The sentinel shows that clean is written only when the answer is None.
        std::string clean = "untouched";
        EXPECT_EQ(site_names::check_path(c.path, c.kind, clean), c.problem) << c.path;
        EXPECT_EQ(clean, c.problem == PathProblem::None ? c.clean : "untouched") << c.path;
    }
}

} // namespace
