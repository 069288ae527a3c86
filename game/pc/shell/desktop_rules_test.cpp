/*
 * Checks the desktop rules declared in desktop_rules.h with GoogleTest cases over plain values,
 * with no drawing or files involved. The cases cover the icon list built from installed programs
 * and a filtered scan, icon choice and window kinds, stored positions and their `ipos` text,
 * clicks and drags, arranging and lining up, taskbar paging and the Run command. Each test builds
 * its input directly, calls one or two rule functions and compares the result with hand-computed
 * numbers, so the expectations also serve as worked examples of the rules.
 */
#include "game/pc/shell/desktop_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

using namespace desktop;

// Makes `count` plain files named file0.txt, file1.txt and so on, so that the limit of twenty and
// the numbering 32 + scan index can be checked by name.
std::vector<ScanEntry> files(int count) {
    std::vector<ScanEntry> entries;
    for (int i = 0; i < count; ++i) entries.push_back({"file" + std::to_string(i) + ".txt", false});
    return entries;
}

// Both edges are inclusive, matching clamp_position's range, so (437, 286) still counts as on the
// desktop.
bool on_desktop(Point p) {
    return p.x >= 0 && p.x <= kMaxX && p.y >= 0 && p.y <= kMaxY;
}

TEST(DesktopIcons, AllProgramsAndTwentyFilesMakeThirtyOneIcons) {
    // filter_scan cuts the 25 files to 20, so with all three optional programs the list is 11 + 20
    // = 31, exactly kMaxIcons.
    const std::vector<DesktopIcon> icons = build_icons({true, true, true}, filter_scan(files(25)));
    ASSERT_EQ(icons.size(), 31u);
    for (int n = 0; n < kFixedIcons; ++n) EXPECT_EQ(icons[static_cast<size_t>(n)].number, n);
    EXPECT_EQ(icons[7].caption, "FTP-Курьер");
    EXPECT_EQ(icons[10].caption, "Почта Экспресс");
    EXPECT_EQ(icons[10].icon, 26);
    EXPECT_EQ(icons[11].number, 32);
    EXPECT_EQ(icons[11].caption, "file0.txt");
    EXPECT_EQ(icons[30].number, 51);
    EXPECT_EQ(icons[30].caption, "file19.txt");
    EXPECT_TRUE(icons[30].is_file());
}

TEST(DesktopIcons, OptionalProgramsShowOnlyWhenInstalled) {
    auto numbers = [](const Installed& installed) {
        std::vector<int> out;
        for (const DesktopIcon& icon : build_icons(installed, {{"Папка", true}})) out.push_back(icon.number);
        return out;
    };
    // With nothing installed, 7, 8 and 9 drop out. The other cases show that Installed's flags, in
    // order, give 7, 8 and 9, and the single folder still gets 32.
    EXPECT_EQ(numbers({}), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 10, 32}));
    EXPECT_EQ(numbers({false, true, false}), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8, 10, 32}));
    EXPECT_EQ(numbers({true, false, true}), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 32}));
}

TEST(DesktopIcons, ScanSkipsDotNamesAndLongNamesAndKeepsTwenty) {
    // The dot name and the 127-byte name are dropped before counting. The twenty kept entries are
    // therefore the 126-byte folder, Картинки, and file0 to file17.
    std::vector<ScanEntry> listing = {{".hidden", false},
                                      {std::string(127, 'a'), false},
                                      {std::string(126, 'b'), true},
                                      {"Картинки", true}};
    for (const ScanEntry& e : files(30)) listing.push_back(e);
    const std::vector<ScanEntry> kept = filter_scan(listing);
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept[0].name, std::string(126, 'b'));
    EXPECT_TRUE(kept[0].folder);
    EXPECT_EQ(kept[1].name, "Картинки");
    EXPECT_EQ(kept[19].name, "file17.txt");
}

TEST(DesktopIcons, FileIconsByEnding) {
    // Endings match without regard to case, but ".html" and ".jpeg" are not among them. A bare
    // "txt" has no ending, and a folder gets 15 whatever its name.
    const std::pair<ScanEntry, int> cases[] = {
        {{"Сайт.htm", false}, 20},   {{"INDEX.HTM", false}, 20}, {{"page.html", false}, 24},
        {{"Письмо.TXT", false}, 21}, {{"a.gif", false}, 22},     {{"Фото.JpG", false}, 22},
        {{"b.BMP", false}, 22},      {{"c.jpeg", false}, 24},    {{"setup.exe", false}, 24},
        {{"Папка.txt", true}, 15},   {{"txt", false}, 24},
    };
    for (const auto& [entry, icon] : cases)
        EXPECT_EQ(file_icon(entry.name, entry.folder), icon) << entry.name;
}

TEST(DesktopIcons, WindowKindsAndWallpaperOffer) {
    const std::pair<int, std::optional<WindowKind>> kinds[] = {
        {0, KindDocuments}, {1, KindDocuments},   {2, std::nullopt},  {3, KindBrowser},
        {4, KindDialup},    {5, KindMinesweeper}, {6, KindDocuments}, {7, KindFtp},
        {8, KindMessenger}, {9, KindSolitaire},   {10, KindMail},     {32, KindDocuments},
    };
    for (const auto& [number, kind] : kinds) EXPECT_EQ(icon_window_kind(number), kind) << number;

    auto offered = [](const char* name, bool folder) { return offers_wallpaper({32, 22, name, folder}); };
    // The wallpaper offer goes by the ending's exact spelling: ".jpeg" and ".JPG" pass, while
    // ".Jpg" and ".JPEG" do not. Folders and fixed programs are never offered it.
    EXPECT_TRUE(offered("Фото.jpeg", false));
    EXPECT_TRUE(offered("Фото.JPG", false));
    EXPECT_FALSE(offered("Фото.Jpg", false));
    EXPECT_FALSE(offered("Фото.JPEG", false));
    EXPECT_FALSE(offered("Фото.jpg", true));
    EXPECT_FALSE(offers_wallpaper({3, 3, "x.gif", false}));
}

TEST(DesktopPositions, PlacesFillColumnsOfFourThenStayOnTheDesktop) {
    EXPECT_EQ(place_position(0), (Point{2, 4}));
    // Index 5 is column 5 / 4 = 1 and row 5 % 4 = 1, giving (1 * 75 + 2, 1 * 75 + 4).
    EXPECT_EQ(place_position(5), (Point{77, 79}));
    EXPECT_EQ(place_position(23), (Point{377, 229}));
    EXPECT_EQ(place_position(24), (Point{437, 4}));
    EXPECT_EQ(place_position(27), (Point{437, 229}));
    EXPECT_EQ(place_position(28), (Point{2, 286}));
    // The 31 places must also be distinct, so no two icons of a full desktop overlap.
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < kMaxIcons; ++i) {
        const Point p = place_position(i);
        EXPECT_TRUE(on_desktop(p)) << i;
        seen.insert({p.x, p.y});
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kMaxIcons));
}

TEST(DesktopPositions, StoredPositionsAreClampedAndRoundTrip) {
    IconPositions positions;
    EXPECT_EQ(positions.format(), "");
    EXPECT_EQ(positions.position(3, 5), place_position(5));
    // set clamps, so get already returns (437, 0) rather than the raw drop point.
    positions.set(1, {500, -7}); // a drop past the right edge
    positions.set(3, {120, 286});
    positions.set(40, {0, 300});
    EXPECT_EQ(positions.get(1), (Point{437, 0}));
    EXPECT_EQ(positions.position(3, 0), (Point{120, 286}));

    const std::string ipos = positions.format();
    // Slot 40 is the last one used, so format writes 41 slots with 40 separators and ends with
    // slot 39's "-" and slot 40's clamped "0,286".
    EXPECT_EQ(ipos.substr(0, 18), "-;437,0;-;120,286;");
    EXPECT_TRUE(ipos.ends_with(";-;0,286"));
    EXPECT_EQ(std::count(ipos.begin(), ipos.end(), ';'), 40);

    const IconPositions back = IconPositions::parse(ipos);
    for (int n = 0; n < kPositionSlots; ++n) EXPECT_EQ(back.get(n), positions.get(n)) << n;
    EXPECT_EQ(back.format(), ipos);
}

TEST(DesktopPositions, MalformedSlotsAreEmpty) {
    // "-5,-6" parses and clamps to (0, 0). A plus sign, a leading space, a missing or extra
    // number, an empty slot and "-" all leave the slot empty.
    const IconPositions p = IconPositions::parse("abc;1,2;3;4,x;-5,-6;,;1,2,3;+1,2; 7,8;9,10;;-");
    EXPECT_EQ(p.get(0), std::nullopt);
    EXPECT_EQ(p.get(1), (Point{1, 2}));
    for (int n : {2, 3, 5, 6, 7, 8, 10, 11}) EXPECT_EQ(p.get(n), std::nullopt) << n;
    EXPECT_EQ(p.get(4), (Point{0, 0})); // clamped
    EXPECT_EQ(p.get(9), (Point{9, 10}));
    // Empty slots 10 and 11 are not written, because format stops at slot 9, the last one used.
    EXPECT_EQ(p.format(), "-;1,2;-;-;0,0;-;-;-;-;9,10");
    // A coordinate too large for an int makes the slot empty rather than wrapping.
    EXPECT_EQ(IconPositions::parse("99999999999,1").get(0), std::nullopt);
}

TEST(DesktopPositions, OnlySixtyFourSlotsAndTheFirst1199CharactersCount) {
    std::string slots;
    // 65 slots take 260 characters, far under the character limit, so only the slot limit applies:
    // slot 64 is dropped and format writes 64 slots with 63 separators.
    for (int i = 0; i < 65; ++i) slots += "1,1;";
    const IconPositions many = IconPositions::parse(slots);
    EXPECT_EQ(many.get(63), (Point{1, 1}));
    const std::string written = many.format();
    EXPECT_EQ(std::count(written.begin(), written.end(), ';'), 63);

    // Slot 1's "25,36" is cut to "25" by the limit.
    const std::string first = "1," + std::string(1193, '0') + "7";
    // `first` is 2 + 1193 + 1 = 1196 characters, so the 1199-character cut keeps only ";25" of
    // what follows. Slot 0 reads as (1, 7) despite its leading zeros.
    const IconPositions cut = IconPositions::parse(first + ";25,36");
    EXPECT_EQ(cut.get(0), (Point{1, 7}));
    EXPECT_EQ(cut.get(1), std::nullopt);
    // Dropping "1,0" leaves 1193 characters, so ";25,36" ends exactly at character 1199 and slot 1
    // survives. Slot 0, now without a comma, is empty.
    EXPECT_EQ(IconPositions::parse(first.substr(3) + ";25,36").get(1), (Point{25, 36}));
}

TEST(DesktopClicks, DoubleClickNeedsTheSameIconWithin500Ms) {
    struct Case {
        int first;
        double at;
        int second;
        double later;
        bool double_click;
    };
    // The window is strictly under 500 ms, checked at two base times. A different icon never
    // pairs, while a second click at the same instant does.
    const Case cases[] = {
        {4, 10.0, 4, 10.499, true}, {4, 10.0, 4, 10.5, false}, {4, 1.1, 4, 1.6, false},
        {4, 1.1, 4, 1.599, true},   {4, 10.0, 5, 10.1, false}, {32, 0.0, 32, 0.0, true},
    };
    for (const Case& c : cases) {
        ClickMemory memory;
        EXPECT_FALSE(register_click(memory, c.first, c.at));
        EXPECT_EQ(register_click(memory, c.second, c.later), c.double_click) << c.at << " " << c.later;
    }
    // A double click clears the memory: a third quick click starts over.
    ClickMemory memory;
    // The double click at 5.1 clears the memory, so the click at 5.2 only starts a new pair, which
    // 5.3 completes.
    register_click(memory, 1, 5.0);
    EXPECT_TRUE(register_click(memory, 1, 5.1));
    EXPECT_FALSE(register_click(memory, 1, 5.2));
    EXPECT_TRUE(register_click(memory, 1, 5.3));
}

TEST(DesktopClicks, DragStartsPastThreePixels) {
    const Point press{100, 100};
    // A move of exactly 3 in both axes stays a press, while 4 in either axis and either direction
    // starts a drag.
    EXPECT_FALSE(drag_started(press, {103, 97}));
    EXPECT_TRUE(drag_started(press, {104, 100}));
    EXPECT_TRUE(drag_started(press, {100, 96}));
}

// The fixed icons in their list order and three files scanned in an order that sorting changes.
std::vector<DesktopIcon> sample_desktop() {
    // Listing order gives Альфа 32, Zeta.txt 33 and beta.htm 34.
    return build_icons({true, true, true}, {{"Альфа", true}, {"Zeta.txt", false}, {"beta.htm", false}});
}

std::vector<int> arranged_order(ArrangeBy by) {
    const std::vector<DesktopIcon> icons = sample_desktop();
    IconPositions positions;
    arrange(icons, by, positions);
    // order[i] receives the number of the icon stored at place i. A place that no icon reached
    // stays -1 and fails the comparison.
    std::vector<int> order(icons.size(), -1);
    for (const DesktopIcon& icon : icons)
        for (size_t i = 0; i < icons.size(); ++i)
            if (positions.get(icon.number) == place_position(static_cast<int>(i))) order[i] = icon.number;
    return order;
}

TEST(DesktopArrange, ByTypeAndByName) {
    // Programs by caption: DialCQ, FTP-Курьер, Блокнот, Интернет..., Косынка, Почта..., Сапёр, Удалённый...
    EXPECT_EQ(arranged_order(ArrangeBy::Type),
              (std::vector<int>{0, 1, 2, 8, 7, 6, 3, 9, 10, 5, 4, 34, 33, 32}));
    // By name, programs and files share one caption order after 0, 1, 2. beta.htm sorts before
    // DialCQ regardless of case, and every Cyrillic caption, Альфа included, follows the Latin
    // ones.
    EXPECT_EQ(arranged_order(ArrangeBy::Name),
              (std::vector<int>{0, 1, 2, 34, 8, 7, 33, 32, 6, 3, 9, 10, 5, 4}));
}

// Arranging or lining up 31 icons puts each on a place of its own on the desktop.
TEST(DesktopArrange, ThirtyOneIconsStayOnTheDesktopApart) {
    const std::vector<DesktopIcon> icons = build_icons({true, true, true}, files(20));
    auto expect_apart = [&](const IconPositions& positions) {
        std::set<std::pair<int, int>> seen;
        for (const DesktopIcon& icon : icons) {
            const std::optional<Point> at = positions.get(icon.number);
            ASSERT_TRUE(at.has_value()) << icon.number;
            EXPECT_TRUE(on_desktop(*at)) << icon.number;
            seen.insert({at->x, at->y});
        }
        EXPECT_EQ(seen.size(), icons.size());
    };
    for (ArrangeBy by : {ArrangeBy::Name, ArrangeBy::Type}) {
        IconPositions positions;
        arrange(icons, by, positions);
        expect_apart(positions);
    }
    IconPositions piled;
    // With every icon piled on (0, 0), the first keeps cell (0, 0) and the rest spread over the
    // grid. The seven left once the grid is full take places 24 to 30, so number 51 ends at place
    // 30.
    for (const DesktopIcon& icon : icons) piled.set(icon.number, {0, 0});
    line_up(icons, piled);
    expect_apart(piled);
    EXPECT_EQ(piled.get(0), place_position(0));
    EXPECT_EQ(piled.get(icons.back().number), place_position(30));
}

TEST(DesktopLineUp, CrowdedCellsGoToTheNearestFreeOne) {
    const std::vector<DesktopIcon> icons = sample_desktop();
    IconPositions positions;
    positions.set(0, {80, 5});     // cell (1, 0)
    positions.set(1, {90, 10});    // also (1, 0): ties (0, 0), (1, 1), (2, 0); column-major first
    positions.set(4, {0, 0});      // (0, 0), taken by now: (0, 1)
    positions.set(6, {500, 400});  // clamped to (437, 286): column 5, row 3
    positions.set(33, {150, 110}); // (2, 1), free
    // Icons are handled in list order 0, 1, 4, 6, 33, so each one sees the cells that the earlier
    // ones took.
    line_up(icons, positions);
    EXPECT_EQ(positions.get(0), (Point{77, 4}));
    EXPECT_EQ(positions.get(1), (Point{2, 4}));
    EXPECT_EQ(positions.get(4), (Point{2, 79}));
    EXPECT_EQ(positions.get(6), (Point{377, 229}));
    EXPECT_EQ(positions.get(33), (Point{152, 79}));
    EXPECT_EQ(positions.get(2), std::nullopt); // without a stored position: not moved
    EXPECT_EQ(positions.position(2, 2), place_position(2));
}

TEST(DesktopTaskbar, TrayWidth) {
    EXPECT_EQ(tray_width(false, false), 50);
    EXPECT_EQ(tray_width(true, false), 70);
    EXPECT_EQ(tray_width(false, true), 72);
    EXPECT_EQ(tray_width(true, true), 92);
}

TEST(DesktopTaskbar, ElevenButtonsArePaged) {
    const int start = 28; // bold "Пуск" at 7 pixels a character
    struct Case {
        int tray, per_page, width, pages;
    };
    // Six applications and five browser windows; the tray plain and with both icons.
    for (const Case& c : {Case{50, 4, 88, 3}, Case{92, 3, 104, 4}}) {
        // Both cases put the first button at 28 + 44 = 72 and the arrows at 490 minus the tray.
        // The wider tray leaves room for three 104-pixel buttons instead of four 88-pixel ones, so
        // 11 buttons need four pages instead of three.
        const TaskbarLayout layout = taskbar_layout(11, c.tray, start);
        EXPECT_TRUE(layout.paged);
        EXPECT_EQ(layout.first_x, 72);
        EXPECT_EQ(layout.per_page, c.per_page);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.pages(), c.pages);
        EXPECT_EQ(layout.page_of(10), c.pages - 1);
        EXPECT_EQ(layout.arrows_x, 490 - c.tray);
        // With the plain tray, 72 + 3 * 91 + 88 = 433 <= 440.
        EXPECT_LE(layout.button_x(layout.per_page - 1) + layout.width, layout.arrows_x);
    }
    EXPECT_EQ(taskbar_layout(11, 50, start).page_of(3), 0);
    EXPECT_EQ(taskbar_layout(11, 50, start).page_of(4), 1);
}

TEST(DesktopTaskbar, FewButtonsAreNotPaged) {
    const TaskbarLayout one = taskbar_layout(1, 50, 28);
    EXPECT_FALSE(one.paged);
    EXPECT_EQ(one.width, 160);
    const TaskbarLayout four = taskbar_layout(4, 50, 28);
    EXPECT_FALSE(four.paged);
    // Following the test's own formula, 384 / 4 - 3 = 93, and each next button stands 93 + 3 = 96
    // further right.
    EXPECT_EQ(four.width, 93);
    EXPECT_EQ(four.per_page, 4);
    EXPECT_EQ(four.button_x(3), 72 + 3 * 96);
    EXPECT_TRUE(taskbar_layout(5, 50, 28).paged); // 384 / 5 - 3 = 73

    // With no buttons, per_page is not positive, so pages() falls back to 1 and page_of() to 0.
    const TaskbarLayout none = taskbar_layout(0, 50, 28);
    EXPECT_FALSE(none.paged);
    EXPECT_EQ(none.pages(), 1);
    EXPECT_EQ(none.page_of(0), 0);
}

TEST(DesktopRun, CommandTable) {
    struct Case {
        const char* typed;
        RunAction action;
        const char* address;
    };
    const Case cases[] = {
        {"notepad", RunAction::Notepad, ""},
        {"NOTEPAD.EXE   ", RunAction::Notepad, ""},
        {"Explorer", RunAction::Explorer, ""},
        {"explorer.exe", RunAction::Explorer, ""},
        {"winmine", RunAction::Minesweeper, ""},
        {"WinMine.exe", RunAction::Minesweeper, ""},
        {"kosynka", RunAction::Solitaire, ""},
        {"Kosynka.exe", RunAction::Solitaire, ""},
        {"iexplore", RunAction::Browser, ""},
        {"iexplore.exe", RunAction::Browser, ""},
        {"control", RunAction::ControlPanel, ""},
        {"   ", RunAction::Nothing, ""},
        {"", RunAction::Nothing, ""},
        {"HTTP://Freenet.Ru/A", RunAction::Navigate, "HTTP://Freenet.Ru/A"},
        {"about:blank  ", RunAction::Navigate, "about:blank"},
        {"WWW.Example.Ru", RunAction::Navigate, "http://WWW.Example.Ru"},
        {" notepad", RunAction::NotFound, ""},
        {"control.exe", RunAction::NotFound, ""},
        {"www", RunAction::NotFound, ""},
    };
    for (const Case& c : cases) {
        const RunResult r = run_command(c.typed, true);
        EXPECT_EQ(r.action, c.action) << c.typed;
        EXPECT_EQ(r.address, c.address) << c.typed;
    }
    // Solitaire answers to its name only once it is installed.
    EXPECT_EQ(run_command("kosynka", false).action, RunAction::NotFound);
}

TEST(DesktopRun, UnknownCommandNamesTheTypedText) {
    // The unknown text fills the title and the message as it stands, minus trailing spaces, and
    // "%s%n" survives verbatim.
    const RunResult r = run_command("%s%n Блокнот  ", false);
    EXPECT_EQ(r.action, RunAction::NotFound);
    EXPECT_EQ(r.title, "%s%n Блокнот");
    EXPECT_EQ(r.message, "Не удаётся найти файл «%s%n Блокнот» (или один из его компонентов). Проверьте "
                         "правильность пути и имени.");

    // Only the first 63 bytes count.
    const std::string long_text = "www." + std::string(70, 'A');
    EXPECT_EQ(run_command(long_text, false).address, "http://" + long_text.substr(0, 63));
}

} // namespace
