/*
 * Maps the computer's places, listings and names to plain values, and never touches a file.
 * Invented places come from fixed constexpr tables, which fixed_items turns into Entry values.
 * Real folders come from a platform listing filtered by real_entries. Both kinds then go through
 * sort_entries, type_name and icon, and the last two check the item number before the name's
 * extension. Names for created and pasted entries are chosen by counting candidates against the
 * caller's exists test, and file addresses swap backslashes for slashes and back again. The
 * generated texts end their lines with CRLF, and two of them are cut to byte limits from the
 * header.
 */
#include "game/pc/fs/fs_rules.h"

#include "common/text.h"

#include <algorithm>
#include <array>
#include <span>

namespace pcfs {

// [Places]
Place up(const Place& place) {
    // The invented places form a fixed tree with the desktop at the top. Computer and the desktop
    // itself go up to the desktop, drive C and the control panel go to Computer, and Program Files
    // and WINNT go to drive C.
    switch (place.location) {
        case Location::Desktop:
        case Location::Computer:
            return {Location::Desktop, {}};
        case Location::DriveC:
        case Location::ControlPanel:
            return {Location::Computer, {}};
        case Location::ProgramFiles:
        case Location::Winnt:
            return {Location::DriveC, {}};
        case Location::Real:
            // The documents root sits directly below the desktop. A deeper real path loses its
            // last component, so "Мои сайты\фото" gives "Мои сайты", and "Мои сайты" gives "",
            // which is the root.
            if (place.path.empty()) return {Location::Desktop, {}};
            return {Location::Real, std::string(folder_of(place.path))};
    }
    // Reached only for a value outside the enumerators, and falls back to the desktop.
    return {Location::Desktop, {}};
}

std::string address(const Place& place) {
    switch (place.location) {
        case Location::Real:
            // The root shows the bare name; a deeper path is added after one backslash.
            return place.path.empty() ? "Мои документы" : "Мои документы\\" + place.path;
        case Location::Computer:
            return "Мой компьютер";
        case Location::Desktop:
            return "Рабочий стол";
        case Location::DriveC:
            return "C:\\";
        case Location::ControlPanel:
            return "Панель управления";
        case Location::ProgramFiles:
            return "C:\\Program Files";
        case Location::Winnt:
            return "C:\\WINNT";
    }
    // Reached only for a value outside the enumerators, and yields an empty address.
    return {};
}

// [Entries]
namespace {

// One row of an invented place's table: the item number, the display name, whether the item opens
// as a folder, and its own icon number, which fixed_items copies into Entry.icon.
struct FixedItem {
    int item;
    const char* name;
    bool folder;
    int icon;
};

// Shared rows, so these items look the same in every table that holds them.
constexpr FixedItem kMyComputer{kItemMyComputer, "Мой компьютер", true, 0};
constexpr FixedItem kMyDocuments{kItemMyDocuments, "Мои документы", true, 1};

constexpr std::array kDesktopItems{
    kMyComputer,
    kMyDocuments,
    FixedItem{kItemRecycleBin, "Корзина", true, 2},
    FixedItem{kItemBrowser, "Интернет Обозреватель", false, 3},
};
constexpr std::array kComputerItems{
    FixedItem{kItemDriveA, "Диск 3,5 (A:)", true, 17},
    FixedItem{kItemDriveC, "Локальный диск (C:)", true, 18},
    FixedItem{kItemDriveD, "Компакт-диск (D:)", true, 19},
    FixedItem{kItemControlPanel, "Панель управления", true, 16},
    kMyDocuments,
};
constexpr std::array kDriveCItems{
    kMyDocuments,
    FixedItem{kItemProgramFiles, "Program Files", true, 15},
    FixedItem{kItemWinnt, "WINNT", true, 15},
};
// Numbered 40 to 46, which is the range that type_name reports as applications: from
// kItemFirstProgram up to, but not including, kItemDateTime.
constexpr std::array kProgramItems{
    FixedItem{40, "Интернет Обозреватель", false, 3},
    FixedItem{41, "Блокнот", false, 6},
    FixedItem{42, "Проводник", false, 10},
    FixedItem{43, "Пиксель-Сжим 2000", false, 11},
    FixedItem{44, "Кнопкодел 2000", false, 12},
    FixedItem{45, "Сапёр", false, 5},
    FixedItem{46, "Удалённый доступ", false, 4},
};
// Numbered from kItemDateTime on, so type_name calls each of them a control panel icon.
constexpr std::array kControlPanelItems{
    FixedItem{kItemDateTime, "Дата и время", false, 16},
    FixedItem{kItemModems, "Модемы", false, 4},
    FixedItem{kItemDisplay, "Экран", false, 0},
    FixedItem{kItemSound, "Звук", false, 16},
};

// The span views static tables, so it stays valid for the whole run. Winnt and Real get an empty
// span, which makes fixed_items return nothing.
std::span<const FixedItem> items_of(Location location) {
    switch (location) {
        case Location::Desktop:
            return kDesktopItems;
        case Location::Computer:
            return kComputerItems;
        case Location::DriveC:
            return kDriveCItems;
        case Location::ProgramFiles:
            return kProgramItems;
        case Location::ControlPanel:
            return kControlPanelItems;
        case Location::Winnt:
        case Location::Real:
            break;
    }
    return {};
}

// -1, 0 or 1 as the program's own case folding orders the two texts.
int compare_folded(std::string_view a, std::string_view b) {
    // Compares byte by byte after folding each byte with lower_1251. The bytes are compared as
    // unsigned values, so bytes above 127 sort after ASCII. When one text is a prefix of the
    // other, the shorter one comes first.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(text::lower_1251(a[i]));
        const auto y = static_cast<unsigned char>(text::lower_1251(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

std::vector<Entry> fixed_items(Location location) {
    std::vector<Entry> entries;
    // Fixed items get size 0, write_time 0 and a nonnegative icon, so icon() returns that icon
    // unchanged.
    for (const FixedItem& f : items_of(location)) entries.push_back({f.name, f.folder, 0, f.item, f.icon, 0});
    return entries;
}

std::vector<Entry> real_entries(const std::vector<plat::RootEntry>& listing) {
    std::vector<Entry> entries;
    for (const plat::RootEntry& e : listing) {
        // The cap is checked before the filter, so the result holds the first 200 entries that
        // pass, in listing order. Skipped entries do not count toward it.
        if (entries.size() == kMaxEntries) break;
        if (e.hidden || e.name.starts_with('.') || e.name.size() > kMaxNameBytes) continue;
        // The size keeps only its low 32 bits, so 0x100000005 bytes becomes 5. kItemNone and icon
        // -1 mark the entry as real.
        entries.push_back({e.name, e.folder, static_cast<uint32_t>(e.size), kItemNone, -1, e.write_time});
    }
    return entries;
}

void sort_entries(std::vector<Entry>& entries, SortBy by) {
    // Folders come before files whatever the key. Within each group the chosen key decides, ties
    // fall to the folded name, and fully equal names are left to stable_sort.
    const auto before = [by](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        int order = 0;
        // Extensions are compared with their dot. A name without a dot has an empty extension,
        // which sorts before any other.
        if (by == SortBy::Type) order = compare_folded(extension(a.name), extension(b.name));
        if (by == SortBy::Size && a.size != b.size) order = a.size < b.size ? -1 : 1;
        // A larger write_time sorts first, so the newest entry leads.
        if (by == SortBy::Date && a.write_time != b.write_time) order = a.write_time > b.write_time ? -1 : 1;
        if (order == 0) order = compare_folded(a.name, b.name);
        return order < 0;
    };
    // Stable, so entries that tie on every key, such as names that differ only in case, keep their
    // listed order.
    std::stable_sort(entries.begin(), entries.end(), before);
}

std::string_view extension(std::string_view name) {
    // The last dot counts, so "read.me.Txt" gives ".Txt". A name that is all extension, such as
    // ".profile", gives the whole name.
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

bool extension_is(std::string_view name, std::string_view lower_pattern) {
    const std::string_view ext = extension(name);
    // The lengths are checked first, so ".htmx" never matches ".htm", and a name without a dot
    // matches only an empty pattern.
    if (ext.size() != lower_pattern.size()) return false;
    for (size_t i = 0; i < ext.size(); ++i) {
        // Only ASCII A to Z are lowered, by adding 32. The pattern must already be lower case, and
        // every other byte must match exactly.
        const char c = ext[i] >= 'A' && ext[i] <= 'Z' ? static_cast<char>(ext[i] + 32) : ext[i];
        if (c != lower_pattern[i]) return false;
    }
    return true;
}

namespace {

bool extension_in(std::string_view name, std::initializer_list<std::string_view> patterns) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](std::string_view p) { return extension_is(name, p); });
}

} // namespace

std::string type_name(const Entry& entry) {
    switch (entry.item) {
        case kItemDriveA:
            return "Дисковод 3,5";
        case kItemDriveD:
            return "Компакт-диск";
        case kItemDriveC:
            return "Локальный диск";
        case kItemControlPanel:
            return "Системная папка";
        default:
            break;
    }
    // These ranges are checked after the exact drive and panel cases. A real entry has item 0,
    // below both ranges, and falls through to the folder and extension tests, as do fixed items
    // below 40 such as My Documents.
    if (entry.item >= kItemFirstProgram && entry.item < kItemDateTime) return "Приложение";
    if (entry.item >= kItemDateTime) return "Значок панели управления";
    if (entry.folder) return "Папка";
    // The extension tests ignore case for Latin letters only. ".exe" gets the same type name as
    // the fixed programs.
    const std::string_view name = entry.name;
    if (extension_in(name, {".htm", ".html"})) return "Страница HTML";
    if (extension_is(name, ".txt")) return "Текстовый документ";
    if (extension_is(name, ".gif")) return "Рисунок GIF";
    if (extension_in(name, {".jpg", ".jpeg"})) return "Рисунок JPEG";
    if (extension_is(name, ".bmp")) return "Точечный рисунок";
    if (extension_is(name, ".png")) return "Рисунок PNG";
    if (extension_is(name, ".exe")) return "Приложение";
    return "Файл";
}

int icon(const Entry& entry) {
    // A fixed item's own icon wins. Only real entries, which have icon -1, get an icon from their
    // folder flag or extension, and all five picture extensions share one number.
    if (entry.icon >= 0) return entry.icon;
    if (entry.folder) return 15;
    if (extension_in(entry.name, {".htm", ".html"})) return 20;
    if (extension_is(entry.name, ".txt")) return 21;
    if (extension_in(entry.name, {".gif", ".jpg", ".jpeg", ".bmp", ".png"})) return 22;
    if (extension_is(entry.name, ".exe")) return 23;
    return 24;
}

std::string size_text(uint64_t bytes) {
    // Below 1024 the exact byte count is shown; otherwise the size rounds up to whole kilobytes.
    // So 1025 gives 2, 2048 gives 2, and 0xFFFFFFFF gives 4194304.
    if (bytes < 1024) return std::to_string(bytes) + " байт";
    return std::to_string((bytes + 1023) / 1024) + " КБ";
}

// [Names]
bool has_forbidden_char(std::string_view name) {
    // Any single byte from this set is enough to reject the name.
    return name.find_first_of("\\/:*?\"<>|") != std::string_view::npos;
}

// Compacts the buffer in place and tests each byte as a one-byte name. Bytes past the returned
// count keep whatever they held before.
int drop_forbidden_chars(char* chars, int count) {
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (!has_forbidden_char(std::string_view(&chars[i], 1))) chars[kept++] = chars[i];
    return kept;
}

bool same_name(std::string_view a, std::string_view b) {
    return text::iequals_1251(a, b);
}

std::string_view name_of(std::string_view path) {
    const size_t slash = path.rfind('\\');
    // A path without a backslash is itself a name at the root.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view folder_of(std::string_view path) {
    const size_t slash = path.rfind('\\');
    // A path without a backslash has the root, "", as its folder. With name_of and join this
    // round-trips: "Мои сайты\index.htm" splits into "Мои сайты" and "index.htm" and joins back
    // unchanged.
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

std::string join(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // No separator is added after the root, so entries at the root have bare names.
    if (!path.empty()) path += '\\';
    path += name;
    return path;
}

std::string numbered_name(NewItem what, int n) {
    // Both tables are indexed by the NewItem value, so their rows must stay in the enum's order:
    // Folder, TextDocument, HtmlPage.
    static constexpr const char* kBase[] = {"Новая папка", "Новый документ", "Новая страница"};
    static constexpr const char* kEnding[] = {"", ".txt", ".htm"};
    const auto kind = static_cast<size_t>(what);
    std::string name = kBase[kind];
    // The number goes before the extension. n = 2 for TextDocument gives "Новый документ (2).txt",
    // and n = 1 gives the bare base name.
    if (n > 1) name += " (" + std::to_string(n) + ")";
    return name + kEnding[kind];
}

std::optional<std::string> first_free_name(NewItem what,
                                           const std::function<bool(const std::string&)>& exists) {
    // Tries n from 1 to 99 in order and returns the lowest free name. With the base, (2) and (4)
    // taken it returns (3). exists is called once per candidate until one is free.
    for (int n = 1; n <= 99; ++n) {
        std::string name = numbered_name(what, n);
        if (!exists(name)) return name;
    }
    return std::nullopt;
}

std::string paste_name(std::string_view name, int attempt) {
    // Attempt 1 carries no number, so numbered copies start at 2.
    if (attempt == 0) return std::string(name);
    if (attempt == 1) return "Копия " + std::string(name);
    return "Копия (" + std::to_string(attempt) + ") " + std::string(name);
}

// [Addresses]
namespace {
// Three slashes: the path below the root follows at once, with no host part.
constexpr std::string_view kFileScheme = "file:///";
}

std::string file_url(std::string_view path) {
    std::string url(kFileScheme);
    // Only backslashes are converted. Spaces and Cyrillic bytes pass through as they are.
    for (char c : path) url += c == '\\' ? '/' : c;
    return url;
}

std::optional<std::string> served_path(std::string_view url) {
    if (url.size() < kFileScheme.size() ||
        !text::iequals_1251(url.substr(0, kFileScheme.size()), kFileScheme))
        return std::nullopt;
    std::string path;
    for (char c : url.substr(kFileScheme.size())) {
        if (c == '#' || c == '?') break;
        path += c == '/' ? '\\' : c;
    }
    return path;
}

std::string served_page(std::string_view path, std::string_view contents) {
    // The test looks at the path's extension, so "a\notes.TXT" is wrapped. Any other file,
    // including one without a dot, passes through as it is.
    if (!extension_is(path, ".txt")) return std::string(contents);
    return "<html><body><pre>" + std::string(contents) + "</pre></body></html>";
}

// [Texts]
const char* const kNotFoundPage =
    "<html><head><title>Файл не найден</title></head><body><font size=\"4\" color=\"#000080\"><b>Не удаётся "
    "найти файл</b></font><hr>Проверь, что файл сохранён в «Моих документах» и ссылка написана "
    "правильно.</body></html>";

std::string home_page() {
    // The page is built line by line so that every line gets CRLF. The link line is assembled from
    // kFreeProviderHome.
    const std::string lines[] = {
        "<html>",
        "<head>",
        "<title>Моя домашняя страничка</title>",
        "</head>",
        "<body bgcolor=\"#FFFFCC\" text=\"#000080\" link=\"#0000FF\">",
        "<center>",
        "<h1>Добро пожаловать на мою страничку!</h1>",
        "<marquee>Сайт находится в стадии разработки...</marquee>",
        "</center>",
        "<hr>",
        "<p>Привет! Меня зовут ... Мне ... лет. Я живу в Dialgrad Veve.</p>",
        "<p><b>Мои увлечения:</b></p>",
        "<ul>",
        "<li>компьютеры</li>",
        "<li>музыка</li>",
        "<li>Интернет</li>",
        "</ul>",
        std::string("<p>Пишите мне: <a href=\"") + kFreeProviderHome + "\">почта на Фринете</a></p>",
        "<hr>",
        "<center><font size=\"1\">Сделано в Блокноте. Лучше смотреть в Интернет Обозревателе "
        "800x600.</font></center>",
        "</body>",
        "</html>",
    };
    std::string page;
    // Every line ends with CRLF, the last one included.
    for (const std::string& line : lines) page += line + "\r\n";
    return page;
}

std::string readme_text(std::string_view shown_folder) {
    static constexpr const char* kBody[] = {
        "Это папка Dialgrad Veve в «Моих документах» твоего настоящего компьютера.",
        "Её можно открыть обычным Проводником Windows (не в игре) и класть туда свои файлы.",
        "",
        "Картинки  — положи сюда свои картинки (GIF, JPG, BMP): их увидит компьютер в игре,",
        "            их можно будет выложить на свой сайт.",
        "Мои сайты — странички, которые ты пишешь в Блокноте внутри игры.",
        "Загрузки  — то, что скачивает Интернет Обозреватель в игре.",
    };
    // The shown folder goes in as given on its own line, followed by a blank line before the body.
    std::string readme = "Эта папка на твоём компьютере:\r\n" + std::string(shown_folder) + "\r\n\r\n";
    for (const char* line : kBody) readme += std::string(line) + "\r\n";
    // The cut is by bytes and comes after the body is added, so a long shown_folder pushes the
    // body out first. A folder of 3000 'x' gives exactly 2047 bytes.
    if (readme.size() > kMaxReadmeBytes) readme.resize(kMaxReadmeBytes);
    return readme;
}

std::string name_exists_message(std::string_view name) {
    std::string message = "Невозможно переименовать: «" + std::string(name) + "» уже существует.";
    // A long name pushes the closing words out first. A 150-byte name gives exactly 159 bytes.
    if (message.size() > kMaxMessage) message.resize(kMaxMessage);
    return message;
}

} // namespace pcfs
