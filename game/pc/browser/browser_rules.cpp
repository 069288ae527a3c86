// Index: [Addresses] [Back and forward] [Memory page cache] [Disk caches] [Favourites] [Journal]
//        [about: pages] [Help page] [Pictures arriving] [Load log]
#include "game/pc/browser/browser_rules.h"

#include "common/base64.h"

#include "common/fnv1a.h"
#include "common/text.h"
#include "game/pc/dialup/dialup_rules.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace web {
namespace {

bool starts_nocase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && text::iequals_1251(s.substr(0, prefix.size()), prefix);
}

// Builds the numbered settings keys: ('f', 3) gives "f3". Favourites use 'f', folders 'd' and
// journal entries 'h'.
std::string numbered_key(char letter, int n) {
    return letter + std::to_string(n);
}

// Writes a settings key only when its value differs: every write rewrites the whole file.
void set_key(const std::string& settings, const char* section, const std::string& key,
             const std::string& value, bool& ok) {
    // Leaves the file untouched when the key already holds this value. `ok` only ever goes from
    // true to false, and the write sits on the left of `&&`, so later keys are still written after
    // an earlier failure.
    if (plat::ini_has(settings, section, key.c_str()) &&
        plat::ini_get(settings, section, key.c_str()) == value)
        return;
    ok = plat::ini_set(settings, section, key.c_str(), value) && ok;
}

// Deletes only a key that exists, so clearing an unused slot costs no write; failures feed `ok`
// the same way as in set_key.
void delete_key(const std::string& settings, const char* section, const std::string& key, bool& ok) {
    if (plat::ini_has(settings, section, key.c_str()))
        ok = plat::ini_delete_key(settings, section, key.c_str()) && ok;
}

} // namespace

// [Addresses]

bool is_http(std::string_view address) {
    return starts_nocase(address, "http://");
}

bool is_file(std::string_view address) {
    return starts_nocase(address, "file:///");
}

bool is_about(std::string_view address) {
    return starts_nocase(address, "about:");
}

bool is_mailto(std::string_view address) {
    return starts_nocase(address, "mailto:");
}

bool may_redirect(std::string_view from, std::string_view to) {
    return is_http(to) || (is_file(to) && is_file(from));
}

bool form_has_password(const html::Document& doc, int form) {
    // A negative form number names no form. Otherwise every control is scanned, and one password
    // control in that form is enough.
    if (form < 0) return false;
    for (int c = 0; c < doc.control_count; ++c)
        if (doc.controls[c].form == form && doc.controls[c].kind == html::ControlKind::password) return true;
    return false;
}

html::Submission submission(const html::Document& doc, int form, int pressed_submit) {
    html::Submission s = html::submit(doc, form, pressed_submit);
    if (s.post || !form_has_password(doc, form)) return s;
    // A get form's address is its action, '?' and the data: send the data apart instead.
    s.address.resize(std::min(s.address.find('?'), s.address.size()));
    s.data = html::form_data(doc, form, pressed_submit);
    s.post = true;
    return s;
}

// CR and LF are removed anywhere in the text, then the rest is trimmed and cut to kMaxAddress.
// Text that ends up empty, such as "  \r\n", becomes "about:blank", so the setting is never empty.
std::string home_setting(std::string_view typed) {
    std::string kept;
    for (char c : typed)
        if (c != '\r' && c != '\n') kept.push_back(c);
    kept = std::string(text::trim(kept).substr(0, kMaxAddress));
    return kept.empty() ? "about:blank" : kept;
}

// [Back and forward]

void BackForward::add(std::string_view address) {
    // Entries after the current one are dropped before the new one is added, which is how a new
    // navigation ends the forward list. With A B C and current 0, adding D gives A D. From an
    // empty list (current -1) the resize empties it. Once past kBackForwardEntries the oldest
    // entry goes, and current points at the new last entry.
    entries.resize(static_cast<size_t>(current + 1));
    entries.push_back({std::string(address.substr(0, kMaxAddress)), 0});
    if (entries.size() > static_cast<size_t>(kBackForwardEntries)) entries.erase(entries.begin());
    current = static_cast<int>(entries.size()) - 1;
}

// Returns null when can_back refuses; otherwise current moves first and the entry it now names is
// returned. The pointer refers into `entries` and is only good until the list changes.
const BackForward::Entry* BackForward::back() {
    if (!can_back()) return nullptr;
    return &entries[static_cast<size_t>(--current)];
}

const BackForward::Entry* BackForward::forward() {
    if (!can_forward()) return nullptr;
    return &entries[static_cast<size_t>(++current)];
}

void BackForward::set_scroll(int scroll) {
    // An empty list has current -1, so the scroll is dropped rather than written out of range.
    if (current >= 0) entries[static_cast<size_t>(current)].scroll = scroll;
}

void BackForward::set_address(std::string_view address) {
    // Replaces the current entry's address in place, cut to kMaxAddress as in add, without
    // touching the forward entries.
    if (current >= 0) entries[static_cast<size_t>(current)].address.assign(address.substr(0, kMaxAddress));
}

// [Memory page cache]

bool page_cacheable(std::string_view address, int status, bool post, size_t size) {
    return status == 200 && !post && is_http(address) && size >= 1 && size <= kMaxCachedPage;
}

bool PageMemory::put(std::string_view address, std::string_view bytes, int declared) {
    // Empty or oversized bodies are refused before anything is evicted, so a failing put leaves
    // the cache as it was.
    if (bytes.empty() || bytes.size() > kMaxCachedPage) return false;
    // An older copy of the same address goes first, so it neither counts against the limits nor
    // stays as a duplicate.
    std::erase_if(pages_, [&](const CachedPage& p) { return p.address == address; });
    // Evicts the least recently used page, the one with the smallest `used` stamp, until there is
    // a free slot below kPages and the new bytes fit within kBytes. An empty cache always ends the
    // loop.
    while (!pages_.empty() && (pages_.size() >= kPages || this->bytes() + bytes.size() > kBytes))
        pages_.erase(
            std::min_element(pages_.begin(), pages_.end(),
                             [](const CachedPage& a, const CachedPage& b) { return a.used < b.used; }));
    // Each put or hit takes the next clock value, so a larger `used` always means more recent.
    pages_.push_back({std::string(address), std::string(bytes), declared, ++clock_});
    return true;
}

// A hit renews the page's stamp, so reading counts as use for eviction. The returned pointer
// points into the vector and may be invalidated by the next put.
const CachedPage* PageMemory::find(std::string_view address) {
    for (CachedPage& p : pages_)
        if (p.address == address) {
            p.used = ++clock_;
            return &p;
        }
    return nullptr;
}

// Counts only the page bodies: the addresses are not part of the kBytes budget.
size_t PageMemory::bytes() const {
    size_t total = 0;
    for (const CachedPage& p : pages_) total += p.bytes.size();
    return total;
}

// [Disk caches]

namespace {

// One kind of disk cache file: `pattern` picks its files out of the cache folder, `magic` is the
// first header line that read_cache_file insists on, and `budget` bounds the total size of all
// files of the kind.
struct CacheKind {
    const char* pattern;
    const char* magic;
    size_t budget;
};
constexpr CacheKind kPageKind{"cache*.htm", "DGCTIF1\n", kPageCacheBudget};
constexpr CacheKind kPictureKind{"img*.dat", "DGCIMG1\n", kPictureCacheBudget};
// More files than the budgets could hold at the smallest size are not looked at.
constexpr size_t kMaxListed = 8192;
// The header's address and declared-size lines.
constexpr size_t kMaxHeader = 8 + kMaxAddress + 1 + 12;

// The file name is the address's FNV-1a hash. Two addresses with the same hash share a file:
// writing one replaces the other, and reading the wrong one fails the address check in
// read_cache_file, so it counts as a miss.
std::string hashed_name(const char* format, std::string_view address) {
    char name[32];
    std::snprintf(name, sizeof name, format, static_cast<unsigned>(fnv1a(address)));
    return name;
}

std::string in_cache_folder(std::string_view name) {
    return std::string(kCacheFolder).append("\\").append(name);
}

// A failed listing yields an empty list, which means nothing is evicted and nothing is counted.
// Sub-folders and names outside the kind's pattern are dropped, so page and picture files never
// count against each other's budget.
std::vector<plat::RootEntry> cache_files(const std::string& data_folder, const CacheKind& kind) {
    std::vector<plat::RootEntry> listed;
    if (!plat::root_list(data_folder, kCacheFolder, listed, kMaxListed)) return {};
    std::erase_if(listed, [&](const plat::RootEntry& e) {
        return e.folder || !text::wildcard_match(kind.pattern, e.name);
    });
    return listed;
}

// An address that fits a header line.
bool header_address(std::string_view address) {
    return !address.empty() && address.size() <= kMaxAddress && address.find('\n') == std::string_view::npos;
}

// Makes room for `size` more bytes of the kind, then writes the file.
bool write_cache_file(const std::string& data_folder, const CacheKind& kind, const std::string& name,
                      std::string_view content) {
    // The folder is made before listing, so the first write into a fresh data folder has somewhere
    // to go.
    plat::root_make_folder(data_folder, kCacheFolder);
    std::vector<plat::RootEntry> files = cache_files(data_folder, kind);
    // The file of the same name is replaced, so it neither counts nor goes.
    std::erase_if(files, [&](const plat::RootEntry& e) { return text::iequals_1251(e.name, name); });
    // Sorting by write time makes the loop below delete the oldest files first; the stable sort
    // keeps the listing order among files written at the same time.
    std::stable_sort(files.begin(), files.end(), [](const plat::RootEntry& a, const plat::RootEntry& b) {
        return a.write_time < b.write_time;
    });
    uint64_t total = 0;
    for (const plat::RootEntry& e : files) total += e.size;
    // Deletes oldest-first until the new content fits the budget, but at most kMaxEvictions files
    // per write. A delete that fails does not lower the total. The file is saved even if the
    // budget is still exceeded. Example: with 2040 KB stored, a budget of 2048 KB and 20 KB to
    // write, deletion stops once the total is 2028 KB or less.
    for (size_t i = 0;
         i < files.size() && i < static_cast<size_t>(kMaxEvictions) && total + content.size() > kind.budget;
         ++i)
        if (plat::root_delete_file(data_folder, in_cache_folder(files[i].name))) total -= files[i].size;
    return plat::root_save(data_folder, in_cache_folder(name), content);
}

// The file's content after its header's address line, when that line names the address exactly.
// The file is measured first, so that it is read in one piece into a buffer of its size.
bool read_cache_file(const std::string& data_folder, const CacheKind& kind, const std::string& name,
                     std::string_view address, size_t max_body, std::string& body) {
    // Checks in order: the address must fit a header line; the file must exist, not be a folder,
    // and be no larger than max_body plus the longest header; and it must load in full. Any
    // failure is a miss, never a partial body.
    const std::string rel = in_cache_folder(name);
    plat::RootEntry file;
    uint64_t size = 0;
    if (!header_address(address) || !plat::root_stat(data_folder, rel, file) || file.folder ||
        file.size > max_body + kMaxHeader || !plat::root_load(data_folder, rel, body, file.size, &size) ||
        size != body.size())
        return false;
    const std::string_view magic = kind.magic;
    const std::string_view all = body;
    // The address line must equal the asked address byte for byte and end in '\n'; this is what
    // turns a hash collision into a miss.
    if (!all.starts_with(magic) || all.substr(magic.size(), address.size()) != address ||
        all.substr(magic.size() + address.size(), 1) != "\n")
        return false;
    // Only the magic and the address line are removed. For a page, the declared-size line is still
    // at the front for find_page to parse.
    body.erase(0, magic.size() + address.size() + 1);
    return true;
}

} // namespace

std::string page_file_name(std::string_view address) {
    // Gives "cache" plus eight hex digits plus ".htm"; the same address always gives the same
    // name, which is how find_page finds what store_page wrote.
    return hashed_name("cache%08x.htm", address);
}

std::string picture_file_name(std::string_view address) {
    return hashed_name("img%08x.dat", address);
}

bool store_page(const std::string& data_folder, std::string_view address, int declared,
                std::string_view page) {
    if (!is_http(address) || !header_address(address) || page.empty() || page.size() > kMaxCachedPage)
        return false;
    std::string content(kPageKind.magic);
    content.append(address).append("\n").append(std::to_string(declared)).append("\n").append(page);
    return write_cache_file(data_folder, kPageKind, page_file_name(address), content);
}

bool find_page(const std::string& data_folder, std::string_view address, std::string& page, int& declared) {
    std::string body;
    if (!read_cache_file(data_folder, kPageKind, page_file_name(address), address, kMaxCachedPage, body))
        return false;
    // The declared size is the text before the first newline after the address line. A file with
    // no such newline, or with nothing after it, gives size 0 and is a miss.
    const size_t end = body.find('\n');
    const size_t size = end == std::string::npos ? 0 : body.size() - end - 1;
    if (size == 0 || size > kMaxCachedPage ||
        !text::parse_number(std::string_view(body).substr(0, end), declared, INT_MIN, INT_MAX))
        return false;
    body.erase(0, end + 1);
    page = std::move(body);
    return true;
}

bool picture_cacheable(std::string_view address, size_t size) {
    // Addresses with a query are not cached, so each is fetched afresh. The size must be 1 to
    // kMaxCachedPicture bytes.
    return is_http(address) && address.find('?') == std::string_view::npos && size >= 1 &&
           size <= kMaxCachedPicture;
}

// The picture file holds the magic, the address line and the raw bytes; unlike a page it has no
// declared-size line.
bool store_picture(const std::string& data_folder, std::string_view address, std::string_view bytes) {
    if (!picture_cacheable(address, bytes.size()) || !header_address(address)) return false;
    std::string content(kPictureKind.magic);
    content.append(address).append("\n").append(bytes);
    return write_cache_file(data_folder, kPictureKind, picture_file_name(address), content);
}

bool find_picture(const std::string& data_folder, std::string_view address, std::string& bytes) {
    std::string body;
    if (!read_cache_file(data_folder, kPictureKind, picture_file_name(address), address, kMaxCachedPicture,
                         body) ||
        body.empty() || body.size() > kMaxCachedPicture)
        return false;
    bytes = std::move(body);
    return true;
}

void cache_page(PageMemory& memory, const std::string& data_folder, std::string_view address, int status,
                bool post, int declared, std::string_view page) {
    // Keeps the page both in memory and on disk. Nothing is reported back, so a failed disk write
    // leaves only the memory copy.
    if (!page_cacheable(address, status, post, page.size())) return;
    memory.put(address, page, declared);
    store_page(data_folder, address, declared, page);
}

bool find_cached_page(PageMemory& memory, const std::string& data_folder, std::string_view address,
                      std::string& page, int& declared) {
    // Memory comes first, and a hit there also renews its stamp. A disk hit is returned without
    // being put back into memory.
    if (const CachedPage* kept = memory.find(address)) {
        page = kept->bytes;
        declared = kept->declared;
        return true;
    }
    return find_page(data_folder, address, page, declared);
}

void clear_temporary_files(const std::string& data_folder, PageMemory& memory) {
    // Deletes every listed page and picture file, then empties the memory cache. Files beyond the
    // kMaxListed listing limit stay.
    for (const CacheKind* kind : {&kPageKind, &kPictureKind})
        for (const plat::RootEntry& e : cache_files(data_folder, *kind))
            plat::root_delete_file(data_folder, in_cache_folder(e.name));
    memory.clear();
}

// Counts page files only, not pictures. The kilobytes are rounded up: 1025 bytes shows as 2 KB,
// and 0 bytes as 0 KB.
CacheUsage page_cache_usage(const std::string& data_folder) {
    CacheUsage usage;
    uint64_t bytes = 0;
    for (const plat::RootEntry& e : cache_files(data_folder, kPageKind)) {
        ++usage.files;
        bytes += e.size;
    }
    usage.kb = static_cast<int>((bytes + 1023) / 1024);
    return usage;
}

std::string cache_usage_text(const CacheUsage& usage) {
    char line[128];
    // The 2048 KB in the text is written into the string itself and is not read from
    // kPageCacheBudget.
    std::snprintf(line, sizeof line, "Папка «Temporary Internet Files»: %d файл(ов), %d КБ из 2048 КБ.",
                  usage.files, usage.kb);
    return line;
}

// [Favourites]

namespace {

// `folder` indexes kDefaultFolders; the entry's folder name comes from there.
struct DefaultFavourite {
    const char* address;
    const char* name;
    const char* description;
    int folder;
    int version; // the list version that brought it; 0 from the start
};
constexpr std::array<const char*, 4> kDefaultFolders = {"Поиск и каталоги", "Почта и общение",
                                                        "Своя страничка", "Почитать"};
// The order matters beyond display: merge_additions inserts a later addition at its index in this
// array, and the start page and editor show favourites in list order.
constexpr DefaultFavourite kDefaultList[] = {
    {"http://www.start.net/", "Старт", "Поиск по всему Интернету и каталог сайтов", 0, 0},
    {"http://www.katalog.net/", "Каталог «Паутинка»", "Сайты по темам: учёба, игры, музыка, кино", 0, 0},
    {"http://www.top100.net/", "Топ-100", "Самые посещаемые сайты Сети", 0, 84},
    {"http://www.frinet.free/sites.htm", "Сайты зоны .free", "Всё, что открывается через Фринет бесплатно", 0,
     0},
    {"http://www.frinet.free/", "Фринет", "Бесплатный провайдер Диалграда: новости и помощь", 1, 0},
    {"http://mail.frinet.free/", "Почта на Фринете", "Бесплатный ящик и настройка «Почты Экспресс»", 1, 0},
    {"http://www.dialcq.net/", "DialCQ", "Пейджер для Интернета: скачай и общайся", 1, 95},
    {"http://chat.frinet.free/", "Чат «Подъезд»", "Болтаем обо всём, без регистрации", 1, 0},
    {"http://gb.frinet.free/", "Гостевая книга", "Оставь запись — прочтут все", 1, 0},
    {"http://home.frinet.free/", "Дом на Фринете", "Бесплатная страничка: как выложить свой сайт", 2, 0},
    {"http://www.html-uroki.free/", "Уроки HTML", "Теги, таблицы, картинки — за один вечер", 2, 0},
    {"http://www.knopki.free/", "Кнопки и баннеры", "Картинки и фоны для страничек", 2, 0},
    {"http://www.soft.net/", "Софт-архив", "Программы для скачивания", 2, 0},
    {"http://anekdot.free/", "Анекдоты", "Свежие анекдоты каждый день", 3, 0},
    {"http://pogoda.free/", "Погода", "Погода в Диалграде на три дня", 3, 0},
    {"http://www.vesti.net/", "Вести Строителей", "Новости нашего района", 3, 0},
    {"http://www.megabyte.net/", "Мегабайт", "Журнал о компьютерах и Интернете", 3, 0},
    {"http://www.igry.net/", "Игры", "Обзоры, коды и советы", 3, 0},
    {"http://www.kino.free/", "Кино", "Что идёт в кинотеатрах и на кассетах", 3, 81},
    {"http://www.shkola.free/", "Школа", "Домашние задания и шпаргалки", 3, 81},
    {"http://www.saper.free/", "Сапёр: рекорды", "Таблица рекордов и секреты игры", 3, 81},
};

// The folder's number (names match without regard to case); -1 for none.
int folder_index(const Favourites& f, std::string_view name) {
    // An empty name never matches, so "" always means unfiled even if a folder somehow had no
    // name.
    if (name.empty()) return -1;
    for (size_t d = 0; d < f.folders.size(); ++d)
        if (text::iequals_1251(f.folders[d], name)) return static_cast<int>(d);
    return -1;
}

// The folder as the list spells it, or "" (unfiled) when it is not one of the folders.
std::string filed_under(const Favourites& f, std::string_view folder) {
    const int d = folder_index(f, folder);
    return d < 0 ? std::string() : f.folders[static_cast<size_t>(d)];
}

// Empty names, names already present under any case, and folders past kMaxFolders are ignored
// silently; callers tell success by comparing the folder count.
void add_folder(Favourites& f, std::string_view name) {
    if (!name.empty() && f.folders.size() < static_cast<size_t>(kMaxFolders) && folder_index(f, name) < 0)
        f.folders.emplace_back(name);
}

Favourite default_entry(const DefaultFavourite& d) {
    // The folder name is the default one; callers then pass it through filed_under, so a default
    // folder that found no room leaves its favourites unfiled.
    return {d.address, d.name, d.description, kDefaultFolders[static_cast<size_t>(d.folder)]};
}

// The default list under the folders there are: the default folders are added while there is room.
void install_defaults(Favourites& f) {
    for (const char* folder : kDefaultFolders) add_folder(f, folder);
    f.items.clear();
    for (const DefaultFavourite& d : kDefaultList) {
        Favourite entry = default_entry(d);
        entry.folder = filed_under(f, entry.folder);
        f.items.push_back(std::move(entry));
    }
}

} // namespace

// Removes CR, LF and '|' and keeps at most `max` bytes, so a field can neither break a settings
// line nor add a field separator.
std::string clean_field(std::string_view text, size_t max) {
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n' && c != '|' && out.size() < max) out.push_back(c);
    return out;
}

// Splits at the first three '|'. A line with fewer parts leaves the rest empty: "a|b" gives
// address "a", name "b" and empty description and folder. The last part takes the rest of the
// line, and clean_field drops any further bars from it.
Favourite parse_favourite(std::string_view line) {
    std::array<std::string_view, 4> parts{};
    for (size_t k = 0; k < parts.size(); ++k) {
        const size_t bar = k + 1 < parts.size() ? line.find('|') : std::string_view::npos;
        parts[k] = line.substr(0, bar);
        if (bar == std::string_view::npos) break;
        line.remove_prefix(bar + 1);
    }
    return {clean_field(parts[0], kFavouriteAddress), clean_field(parts[1], kFavouriteName),
            clean_field(parts[2], kFavouriteDescription), clean_field(parts[3], kFolderName)};
}

std::string format_favourite(const Favourite& f) {
    // Each field is cleaned before joining, so the three bars written here are the only ones in
    // the line and parse_favourite splits it back the same way.
    return clean_field(f.address, kFavouriteAddress) + "|" + clean_field(f.name, kFavouriteName) + "|" +
           clean_field(f.description, kFavouriteDescription) + "|" + clean_field(f.folder, kFolderName);
}

Favourites default_favourites() {
    Favourites f;
    install_defaults(f);
    return f;
}

// Adds default entries whose version is newer than the stored one. With stored version 81, entries
// marked 84 or 95 are candidates, while those marked 0 or 81 are not. An entry is skipped when its
// exact address is already present or the list is full. Each entry goes at its index in
// kDefaultList, clamped to the end of the user's list.
void merge_additions(Favourites& favourites, int version) {
    for (size_t at = 0; at < std::size(kDefaultList); ++at) {
        const DefaultFavourite& d = kDefaultList[at];
        if (d.version <= version || favourites.items.size() >= static_cast<size_t>(kMaxFavourites) ||
            std::ranges::any_of(favourites.items, [&](const Favourite& f) { return f.address == d.address; }))
            continue;
        Favourite entry = default_entry(d);
        entry.folder = filed_under(favourites, entry.folder);
        favourites.items.insert(favourites.items.begin() +
                                    static_cast<std::ptrdiff_t>(std::min(at, favourites.items.size())),
                                std::move(entry));
    }
}

Favourites load_favourites(const std::string& settings) {
    Favourites f;
    // Folders are loaded first so that each favourite's folder can be matched to them below.
    // Folder names are trimmed and cleaned, and duplicates or empty names are dropped by
    // add_folder.
    const int folders = std::clamp(plat::ini_get_int(settings, "favdir", "n", 0), 0, kMaxFolders);
    for (int d = 0; d < folders; ++d)
        add_folder(f, clean_field(text::trim(plat::ini_get(settings, "favdir", numbered_key('d', d).c_str())),
                                  kFolderName));
    // No "n" in [fav] is taken as a first run: the defaults are installed under the folders just
    // read and saved at once. A list saved empty still has "n", so it stays empty.
    if (!plat::ini_has(settings, "fav", "n")) {
        install_defaults(f);
        save_favourites(settings, f);
        return f;
    }
    // The count is clamped, and entries whose address comes out empty are dropped, so gaps in the
    // keys do not produce blank favourites.
    const int count = std::clamp(plat::ini_get_int(settings, "fav", "n", 0), 0, kMaxFavourites);
    for (int i = 0; i < count; ++i) {
        Favourite entry = parse_favourite(plat::ini_get(settings, "fav", numbered_key('f', i).c_str()));
        entry.folder = filed_under(f, entry.folder);
        if (!entry.address.empty()) f.items.push_back(std::move(entry));
    }
    const int version = plat::ini_get_int(settings, "fav", "ver", 0);
    // An older saved version gets the newer default entries merged in, and saving writes the
    // current version, so the merge happens only once.
    if (version < kDefaultListVersion) {
        merge_additions(f, version);
        save_favourites(settings, f);
    }
    return f;
}

bool save_favourites(const std::string& settings, const Favourites& favourites) {
    bool ok = true;
    const int count = std::min(static_cast<int>(favourites.items.size()), kMaxFavourites);
    // Every slot up to kMaxFavourites is visited: used slots are written and the rest deleted, so
    // keys left by a longer earlier list do not reappear.
    for (int i = 0; i < kMaxFavourites; ++i) {
        const std::string key = numbered_key('f', i);
        if (i < count)
            set_key(settings, "fav", key, format_favourite(favourites.items[static_cast<size_t>(i)]), ok);
        else
            delete_key(settings, "fav", key, ok);
    }
    set_key(settings, "fav", "n", std::to_string(count), ok);
    // The version is written on every save, which marks the list as up to date for
    // merge_additions.
    set_key(settings, "fav", "ver", std::to_string(kDefaultListVersion), ok);
    const int folders = std::min(static_cast<int>(favourites.folders.size()), kMaxFolders);
    for (int d = 0; d < kMaxFolders; ++d) {
        const std::string key = numbered_key('d', d);
        if (d < folders)
            set_key(settings, "favdir", key,
                    clean_field(favourites.folders[static_cast<size_t>(d)], kFolderName), ok);
        else
            delete_key(settings, "favdir", key, ok);
    }
    set_key(settings, "favdir", "n", std::to_string(folders), ok);
    return ok;
}

AddResult add_favourite(Favourites& favourites, std::string_view address, std::string_view name,
                        std::string_view folder) {
    if (!is_http(address) && !is_file(address)) return AddResult::refused;
    const std::string kept_address = clean_field(address, kFavouriteAddress);
    std::string kept_name = clean_field(name, kFavouriteName);
    if (kept_name.empty()) kept_name = clean_field(address, kFavouriteName);
    const std::string kept_folder = filed_under(favourites, folder);
    // The stored address is compared after cleaning, so the same address never appears twice; a
    // repeat replaces name and folder but keeps the description.
    for (Favourite& f : favourites.items)
        if (f.address == kept_address) {
            f.name = kept_name;
            f.folder = kept_folder;
            return AddResult::updated;
        }
    // The full check comes after the update loop, so a full list can still rename an existing
    // favourite.
    if (favourites.items.size() >= static_cast<size_t>(kMaxFavourites)) return AddResult::full;
    favourites.items.push_back({kept_address, kept_name, "", kept_folder});
    return AddResult::added;
}

const char* add_result_text(AddResult result) {
    switch (result) {
        case AddResult::refused:
            return "Эту страницу нельзя добавить в Избранное.";
        case AddResult::updated:
            return "Эта страница уже в Избранном: название обновлено.";
        case AddResult::added:
            return "Добавлено в Избранное.";
        case AddResult::full:
            break;
    }
    // Reached for AddResult::full, and also for any value the switch does not list.
    return "Избранное заполнено: убери что-нибудь на начальной странице.";
}

std::string favourite_default_name(std::string_view title, std::string_view address) {
    return clean_field(title.empty() ? address : title, kFavouriteName);
}

// [Journal]

JournalEntry parse_journal_entry(std::string_view line) {
    const size_t bar = line.find('|');
    const std::string_view title = bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
    return {clean_field(line.substr(0, bar), kJournalAddress), clean_field(title, kJournalTitle)};
}

std::string format_journal_entry(const JournalEntry& entry) {
    return clean_field(entry.address, kJournalAddress) + "|" + clean_field(entry.title, kJournalTitle);
}

Journal load_journal(const std::string& settings) {
    Journal journal;
    // Reads every slot from 0 to kJournalEntries; empty slots are skipped, so the loaded journal
    // has no gaps even if the keys do.
    for (int i = 0; i < kJournalEntries; ++i) {
        const std::string key = numbered_key('h', i);
        JournalEntry entry = parse_journal_entry(plat::ini_get(settings, "hist", key.c_str()));
        if (!entry.address.empty()) journal.push_back(std::move(entry));
    }
    return journal;
}

bool save_journal(const std::string& settings, const Journal& journal) {
    bool ok = true;
    // Writes the first kJournalEntries entries and deletes the remaining keys, so a shorter
    // journal leaves no stale entries.
    for (int i = 0; i < kJournalEntries; ++i) {
        const std::string key = numbered_key('h', i);
        if (i < static_cast<int>(journal.size()))
            set_key(settings, "hist", key, format_journal_entry(journal[static_cast<size_t>(i)]), ok);
        else
            delete_key(settings, "hist", key, ok);
    }
    return ok;
}

bool record_visit(Journal& journal, std::string_view address, std::string_view title) {
    if (!is_http(address)) return false;
    JournalEntry entry{clean_field(address, kJournalAddress),
                       clean_field(title.empty() ? address : title, kJournalTitle)};
    // Visiting the address already at the top changes nothing and returns false, so reloading a
    // page causes no save.
    if (!journal.empty() && journal.front().address == entry.address) return false;
    // Any older copy moves to the front rather than staying twice, and the oldest entry past
    // kJournalEntries is dropped. True means the journal changed.
    std::erase_if(journal, [&](const JournalEntry& e) { return e.address == entry.address; });
    journal.insert(journal.begin(), std::move(entry));
    if (journal.size() > static_cast<size_t>(kJournalEntries)) journal.resize(kJournalEntries);
    return true;
}

// [about: pages]

namespace {

constexpr char kTabGrey[] = "#D4D0C8";

// The query of an about: command as a form sends it: "name=value" pairs joined by '&', a value's
// space as '+' and special bytes as "%XX".
struct Query {
    std::string_view text;

    // Returns the first pair whose name equals `key` exactly, by case. A pair without '=' is
    // skipped. "name=" gives an empty string rather than nullopt. With text "d=2&name=A+B",
    // get("name") gives "A B".
    std::optional<std::string> get(std::string_view key) const {
        std::string_view rest = text;
        while (!rest.empty()) {
            const size_t amp = rest.find('&');
            const std::string_view pair = rest.substr(0, amp);
            rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
            if (pair.size() > key.size() && pair.starts_with(key) && pair[key.size()] == '=')
                return unescape(pair.substr(key.size() + 1));
        }
        return std::nullopt;
    }
    std::optional<int> number(std::string_view key) const {
        const auto value = get(key);
        int n = 0;
        // Accepts -1 to 1000; -1 is allowed so that "d=-1" can name the unfiled section.
        if (!value || !text::parse_number(std::string_view(*value), n, -1, 1000)) return std::nullopt;
        return n;
    }

    static std::string unescape(std::string_view v) {
        const auto hex = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                          : -1;
        };
        std::string out;
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i] == '+') {
                out.push_back(' ');
            } else if (v[i] == '%' && i + 2 < v.size() && hex(v[i + 1]) >= 0 && hex(v[i + 2]) >= 0) {
                out.push_back(static_cast<char>(hex(v[i + 1]) * 16 + hex(v[i + 2])));
                i += 2;
            } else {
                out.push_back(v[i]);
            }
        }
        return out;
    }
};

// The entities escape_html writes, and what they stand for.
constexpr std::pair<std::string_view, char> kEscapes[] = {
    {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}};

// The editor's fields show their values escaped (the engine reads attribute values as written):
// what comes back is unescaped again, so that saving unchanged keeps a value as it was.
std::string unescape_entities(std::string_view v) {
    std::string out;
    // A single pass: "&amp;lt;" becomes "&lt;", not "<", which matches what escape_html produces
    // from "&lt;".
    for (size_t i = 0; i < v.size();) {
        const auto* e =
            std::ranges::find_if(kEscapes, [&](const auto& e) { return v.substr(i).starts_with(e.first); });
        if (e != std::end(kEscapes)) {
            out.push_back(e->second);
            i += e->first.size();
        } else {
            out.push_back(v[i++]);
        }
    }
    return out;
}

bool valid(int index, size_t count) {
    // Rejects negatives before the unsigned comparison, so -1 never wraps into a large valid
    // index.
    return index >= 0 && static_cast<size_t>(index) < count;
}

// The number under `key` when it names one of `count` entries, else -1.
int entry(const Query& q, std::string_view key, size_t count) {
    const auto n = q.number(key);
    return n && valid(*n, count) ? *n : -1;
}

// The commands that change something; each leaves `answer` saying what to show and whether the
// favourites changed.
using Change = void (*)(const Query& q, Favourites& f, AboutAnswer& answer);

void new_folder(const Query& q, Favourites& f, AboutAnswer& answer) {
    // The field arrives empty from the editor, so its value is not run through unescape_entities.
    // Changed is set only when add_folder really added the folder: an empty name, a duplicate or a
    // full folder list leaves it false.
    const std::string name(text::trim(clean_field(q.get("name").value_or(""), kFolderName)));
    const size_t before = f.folders.size();
    add_folder(f, name);
    answer.changed = f.folders.size() != before;
}

void rename_folder(const Query& q, Favourites& f, AboutAnswer& answer) {
    const int d = entry(q, "d", f.folders.size());
    const std::string name(
        text::trim(clean_field(unescape_entities(q.get("name").value_or("")), kFolderName)));
    // A name held by another folder, compared without case, is refused. Renaming a folder to
    // itself in another case passes, because `same` equals `d`.
    const int same = folder_index(f, name);
    if (d < 0 || name.empty() || (same >= 0 && same != d)) return;
    std::string& folder = f.folders[static_cast<size_t>(d)];
    // Favourites are moved before the folder itself is renamed, because `folder` still holds the
    // old name that they are matched against.
    for (Favourite& fav : f.items)
        if (fav.folder == folder) fav.folder = name;
    folder = name;
    answer.changed = true;
}

void delete_folder(const Query& q, Favourites& f, AboutAnswer& answer) {
    const int d = entry(q, "d", f.folders.size());
    if (d < 0) return;
    // The folder's favourites become unfiled rather than being deleted.
    for (Favourite& fav : f.items)
        if (fav.folder == f.folders[static_cast<size_t>(d)]) fav.folder.clear();
    f.folders.erase(f.folders.begin() + d);
    answer.changed = true;
}

void move_favourite(const Query& q, Favourites& f, AboutAnswer& answer) {
    const int i = entry(q, "i", f.items.size());
    if (i < 0) return;
    // A missing or invalid folder number files the favourite as unfiled.
    const int d = entry(q, "d", f.folders.size());
    f.items[static_cast<size_t>(i)].folder = d < 0 ? std::string() : f.folders[static_cast<size_t>(d)];
    answer.changed = true;
}

void edit_favourite(const Query& q, Favourites& f, AboutAnswer& answer) {
    const int i = entry(q, "i", f.items.size());
    if (i < 0) return;
    Favourite& fav = f.items[static_cast<size_t>(i)];
    const std::string name = clean_field(unescape_entities(q.get("name").value_or("")), kFavouriteName);
    const std::string url = clean_field(unescape_entities(q.get("url").value_or("")), kFavouriteAddress);
    const bool new_address = is_http(url) || is_file(url);
    if (!name.empty()) fav.name = name;
    if (new_address) fav.address = url;
    answer.changed = !name.empty() || new_address;
}

void delete_favourite(const Query& q, Favourites& f, AboutAnswer& answer) {
    int i = -1;
    // This command's query is a bare index ("about:favdel?3"), not key=value pairs, so the whole
    // query text is parsed as the number.
    if (!text::parse_number(q.text, i, 0, kMaxFavourites) || !valid(i, f.items.size())) return;
    f.items.erase(f.items.begin() + i);
    answer.changed = true;
}

void reset_favourites(const Query&, Favourites& f, AboutAnswer& answer) {
    // Restores the default items but keeps the user's folders. The answer then shows the start
    // page instead of the editor.
    install_defaults(f);
    answer.changed = true;
    answer.page = AboutPage::start;
}

void connect(const Query&, Favourites&, AboutAnswer& answer) {
    // Only flags the answer; the favourites are not touched.
    answer.connect = true;
    answer.page = AboutPage::start;
}

// Looked up after the command has been lowercased; each one changes the favourites and is refused
// unless asked from an about: page.
constexpr std::pair<std::string_view, Change> kChanges[] = {
    {"favdir", new_folder},         {"favdirren", rename_folder}, {"favdirdel", delete_folder},
    {"favmv", move_favourite},      {"favset", edit_favourite},   {"favdel", delete_favourite},
    {"favreset", reset_favourites}, {"connect", connect},
};

// An address in a link: the engine takes attribute values as written, so only what would end the
// attribute or the tag is encoded.
std::string link_address(std::string_view address) {
    // Example: a"b<c> becomes a%22b%3Cc%3E.
    std::string out;
    for (char c : address) {
        if (c == '"')
            out += "%22";
        else if (c == '<')
            out += "%3C";
        else if (c == '>')
            out += "%3E";
        else
            out.push_back(c);
    }
    return out;
}

// Draws the three tabs; the current page's tab is white and bold, the others grey.
void page_head(std::string& out, std::string_view title, AboutPage current) {
    out += "<html><head><title>";
    out += title;
    out += "</title></head><body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000C0\" vlink=\"#800080\">"
           "<table width=\"100%\" cellpadding=\"4\" cellspacing=\"0\" border=\"0\"><tr>";
    const std::array<std::pair<AboutPage, const char*>, 3> tabs = {
        {{AboutPage::start, "<a href=\"about:home\">Избранное</a>"},
         {AboutPage::journal, "<a href=\"about:history\">История</a>"},
         {AboutPage::editor, "<a href=\"about:favedit\">Упорядочить</a>"}}};
    for (const auto& [page, link] : tabs) {
        const bool here = page == current;
        out += "<td bgcolor=\"";
        out += here ? "#FFFFFF" : kTabGrey;
        out += "\">";
        out += here ? "<b>" : "";
        out += link;
        out += here ? "</b>" : "";
        out += "</td>";
    }
    out += "<td align=\"right\"><font size=\"1\">Начальная страница</font></td></tr></table><br>";
}

// The text, escaped, as a link to the address (only web and local pages: an about: command from
// the list would run as the page's own).
void link_to(std::string& out, std::string_view address, std::string_view text) {
    // Empty text shows the address instead.
    const bool link = is_http(address) || is_file(address);
    if (link) out += "<a href=\"" + link_address(address) + "\">";
    out += escape_html(text.empty() ? address : text);
    if (link) out += "</a>";
}

// A group of the start page: its folder's name, then its favourites with their descriptions.
struct Group {
    std::string title;
    std::vector<const Favourite*> items;
    // One title line plus one line per favourite; descriptions are not counted.
    int rows() const { return 1 + static_cast<int>(items.size()); }
};

void start_page(std::string& out, const Favourites& f) {
    page_head(out, "Начальная страница", AboutPage::start);
    if (f.items.empty()) {
        out += "<p>Пусто. <a href=\"about:favreset\">Вернуть список по умолчанию</a></p>";
    } else {
        std::vector<Group> groups;
        // One group per folder in folder order, then a last group for favourites not filed under
        // any folder.
        for (const std::string& folder : f.folders) groups.push_back({folder, {}});
        groups.push_back({"Мои ссылки", {}});
        for (const Favourite& fav : f.items) {
            const int d = folder_index(f, fav.folder);
            groups[d < 0 ? groups.size() - 1 : static_cast<size_t>(d)].items.push_back(&fav);
        }
        // Empty groups are dropped before the split, so they take no space in either column.
        std::erase_if(groups, [](const Group& g) { return g.items.empty(); });
        // The groups in order, split where the two columns come out most even.
        int total = 0;
        for (const Group& g : groups) total += g.rows();
        size_t split = 0;
        // Picks the split k that makes |2·left − total| smallest, where `left` is the rows before
        // k. For rows 3, 4, 2 (total 9) the gaps are 9, 3, 5, 9, so split is 1. On a tie, `<=`
        // keeps the later k: rows 1, 2, 1 give gap 2 at both 1 and 2, and 2 wins.
        for (int k = 0, left = 0, best = INT_MAX; k <= static_cast<int>(groups.size()); ++k) {
            if (const int gap = std::abs(2 * left - total); gap <= best) {
                best = gap;
                split = static_cast<size_t>(k);
            }
            if (k < static_cast<int>(groups.size())) left += groups[static_cast<size_t>(k)].rows();
        }
        out += "<table width=\"100%\" cellpadding=\"4\" cellspacing=\"0\" border=\"0\"><tr valign=\"top\">";
        for (size_t column = 0; column < 2; ++column) {
            out += "<td width=\"50%\">";
            for (size_t g = column == 0 ? 0 : split; g < (column == 0 ? split : groups.size()); ++g) {
                out += "<b>" + escape_html(groups[g].title) + "</b><br>";
                for (const Favourite* fav : groups[g].items) {
                    link_to(out, fav->address, fav->name);
                    out += "<br>";
                    if (!fav->description.empty())
                        out += "<font size=\"1\" color=\"#808080\">" + escape_html(fav->description) +
                               "</font><br>";
                }
                out += "<br>";
            }
            out += "</td>";
        }
        out += "</tr></table>";
    }
    out += "<hr><font size=\"1\">Выйти в Сеть — «Удалённый доступ» на рабочем столе. Фринет (52-00-52) — "
           "бесплатно, "
           "сайты ";
    out += dialup::kFreeZone;
    out += "; весь Интернет — по карточке из киоска.</font>";
}

void journal_page(std::string& out, const Journal& journal) {
    page_head(out, "Журнал", AboutPage::journal);
    // Entries are listed newest first, each linked by title with its address in grey.
    if (journal.empty()) out += "<p>Журнал пуст: вы ещё не открывали сайты Сети.</p>";
    for (const JournalEntry& e : journal) {
        link_to(out, e.address, e.title);
        out += " <font color=\"#808080\">" + escape_html(e.address) + "</font><br>";
    }
}

// The editor. A page keeps at most 12 forms and 200 links, so a favourite's own form opens only
// when it is chosen ("изменить"); the folders' rename forms and every row's "в папку:" links are
// there while they fit.
void editor_page(std::string& out, const Favourites& f, int edit) {
    page_head(out, "Упорядочить избранное", AboutPage::editor);
    const int folders = static_cast<int>(f.folders.size());
    const bool new_folder = folders < kMaxFolders;
    // Counts the forms the page would hold: the new-folder form when there is room, one rename
    // form per folder, and the chosen favourite's form. The rename forms appear only if the total
    // stays within html::kMaxForms.
    const bool rename_forms = (new_folder ? 1 : 0) + folders + (edit >= 0 ? 1 : 0) <= html::kMaxForms;
    // Counts the links: 3 tabs, one delete-folder link per folder, and for each favourite
    // "изменить", "удалить" and one move link to every section but its own (folders + 1 − 1). With
    // 4 folders and 35 favourites that is 3 + 4 + 35·6 = 217. Above html::kMaxLinks, only the
    // chosen favourite gets move links.
    const bool moves_everywhere =
        3 + folders + static_cast<int>(f.items.size()) * (folders + 2) <= html::kMaxLinks;
    if (new_folder)
        out += "<form action=\"about:favdir\" method=\"get\">Новая папка: <input type=\"text\" name=\"name\" "
               "size=\"20\"> <input type=\"submit\" value=\"Создать\"></form>";
    // Section -1 is the unfiled one and comes first. Each favourite appears under the section
    // folder_index gives it, keeping its index in f.items, which the command links carry.
    for (int d = -1; d < folders; ++d) {
        const std::string dn = std::to_string(d);
        out += "<hr>";
        if (d < 0) {
            out += "<b>Без папки</b><br>";
        } else {
            const std::string name = escape_html(f.folders[static_cast<size_t>(d)]);
            if (rename_forms) {
                out += "<form action=\"about:favdirren\" method=\"get\">Папка: ";
                out += "<input type=\"hidden\" name=\"d\" value=\"" + dn + "\">";
                out += "<input type=\"text\" name=\"name\" value=\"" + name + "\" size=\"20\"> ";
                out += "<input type=\"submit\" value=\"Переименовать\">";
            } else {
                out += "Папка: <b>" + name + "</b>";
            }
            out += " [<a href=\"about:favdirdel?d=" + dn + "\">удалить папку</a>]";
            out += rename_forms ? "</form>" : "<br>";
        }
        for (int i = 0; i < static_cast<int>(f.items.size()); ++i) {
            const Favourite& fav = f.items[static_cast<size_t>(i)];
            if (folder_index(f, fav.folder) != d) continue;
            const std::string in = std::to_string(i);
            if (i == edit) {
                out += "<form action=\"about:favset\" method=\"get\">";
                out += "<input type=\"hidden\" name=\"i\" value=\"" + in + "\">";
                out += "<input type=\"text\" name=\"name\" value=\"" + escape_html(fav.name) +
                       "\" size=\"20\"> ";
                out += "<input type=\"text\" name=\"url\" value=\"" + escape_html(fav.address) +
                       "\" size=\"30\"> ";
                out += "<input type=\"submit\" value=\"OK\"></form>";
            } else {
                out += "<b>" + escape_html(fav.name.empty() ? fav.address : fav.name) + "</b> ";
                out += "<font color=\"#808080\">" + escape_html(fav.address) + "</font> ";
                out += "[<a href=\"about:favedit?i=" + in + "\">изменить</a>]";
            }
            // The chosen favourite always gets its move links, even when the other rows cannot
            // have them.
            if (i == edit || moves_everywhere) {
                out += " <font size=\"1\">в папку:";
                for (int to = -1; to < folders; ++to) {
                    if (to == d) continue;
                    out += " <a href=\"about:favmv?i=" + in + "&d=" + std::to_string(to) + "\">";
                    out +=
                        to < 0 ? std::string("без папки") : escape_html(f.folders[static_cast<size_t>(to)]);
                    out += "</a>";
                }
                out += "</font>";
            }
            // The delete link uses the bare-index query that delete_favourite parses.
            out += " [<a href=\"about:favdel?" + in + "\">удалить</a>]<br>";
        }
    }
}

} // namespace

AboutAnswer about_command(std::string_view address, std::string_view origin, Favourites& favourites) {
    AboutAnswer answer;
    // Anything other than an about: address gives the default answer unchanged.
    if (!is_about(address)) return answer;
    // is_about has confirmed the six-character "about:" prefix, so skipping it is always in range.
    const std::string_view rest = address.substr(6);
    const size_t mark = rest.find('?');
    const std::string command = text::lower_1251(rest.substr(0, mark));
    Query q{mark == std::string_view::npos ? std::string_view() : rest.substr(mark + 1)};
    // A form's get address is cut at 199 characters: its last value may be cut, so it is not taken.
    if (address.size() >= kMaxAddress) q.text = q.text.substr(0, std::min(q.text.rfind('&'), q.text.size()));
    if (command == "history") {
        answer.page = AboutPage::journal;
    } else if (command == "favedit") {
        answer.page = AboutPage::editor;
        // An "i" that names no favourite gives -1, so the editor opens with no row in edit mode.
        answer.edit = entry(q, "i", favourites.items.size());
    }
    // A changing command asked for from anything but an about: page is refused and nothing
    // changes. Otherwise the editor is shown, unless the command chooses another page: "favreset"
    // and "connect" both set the start page.
    for (const auto& [name, apply] : kChanges) {
        if (command != name) continue;
        if (!is_about(origin)) {
            answer.refused = true;
            break;
        }
        answer.page = AboutPage::editor;
        apply(q, favourites, answer);
    }
    return answer;
}

std::string about_html(const AboutAnswer& answer, const Favourites& favourites, const Journal& journal) {
    std::string out;
    switch (answer.page) {
        case AboutPage::start:
            start_page(out, favourites);
            break;
        case AboutPage::journal:
            journal_page(out, journal);
            break;
        case AboutPage::editor:
            editor_page(out, favourites, answer.edit);
            break;
    }
    // Every page leaves body and html open for this closing tag.
    out += "</body></html>";
    return out;
}

std::string escape_html(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Only the four characters of kEscapes are replaced; every other byte, including non-ASCII
        // text, is kept as it is.
        const auto* e = std::ranges::find_if(kEscapes, [&](const auto& e) { return e.second == c; });
        if (e != std::end(kEscapes))
            out += e->first;
        else
            out.push_back(c);
    }
    return out;
}

// [Help page]

std::string help_page_html() {
    // clang-format off
    std::string page =
        "<html><head><title>Справка Шиндоус 2000: с чего начать</title></head>"
        "<body bgcolor=\"#FFFFF0\" text=\"#000000\" link=\"#0000C0\" vlink=\"#0000C0\">"
        "<h2>С чего начать</h2>"
        "<p><b>Как выйти в Сеть.</b> Дважды щёлкни значок «Удалённый доступ» на рабочем столе. "
        "Фринет по номеру 52-00-52 — бесплатно, но открывает только сайты зоны ";
    // The free zone is inserted mid-sentence, so the help text always names the same zone as the
    // start page.
    page += dialup::kFreeZone;
    page +=
        ". Весь Интернет — по карточке удалённого доступа из киоска во дворе. "
        "Пока ты в Сети, телефон занят: никто не дозвонится.</p>"
        "<p>Первым делом загляни на страницу Фринета "
        "<a href=\"http://www.frinet.free/help.htm\">«С чего начать»</a>: "
        "там рассказано, как подключиться и что есть в Сети.</p>"
        "<p><b>Программы на этом компьютере</b></p><ul>"
        "<li><b>Блокнот</b> — пиши в нём HTML-странички и сохраняй в папку «Мои сайты». "
        "Двойной щелчок по страничке в «Моих документах» открывает её в обозревателе, "
        "а меню Проводника «Файл», пункт «Изменить» — снова в Блокноте."
        "<li><b>Проводник</b> — «Мои документы»: настоящая папка «Мои документы\\Dialgrad Veve» "
        "с папками «Мои сайты», «Картинки» и «Загрузки»."
        "<li><b>Кнопкодел 2000</b> — кнопки 88 на 31 и баннеры 468 на 60 для твоего сайта."
        "<li><b>Пиксель-Сжим 2000</b> — сжимает картинки, чтобы странички грузились быстрее."
        "<li><b>Почта Экспресс</b> — письма; кнопка «Доставить» отправляет и получает почту."
        "<li><b>Сапёр</b> — когда надо передохнуть.</ul>"
        "<p><b>Что можно скачать в Сети:</b> FTP-Курьер, чтобы выложить сайт на сервер, "
        "пейджер DialCQ и «Косынку» — в каталогах программ и игр.</p>"
        "<p><b>Вдали от компьютера:</b> клавиша I открывает рюкзак, клавиши 1–5 быстро берут вещи из него, "
        "F1 — подсказка по управлению.</p>"
        "<p><font size=\"1\">Esc — встать из-за компьютера. "
        "Ночью мама не разрешает сидеть за компьютером.</font></p>"
        "</body></html>";
    // clang-format on
    return page;
}

// [Pictures arriving]

bool PictureAssembly::add(std::string_view total, std::string_view offset, std::string_view base64) {
    int size = 0, at = 0;
    // The total must be 1 to kMaxTotal and, after the first piece, equal to it; the offset must
    // fall inside the picture.
    if (!text::parse_number(total, size, 1, kMaxTotal) || (total_ != 0 && size != total_) ||
        !text::parse_number(offset, at, 0, size - 1))
        return false;
    const std::string piece = base64::decode(base64);
    // The piece must fit between its offset and the end. With a total of 1000 and offset 990, 10
    // bytes fit while 20 are refused. The check comes before the buffers are sized, so a refused
    // first piece allocates nothing.
    if (piece.size() > static_cast<size_t>(size - at)) return false;
    if (total_ == 0) {
        total_ = size;
        bytes_.assign(static_cast<size_t>(size), '\0');
        arrived_.assign(static_cast<size_t>(size), false);
    }
    // A byte that arrives twice is overwritten but counted once, so `received_` counts distinct
    // bytes and reaches total_ only when every byte has come.
    for (size_t k = 0; k < piece.size(); ++k) {
        const size_t p = static_cast<size_t>(at) + k;
        bytes_[p] = piece[k];
        if (!arrived_[p]) {
            arrived_[p] = true;
            ++received_;
        }
    }
    return true;
}

// [Downloads]

bool parse_offer(std::string_view text, Offer& out) {
    const size_t bar = text.find('|');
    // The text is "name|size|description". An empty name (a bar at position 0) or a missing bar is
    // refused.
    if (bar == 0 || bar == text.npos) return false;
    const std::string_view rest = text.substr(bar + 1);
    const size_t bar2 = rest.find('|');
    const std::string_view size = rest.substr(0, bar2);
    int bytes = 0;
    // The size must be a positive decimal int. The name is cut to 23 bytes, and the description is
    // everything after the second bar, cut to 63 bytes, or empty when there is none.
    if (std::from_chars(size.data(), size.data() + size.size(), bytes).ec != std::errc{} || bytes <= 0)
        return false;
    out.name.assign(text.substr(0, std::min<size_t>(bar, 23)));
    out.size = bytes;
    out.description.assign(bar2 == rest.npos ? std::string_view{} : rest.substr(bar2 + 1, 63));
    return true;
}

// [Saving pictures]

std::string_view picture_extension(std::string_view file) {
    // Decides by the file's first bytes, not by its address; an unknown start gives an empty view.
    if (file.starts_with("GI")) return ".gif";
    if (file.starts_with("\xFF\xD8")) return ".jpg";
    if (file.starts_with("BM")) return ".bmp";
    return {};
}

std::string picture_save_stem(std::string_view address) {
    address = address.substr(0, address.find_first_of("?#"));
    std::string name(address.substr(address.find_last_of('/') + 1).substr(0, 60));
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32 ||
            std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            c = '_';
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
    return name.empty() ? "рисунок" : name;
}

// [Load log]

PictureSource picture_source(int cost, unsigned ready_stamp) {
    // A positive cost means the modem brought the picture. Otherwise a ready stamp of 0 marks the
    // disk cache and any other stamp the memory cache. kSources is read by this value, so its
    // order follows the enum's.
    if (cost > 0) return PictureSource::network;
    return ready_stamp == 0 ? PictureSource::disk_cache : PictureSource::memory_cache;
}

namespace {

constexpr size_t kMaxLogLine = 380;

// Every line is cut to kMaxLogLine bytes and ends in CR LF.
void log_line(std::string& out, const char* text) {
    out.append(std::string_view(text).substr(0, kMaxLogLine)).append("\r\n");
}

} // namespace

std::string load_log_lines(std::string_view address, int html_bytes, std::span<const LoggedPicture> pictures,
                           int modem_bytes) {
    // Wider than a line can be, so that snprintf cuts nothing the 380-character cut would keep.
    char line[kMaxLogLine + kMaxAddress + 128];
    // A cost of 0 or below counts as cached, from disk or memory, matching picture_source.
    const int cached =
        static_cast<int>(std::ranges::count_if(pictures, [](const LoggedPicture& p) { return p.cost <= 0; }));
    // Addresses are cut to kMaxLogLine before formatting, so together with the buffer's margin
    // snprintf never truncates what log_line keeps.
    const auto cut = [](std::string_view s) { return std::string(s.substr(0, kMaxLogLine)); };
    std::string out;
    std::snprintf(line, sizeof line, "PAGE %s  html %d  pictures %d (cache %d)  modem bytes %d",
                  cut(address).c_str(), html_bytes, static_cast<int>(pictures.size()), cached, modem_bytes);
    log_line(out, line);
    for (const LoggedPicture& p : pictures) {
        static constexpr const char* kSources[] = {"network   ", "disk-cache", "mem-cache "};
        std::snprintf(line, sizeof line, "  %s %d  %s",
                      kSources[static_cast<int>(picture_source(p.cost, p.ready_stamp))], p.cost,
                      cut(p.address).c_str());
        log_line(out, line);
    }
    return out;
}

bool append_load_log(const std::string& data_folder, std::string_view lines) {
    // The lines are passed through plat::host_text before measuring, so the size check counts the
    // bytes that are written.
    const std::string added = plat::host_text(lines);
    std::string log;
    uint64_t size = 0;
    // When the old log cannot be loaded within kMaxLoadLog, or the new lines would take it past
    // that size, the log starts over with just the new lines. Example: with 100 bytes left and 200
    // to add, only the 200 remain.
    if (!plat::root_load(data_folder, "weblog.txt", log, kMaxLoadLog, &size) ||
        size + added.size() > kMaxLoadLog)
        log.clear();
    log += added;
    return plat::root_save(data_folder, "weblog.txt", log);
}

} // namespace web
