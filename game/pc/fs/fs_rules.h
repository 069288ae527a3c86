// The computer's file system as plain rules over plain data: its invented places and their fixed
// items, the listing filter and sort, going up, addresses, type names, icons and size texts, the
// names that creating and pasting choose, and the texts it writes or shows. Texts are CP1251;
// nothing here touches a file. Real paths are relative to the documents root, "" being the root.
//
// Index: [Places] [Entries] [Names] [Addresses] [Texts]
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pcfs {

// [Places]
enum class Location : uint8_t {
    Real = 0, // the root or a folder below it
    Computer = 1,
    Desktop = 2,
    DriveC = 3,
    ControlPanel = 4,
    ProgramFiles = 5,
    Winnt = 6,
};

struct Place {
    Location location = Location::Real;
    std::string path; // below the root, for Location::Real only

    bool operator==(const Place&) const = default;
};

// The place one level up: the desktop stays; a folder below the root goes to its parent and the
// root to the desktop.
Place up(const Place& place);
// "Мои документы" followed by "\" and the path below the root; the invented places by name.
std::string address(const Place& place);

// The sub-folders of the root.
inline constexpr const char* kPicturesFolder = "Картинки";
inline constexpr const char* kSitesFolder = "Мои сайты";
inline constexpr const char* kDownloadsFolder = "Загрузки";
inline constexpr const char* kDesktopFolder = "Рабочий стол";
inline constexpr const char* kReadmeFile = "Прочти меня.txt";

// [Entries]
// Numbers of the fixed items (0 for real entries).
enum Item : int {
    kItemNone = 0,
    kItemMyComputer = 1,
    kItemDriveC = 3,
    kItemControlPanel = 4,
    kItemProgramFiles = 5,
    kItemWinnt = 6,
    kItemMyDocuments = 20,
    kItemDriveA = 21,
    kItemDriveD = 22,
    kItemRecycleBin = 23,
    kItemBrowser = 24,
    kItemFirstProgram =
        40, // 40-46: browser, Notepad, Explorer, compressor, button maker, Minesweeper, dial-up
    kItemDateTime = 60,
    kItemModems = 61,
    kItemDisplay = 62,
    kItemSound = 63,
};

struct Entry {
    std::string name; // at most 126 bytes for real entries
    bool folder = false;
    uint32_t size = 0; // the low 32 bits of the real size
    int item = kItemNone;
    int icon = -1;          // a fixed item's own icon; -1 for real entries (the type decides)
    int64_t write_time = 0; // seconds since 1970 (UTC); 0 for fixed items

    bool real() const { return item == kItemNone; }
};

inline constexpr size_t kMaxEntries = 200;
inline constexpr size_t kMaxNameBytes = 126;

// The fixed items of an invented place in their own order; nothing for a real folder.
std::vector<Entry> fixed_items(Location location);
// A real folder's entries as listed: without names that begin with "." or are longer than 126
// bytes and without hidden ones; at most 200, in the folder's own order.
std::vector<Entry> real_entries(const std::vector<plat::RootEntry>& listing);

enum class SortBy : uint8_t { Name, Type, Size, Date };
// Stable: folders first, then by name without regard to case (the program's own CP1251 folding),
// by extension then name, by size then name, or newest first then name.
void sort_entries(std::vector<Entry>& entries, SortBy by);

// The text from the last "." of the name; empty when it has none.
std::string_view extension(std::string_view name);
// Whether the whole extension is `lower_pattern` (".htm"), without regard to Latin case.
bool extension_is(std::string_view name, std::string_view lower_pattern);

// "Папка", "Текстовый документ", "Значок панели управления" and so on.
std::string type_name(const Entry& entry);
int icon(const Entry& entry);
// "%d байт" below 1,024 bytes, else "%d КБ" rounded up.
std::string size_text(uint64_t bytes);

// [Names]
// Whether the name holds any of \ / : * ? " < > |.
bool has_forbidden_char(std::string_view name);
// Typed characters on their way to a name field: drops those a name cannot hold, keeping the rest
// in order. Returns how many are left.
int drop_forbidden_chars(char* chars, int count);
// Whether a name and an existing one are the same for the computer (the program's own folding).
bool same_name(std::string_view a, std::string_view b);
// The last component of a path below the root, and the folder holding it ("" for the root).
std::string_view name_of(std::string_view path);
std::string_view folder_of(std::string_view path);
// A folder and a name joined with one backslash ("" is the root).
std::string join(std::string_view folder, std::string_view name);

enum class NewItem : uint8_t { Folder, TextDocument, HtmlPage };
// The n-th candidate name (n = 1 the base, 2..99 numbered), e.g. "Новый документ (2).txt".
std::string numbered_name(NewItem what, int n);
// The first candidate for which `exists` is false; none when all 99 are taken.
std::optional<std::string> first_free_name(NewItem what,
                                           const std::function<bool(const std::string&)>& exists);

// The name a pasted entry takes at a given attempt: the name itself, then "Копия %s", then
// "Копия (%d) %s" from 2. Attempts run from 0 to kPasteAlternatives.
inline constexpr int kPasteAlternatives = 49;
std::string paste_name(std::string_view name, int attempt);

// [Addresses]
// "file:///" and the path with "/" for "\".
std::string file_url(std::string_view path);
// The path below the root that a "file:///" address names: cut at the first "#" or "?", "/" read
// as "\". The path is taken as it stands: the root layer refuses ".." and empty components, so no
// address climbs out of the root. None when the address is not a "file:///" one.
std::optional<std::string> served_path(std::string_view url);
// The page the browser shows for a file it was given: a .txt file inside <pre>, anything else as it is.
std::string served_page(std::string_view path, std::string_view contents);
inline constexpr size_t kMaxServedBytes = 24000;

// The free provider's home page, which the home-page template links to.
inline constexpr const char* kFreeProviderHome = "http://www.frinet.free/";

// [Texts]
// The page shown when a "file:///" address cannot be read.
extern const char* const kNotFoundPage;
// "Мои сайты\index.htm" at first and every new "Новая страница.htm".
std::string home_page();
// The read-me in the root (CRLF lines, at most 2,047 bytes). `shown_folder` is the root as the
// player's own file manager shows it, with its trailing separator.
inline constexpr size_t kMaxReadmeBytes = 2047;
std::string readme_text(std::string_view shown_folder);

// Messages the documents windows show; none is longer than kMaxMessage bytes.
inline constexpr size_t kMaxMessage = 159;
inline constexpr const char* kMsgPasteIntoItself = "Нельзя вставить папку саму в себя.";
inline constexpr const char* kMsgMoveFailed = "Не удалось переместить: файл занят.";
inline constexpr const char* kMsgCopyFailed = "Не удалось скопировать.";
inline constexpr const char* kMsgForbiddenChar = "Имя файла не должно содержать знаков: \\ / : * ? \" < > |";
inline constexpr const char* kMsgRenameFailed = "Не удалось переименовать: файл занят.";
inline constexpr const char* kMsgDeleteFailed = "Не удалось удалить: папка не пуста или файл занят.";
inline constexpr const char* kMsgNoFreeName = "Не удалось создать: все имена заняты.";
inline constexpr const char* kMsgCreateFailed = "Не удалось создать.";
// "Невозможно переименовать: «%s» уже существует.", cut to kMaxMessage bytes.
std::string name_exists_message(std::string_view name);

} // namespace pcfs
