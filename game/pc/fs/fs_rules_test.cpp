/*
 * Tests the rules with GoogleTest on hand-built entries and listings. It covers the fixed tables
 * and their order, up and address for every place, the listing filter and cap, the four sort
 * orders, type names, icons and size texts, forbidden characters, numbered and paste names, file
 * addresses, and the generated texts. The helpers build real entries with item kItemNone and icon
 * -1, so they exercise the extension rules rather than fixed icons. Each test builds its own data,
 * so the order in which tests run does not matter.
 */
#include "game/pc/fs/fs_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace pcfs;

// Reduces a listing to its names, so a whole order can be checked with one EXPECT_EQ.
std::vector<std::string> names(const std::vector<Entry>& entries) {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back(e.name);
    return out;
}

// A real file: kItemNone and icon -1 send type_name and icon to the extension rules. Size and time
// default to 0.
Entry file(std::string name, uint32_t size = 0, int64_t time = 0) {
    return {std::move(name), false, size, kItemNone, -1, time};
}

// A real folder with size and time 0. Folders sort first under every key, so only the folded name
// orders them.
Entry folder(std::string name) {
    return {std::move(name), true, 0, kItemNone, -1, 0};
}

TEST(FsRulesPlaces, InventedPlacesListTheirItemsInOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(names(fixed_items(Location::Desktop)),
              (V{"Мой компьютер", "Мои документы", "Корзина", "Интернет Обозреватель"}));
    EXPECT_EQ(names(fixed_items(Location::Computer)),
              (V{"Диск 3,5 (A:)", "Локальный диск (C:)", "Компакт-диск (D:)", "Панель управления",
                 "Мои документы"}));
    EXPECT_EQ(names(fixed_items(Location::DriveC)), (V{"Мои документы", "Program Files", "WINNT"}));
    EXPECT_EQ(names(fixed_items(Location::ProgramFiles)),
              (V{"Интернет Обозреватель", "Блокнот", "Проводник", "Пиксель-Сжим 2000", "Кнопкодел 2000",
                 "Сапёр", "Удалённый доступ"}));
    EXPECT_EQ(names(fixed_items(Location::ControlPanel)), (V{"Дата и время", "Модемы", "Экран", "Звук"}));
    // Winnt has an address and a parent but no table, so it lists nothing.
    EXPECT_TRUE(fixed_items(Location::Winnt).empty());
    EXPECT_TRUE(fixed_items(Location::Real).empty());

    const std::vector<Entry> computer = fixed_items(Location::Computer);
    EXPECT_EQ(computer[0].item, kItemDriveA);
    EXPECT_EQ(computer[0].icon, 17);
    EXPECT_TRUE(computer[0].folder);
    EXPECT_EQ(computer[4].item, kItemMyDocuments);
    // My Documents keeps icon 1 in the Computer table because it uses the same shared row as the
    // desktop.
    EXPECT_EQ(computer[4].icon, 1);
    const std::vector<Entry> programs = fixed_items(Location::ProgramFiles);
    std::vector<int> icons;
    for (const Entry& e : programs) {
        icons.push_back(e.icon);
        EXPECT_FALSE(e.folder);
        EXPECT_FALSE(e.real());
    }
    // The icons follow the table's order, not the item numbers.
    EXPECT_EQ(icons, (std::vector<int>{3, 6, 10, 11, 12, 5, 4}));
    EXPECT_EQ(programs[6].item, 46);
}

TEST(FsRulesPlaces, UpAndAddress) {
    struct Case {
        Place place;
        Place parent;
        const char* address;
    };
    // Each case checks both the parent and the address, and the address also labels a failing up()
    // check.
    const Case cases[] = {
        {{Location::Desktop, ""}, {Location::Desktop, ""}, "Рабочий стол"},
        {{Location::Computer, ""}, {Location::Desktop, ""}, "Мой компьютер"},
        {{Location::DriveC, ""}, {Location::Computer, ""}, "C:\\"},
        {{Location::ControlPanel, ""}, {Location::Computer, ""}, "Панель управления"},
        {{Location::ProgramFiles, ""}, {Location::DriveC, ""}, "C:\\Program Files"},
        {{Location::Winnt, ""}, {Location::DriveC, ""}, "C:\\WINNT"},
        {{Location::Real, ""}, {Location::Desktop, ""}, "Мои документы"},
        {{Location::Real, "Мои сайты"}, {Location::Real, ""}, "Мои документы\\Мои сайты"},
        {{Location::Real, "Мои сайты\\фото"},
         {Location::Real, "Мои сайты"},
         "Мои документы\\Мои сайты\\фото"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(up(c.place), c.parent) << c.address;
        EXPECT_EQ(address(c.place), c.address);
    }
}

TEST(FsRulesListing, RealEntriesSkipDotHiddenAndLongNamesAndKeepTwoHundred) {
    // The fields are name, folder, size, write time and hidden. The first two entries are dropped,
    // one for its leading dot and one for being hidden. The 127-byte name is one byte over the
    // limit, and the 126-byte folder is the longest name that is kept.
    std::vector<plat::RootEntry> listing = {
        {".profile", false, 1, 0, true},
        {"secret", false, 1, 0, true},
        {std::string(127, 'a'), false, 1, 0, false},
        {std::string(126, 'b'), true, 0, 0, false},
        {"big.bin", false, 0x100000005ull, 77, false},
    };
    // 205 more files push the total past the cap. With two entries kept before them, f0 to f197
    // fill the remaining 198 slots, so the last one is f197.
    for (int i = 0; i < 205; ++i)
        listing.push_back({std::string("f").append(std::to_string(i)), false, 0, 0, false});
    const std::vector<Entry> entries = real_entries(listing);
    ASSERT_EQ(entries.size(), kMaxEntries);
    EXPECT_EQ(entries[0].name, std::string(126, 'b'));
    EXPECT_TRUE(entries[0].folder);
    EXPECT_EQ(entries[1].name, "big.bin");
    EXPECT_EQ(entries[1].size, 5u); // the low 32 bits
    EXPECT_EQ(entries[1].write_time, 77);
    EXPECT_TRUE(entries[1].real());
    EXPECT_EQ(entries[199].name, "f197");
}

TEST(FsRulesListing, SortOrders) {
    // Арбуз.gif and вишня tie on both size and time (100 and 30), so the name breaks the tie under
    // Size and under Date.
    const std::vector<Entry> listing = {
        file("Яблоко.txt", 300, 40),
        file("Арбуз.gif", 100, 30),
        folder("Ёлка"),
        file("банан.TXT", 200, 20),
        folder("ель"),
        file("вишня", 100, 30),
    };
    using V = std::vector<std::string>;
    struct Case {
        SortBy by;
        V order;
    };
    // CP1251 folding, not the C library's: "Ёлка" and "ель" are folders, so they come first; "Я" folds
    // to "я", which sorts after "б" (the raw bytes would put "Я" before every lower-case letter).
    const Case cases[] = {
        {SortBy::Name, {"Ёлка", "ель", "Арбуз.gif", "банан.TXT", "вишня", "Яблоко.txt"}},
        {SortBy::Type, {"Ёлка", "ель", "вишня", "Арбуз.gif", "банан.TXT", "Яблоко.txt"}},
        {SortBy::Size, {"Ёлка", "ель", "Арбуз.gif", "вишня", "банан.TXT", "Яблоко.txt"}},
        {SortBy::Date, {"Ёлка", "ель", "Яблоко.txt", "Арбуз.gif", "вишня", "банан.TXT"}},
    };
    // Under Type, вишня has no extension and leads the files, and .TXT and .txt fold equal, so
    // банан comes before Яблоко by name. Under Date, time 40 is the newest, so Яблоко.txt leads.
    for (const Case& c : cases) {
        std::vector<Entry> entries = listing;
        sort_entries(entries, c.by);
        EXPECT_EQ(names(entries), c.order) << static_cast<int>(c.by);
    }

    // Names equal but for case keep the order they were listed in.
    std::vector<Entry> twins = {file("ЁЖ.txt"), file("ёж.txt"), file("Ёж.txt")};
    // Passes only if lower_1251 folds Ё and ё together, so that the three names compare equal and
    // the input order is all that remains.
    sort_entries(twins, SortBy::Name);
    EXPECT_EQ(names(twins), (V{"ЁЖ.txt", "ёж.txt", "Ёж.txt"}));
}

TEST(FsRulesListing, TypeNameIconAndSizeText) {
    struct Case {
        Entry entry;
        const char* type;
        int icon;
    };
    const std::vector<Entry> computer = fixed_items(Location::Computer);
    const std::vector<Entry> panel = fixed_items(Location::ControlPanel);
    // Several cases check the order of the rules. computer[4] is a folder whose own icon 1 beats
    // the folder icon 15. folder("site.htm") shows that the folder flag outranks the extension.
    // a.htmx fails the length check, read.me.Txt uses only its last dot, and "txt" has no dot at
    // all.
    const Case cases[] = {
        {computer[0], "Дисковод 3,5", 17},
        {computer[1], "Локальный диск", 18},
        {computer[2], "Компакт-диск", 19},
        {computer[3], "Системная папка", 16},
        {computer[4], "Папка", 1},
        {fixed_items(Location::ProgramFiles)[1], "Приложение", 6},
        {panel[1], "Значок панели управления", 4},
        {folder("site.htm"), "Папка", 15},
        {file("index.HTM"), "Страница HTML", 20},
        {file("a.html"), "Страница HTML", 20},
        {file("a.htmx"), "Файл", 24},
        {file("read.me.Txt"), "Текстовый документ", 21},
        {file("a.gif"), "Рисунок GIF", 22},
        {file("a.JPEG"), "Рисунок JPEG", 22},
        {file("a.jpg"), "Рисунок JPEG", 22},
        {file("a.bmp"), "Точечный рисунок", 22},
        {file("a.png"), "Рисунок PNG", 22},
        {file("setup.exe"), "Приложение", 23},
        {file("txt"), "Файл", 24},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(type_name(c.entry), c.type) << c.entry.name;
        EXPECT_EQ(icon(c.entry), c.icon) << c.entry.name;
    }

    EXPECT_EQ(size_text(0), "0 байт");
    EXPECT_EQ(size_text(1023), "1023 байт");
    EXPECT_EQ(size_text(1024), "1 КБ");
    EXPECT_EQ(size_text(1025), "2 КБ");
    EXPECT_EQ(size_text(2048), "2 КБ");
    // The largest 32-bit size: 4294967295 plus 1023, divided by 1024, truncates to 4194304.
    EXPECT_EQ(size_text(0xFFFFFFFFu), "4194304 КБ");
}

TEST(FsRulesNames, ForbiddenCharactersAndSameName) {
    // Each string holds at least one of the nine forbidden bytes.
    for (const char* bad : {"a\\b", "a/b", "c:", "*.txt", "что?", "\"x\"", "<b>", "a>b", "a|b"})
        EXPECT_TRUE(has_forbidden_char(bad)) << bad;
    // A leading dot and several dots are allowed here, even though real_entries hides names that
    // start with a dot.
    for (const char* good : {"Новая папка (2)", "a.b.c", "письмо №1; копия", ".hidden"})
        EXPECT_FALSE(has_forbidden_char(good)) << good;
    EXPECT_TRUE(same_name("ЁЛКА.TXT", "ёлка.txt"));
    // Е and Ё stay distinct under the program's folding.
    EXPECT_FALSE(same_name("елка.txt", "ёлка.txt"));
}

TEST(FsRulesNames, NumberedNamesForCreate) {
    std::set<std::string> existing;
    // The lambda captures existing by reference, so assigning a new set changes the answers for
    // the calls that follow.
    const auto exists = [&](const std::string& name) { return existing.count(name) > 0; };
    EXPECT_EQ(first_free_name(NewItem::Folder, exists), "Новая папка");
    existing = {"Новая папка", "Новая папка (2)", "Новая папка (4)"};
    // (3) is the lowest gap; (4) being taken makes no difference.
    EXPECT_EQ(first_free_name(NewItem::Folder, exists), "Новая папка (3)");
    existing = {"Новый документ.txt"};
    EXPECT_EQ(first_free_name(NewItem::TextDocument, exists), "Новый документ (2).txt");
    existing = {"Новая страница.htm"};
    EXPECT_EQ(first_free_name(NewItem::HtmlPage, exists), "Новая страница (2).htm");

    // Builds an exists test under which every name except one is taken, to probe both ends of the
    // 1 to 99 range.
    const auto all_but = [](std::string free) {
        return [free](const std::string& name) { return name != free; };
    };
    EXPECT_EQ(first_free_name(NewItem::TextDocument, all_but("Новый документ (99).txt")),
              "Новый документ (99).txt");
    // (100) is never tried, so all 99 candidates count as taken and no name is returned.
    EXPECT_EQ(first_free_name(NewItem::Folder, all_but("Новая папка (100)")), std::nullopt);
}

TEST(FsRulesNames, PasteNames) {
    EXPECT_EQ(paste_name("a.txt", 0), "a.txt");
    EXPECT_EQ(paste_name("a.txt", 1), "Копия a.txt");
    EXPECT_EQ(paste_name("a.txt", 2), "Копия (2) a.txt");
    // kPasteAlternatives is the last attempt, so it gives the highest number, 49.
    EXPECT_EQ(paste_name("Фото", kPasteAlternatives), "Копия (49) Фото");
    EXPECT_EQ(name_of("Мои сайты\\index.htm"), "index.htm");
    EXPECT_EQ(folder_of("Мои сайты\\index.htm"), "Мои сайты");
    EXPECT_EQ(name_of("a.txt"), "a.txt");
    // A bare name sits at the root, whose folder is "".
    EXPECT_EQ(folder_of("a.txt"), "");
    EXPECT_EQ(join("", "a.txt"), "a.txt");
    EXPECT_EQ(join("Мои сайты", "a.txt"), "Мои сайты\\a.txt");
}

TEST(FsRulesAddresses, FileUrlAndServedPath) {
    EXPECT_EQ(file_url("Мои сайты\\index.htm"), "file:///Мои сайты/index.htm");
    EXPECT_EQ(file_url("a.txt"), "file:///a.txt");

    struct Case {
        const char* url;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"file:///Мои сайты/index.htm#top", "Мои сайты\\index.htm"},
        {"file:///Мои сайты/index.htm?q=1#x", "Мои сайты\\index.htm"},
        {"FILE:///a.txt", "a.txt"},
        // Taken as it stands: the root layer refuses the ".." component.
        {"file:///../x.txt", "..\\x.txt"},
        {"file:///", ""},
        {"http://www.frinet.free/", std::nullopt},
        {"file://a.txt", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(served_path(c.url), c.path) << c.url;

    // .TXT matches without regard to case, and the folder part of the path plays no role. "txt"
    // without a dot passes through unwrapped.
    EXPECT_EQ(served_page("a\\notes.TXT", "<b>x</b>"), "<html><body><pre><b>x</b></pre></body></html>");
    EXPECT_EQ(served_page("index.htm", "<b>x</b>"), "<b>x</b>");
    EXPECT_EQ(served_page("txt", "plain"), "plain");
}

TEST(FsRulesTexts, ReadmeHomePageAndMessages) {
    // The shown folder keeps its trailing separator, and every line ends in CRLF.
    const std::string readme = readme_text("/home/u/Documents/Dialgrad Veve/");
    EXPECT_TRUE(
        readme.starts_with("Эта папка на твоём компьютере:\r\n/home/u/Documents/Dialgrad Veve/\r\n\r\n"
                           "Это папка Dialgrad Veve в «Моих документах» твоего настоящего компьютера.\r\n"));
    EXPECT_TRUE(readme.ends_with("\r\nЗагрузки  — то, что скачивает Интернет Обозреватель в игре.\r\n"));
    // A 3000-byte folder alone is over the limit, so the result is cut to exactly 2047 bytes.
    EXPECT_EQ(readme_text(std::string(3000, 'x')).size(), kMaxReadmeBytes);

    const std::string page = home_page();
    EXPECT_TRUE(page.starts_with("<html>\r\n<head>\r\n<title>Моя домашняя страничка</title>\r\n"));
    // The link line must sit between the list and the rule, with a CRLF on each side.
    EXPECT_NE(page.find("\r\n<p>Пишите мне: <a href=\"" + std::string(kFreeProviderHome) +
                        "\">почта на Фринете</a></p>\r\n<hr>\r\n"),
              std::string::npos);
    EXPECT_TRUE(page.ends_with("</body>\r\n</html>\r\n"));

    EXPECT_EQ(name_exists_message("a.txt"), "Невозможно переименовать: «a.txt» уже существует.");
    // A 150-byte name plus the surrounding text is over 159 bytes, so the message is cut to
    // exactly the limit.
    EXPECT_EQ(name_exists_message(std::string(150, 'x')).size(), kMaxMessage);
    // Every fixed message must fit the same limit as the generated one.
    for (const char* message : {kMsgPasteIntoItself, kMsgMoveFailed, kMsgCopyFailed, kMsgForbiddenChar,
                                kMsgRenameFailed, kMsgDeleteFailed, kMsgNoFreeName, kMsgCreateFailed})
        EXPECT_LE(std::string_view(message).size(), kMaxMessage);
}

} // namespace
