/*
 * Works out the rules of a simulated desktop shell: which icons show and with what picture, where
 * they sit, how saved positions are read and written, click and drag detection, arranging, taskbar
 * layout and the Run box. build_icons lists the fixed icons that Installed allows, then the
 * entries kept by filter_scan, and numbers the files from kFirstFileNumber. icon_window_kind and
 * offers_wallpaper act on those numbers and captions. IconPositions keeps an optional point per
 * slot, and position falls back to the place_position grid by list index. arrange and line_up
 * overwrite those points with grid places.
 */
#include "game/pc/shell/desktop_rules.h"

#include "common/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace desktop {

// [Icons]
namespace {

// One row of kFixed; kind holds a WindowKind value, or -1 for an icon that brings no window
// forward.
struct FixedIcon {
    const char* caption;
    int icon;
    int kind; // brought to the front after opening; -1: none
};

// Indexed by fixed icon number, so the row order is the numbering; icon is the picture index.
constexpr std::array<FixedIcon, kFixedIcons> kFixed{{
    {"Мой компьютер", 0, KindDocuments},
    {"Мои документы", 1, KindDocuments},
    {"Корзина", 2, -1},
    {"Интернет Обозреватель", 3, KindBrowser},
    {"Удалённый доступ", 4, KindDialup},
    {"Сапёр", 5, KindMinesweeper},
    {"Блокнот", 6, KindDocuments},
    {"FTP-Курьер", 7, KindFtp},
    {"DialCQ", 8, KindMessenger},
    {"Косынка", 9, KindSolitaire},
    {"Почта Экспресс", 26, KindMail},
}};

// Numbers 7, 8 and 9 are the FTP-Курьер, DialCQ and Косынка rows, shown only when installed; every
// other fixed icon always shows.
bool fixed_shown(int number, const Installed& installed) {
    switch (number) {
        case 7:
            return installed.ftpkur;
        case 8:
            return installed.dialcq;
        case 9:
            return installed.kosynka;
        default:
            return true;
    }
}

bool ends_with_any(std::string_view name, std::initializer_list<std::string_view> endings) {
    return std::any_of(endings.begin(), endings.end(), [&](std::string_view e) { return name.ends_with(e); });
}

} // namespace

// Keeps listing order and stops after kMaxScan kept entries; skipped entries do not count toward
// that limit.
std::vector<ScanEntry> filter_scan(const std::vector<ScanEntry>& listing) {
    std::vector<ScanEntry> kept;
    for (const ScanEntry& e : listing) {
        if (kept.size() == kMaxScan) break;
        if (e.name.starts_with('.') || e.name.size() > kMaxNameBytes) continue;
        kept.push_back(e);
    }
    return kept;
}

// A file's number is kFirstFileNumber plus its index in scan, so scan[2] gets kFirstFileNumber +
// 2. Fixed icons that are hidden leave gaps in the numbers but not in the list.
std::vector<DesktopIcon> build_icons(const Installed& installed, const std::vector<ScanEntry>& scan) {
    std::vector<DesktopIcon> icons;
    icons.reserve(kMaxIcons);
    for (int n = 0; n < kFixedIcons; ++n)
        if (fixed_shown(n, installed)) icons.push_back({n, kFixed[n].icon, kFixed[n].caption, false});
    for (size_t i = 0; i < scan.size() && icons.size() < kMaxIcons; ++i)
        icons.push_back({kFirstFileNumber + static_cast<int>(i), file_icon(scan[i].name, scan[i].folder),
                         scan[i].name, scan[i].folder});
    return icons;
}

// Folders get 15 whatever their name. Files are matched in lower case, so "A.HTM" gets 20 like
// "a.htm"; an unlisted ending gets 24.
int file_icon(std::string_view name, bool folder) {
    if (folder) return 15;
    const std::string lower = text::lower_1251(name);
    if (lower.ends_with(".htm")) return 20;
    if (lower.ends_with(".txt")) return 21;
    if (ends_with_any(lower, {".gif", ".jpg", ".bmp"})) return 22;
    return 24;
}

// Any file number opens the documents window; Корзина (kind -1) and negative or unused fixed
// numbers give no window.
std::optional<WindowKind> icon_window_kind(int number) {
    if (number >= kFirstFileNumber) return KindDocuments;
    if (number < 0 || number >= kFixedIcons || kFixed[number].kind < 0) return std::nullopt;
    return static_cast<WindowKind>(kFixed[number].kind);
}

bool offers_wallpaper(const DesktopIcon& icon) {
    // Exactly these endings: mixed-case ones and ".JPEG" are not offered.
    return icon.is_file() && !icon.folder &&
           ends_with_any(icon.caption, {".gif", ".jpg", ".jpeg", ".bmp", ".GIF", ".JPG", ".BMP"});
}

// [Positions]
Point clamp_position(Point p) {
    // Each axis is clamped on its own to 0..kMaxX or 0..kMaxY.
    return {std::clamp(p.x, 0, kMaxX), std::clamp(p.y, 0, kMaxY)};
}

Point place_position(int index) {
    constexpr int grid = kGridColumns * kGridRows;
    // The grid fills column by column, with index / kGridRows as the column; index kGridRows + 1
    // lands at (kCell + 2, kCell + 4). The next kGridRows indices run down the right edge, and the
    // rest run along the bottom with x capped at kMaxX, so late ones pile up in the corner.
    if (index < grid) return {index / kGridRows * kCell + 2, index % kGridRows * kCell + 4};
    if (index < grid + kGridRows) return {kMaxX, (index - grid) * kCell + 4};
    return {std::min((index - grid - kGridRows) * kCell + 2, kMaxX), kMaxY};
}

Point IconPositions::position(int number, int list_index) const {
    // A saved point wins; list_index matters only when the slot is empty.
    return get(number).value_or(place_position(list_index));
}

// Reads ';'-separated "x,y" fields into slots in order, so "5,7;-;9,1" fills slots 0 and 2 and
// leaves slot 1 empty. Input beyond kMaxIposChars and fields beyond kPositionSlots are ignored.
IconPositions IconPositions::parse(std::string_view ipos) {
    constexpr int low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    IconPositions positions;
    ipos = ipos.substr(0, kMaxIposChars);
    for (int slot = 0; slot < kPositionSlots; ++slot) {
        const size_t end = ipos.find(';');
        const std::string_view field = ipos.substr(0, end);
        const size_t comma = field.find(',');
        Point p;
        if (comma != std::string_view::npos && text::parse_number(field.substr(0, comma), p.x, low, high) &&
            text::parse_number(field.substr(comma + 1), p.y, low, high))
            positions.set(slot, p);
        if (end == std::string_view::npos) break;
        ipos.remove_prefix(end + 1);
    }
    return positions;
}

std::string IconPositions::format() const {
    const auto last =
        std::find_if(slots_.rbegin(), slots_.rend(), [](const auto& s) { return s.has_value(); });
    // Counts slots up to the last filled one, so trailing empty slots are not written and an empty
    // set gives "". Gaps become '-', which parse reads back as empty.
    const auto used = static_cast<size_t>(slots_.rend() - last);
    std::string out;
    for (size_t i = 0; i < used; ++i) {
        if (i > 0) out += ';';
        if (slots_[i])
            out += std::to_string(slots_[i]->x) + ',' + std::to_string(slots_[i]->y);
        else
            out += '-';
    }
    return out;
}

// [Clicks]
bool register_click(ClickMemory& memory, int number, double now) {
    // Times come from a millisecond clock: whole milliseconds keep 500 ms from reading as 499.999.
    const bool double_click = memory.number == number && std::llround((now - memory.time) * 1000.0) < 500;
    // A double click clears the memory, so a third quick click starts a new pair instead of making
    // a second double. For example, clicks at 1.000 and 1.499 are 499 ms apart and count; 1.000
    // and 1.500 do not.
    memory = double_click ? ClickMemory{} : ClickMemory{number, now};
    return double_click;
}

bool drag_started(Point press, Point pointer) {
    // The pointer must move more than 3 pixels on some axis; exactly 3 is still a click.
    return std::abs(pointer.x - press.x) > 3 || std::abs(pointer.y - press.y) > 3;
}

// [Arrange]
void arrange(const std::vector<DesktopIcon>& icons, ArrangeBy by, IconPositions& positions) {
    struct Key {
        int rank;
        std::string caption; // lower case
        int number;
    };
    std::vector<Key> keys;
    keys.reserve(icons.size());
    for (const DesktopIcon& icon : icons) {
        int rank = 3;
        // Numbers 0, 1 and 2 always lead in that order. The other fixed icons rank 3, and in Type
        // mode files rank 4 after them; otherwise files share rank 3 and mix in by caption.
        if (icon.number <= 2)
            rank = icon.number;
        else if (by == ArrangeBy::Type && icon.is_file())
            rank = 4;
        keys.push_back({rank, text::lower_1251(icon.caption), icon.number});
    }
    // std::string compares bytes as unsigned char, which is CP1251's alphabetical order for letters.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        // Being stable, equal captions keep their order in icons.
        return a.rank != b.rank ? a.rank < b.rank : a.caption < b.caption;
    });
    // Sorted order replaces every saved position, including ones set by hand.
    for (size_t i = 0; i < keys.size(); ++i)
        positions.set(keys[i].number, place_position(static_cast<int>(i)));
}

// Only icons that have a saved point move, and earlier icons in the list claim cells first. Each
// takes the free cell nearest its rounded grid cell by squared cell distance; ties go to the lower
// column-major index because the comparison is strict. Once the grid is full, the rest get
// overflow places in list order.
void line_up(const std::vector<DesktopIcon>& icons, IconPositions& positions) {
    std::array<bool, kGridColumns * kGridRows> taken{}; // column-major
    int next_overflow = kGridColumns * kGridRows;
    for (const DesktopIcon& icon : icons) {
        const std::optional<Point> p = positions.get(icon.number);
        if (!p) continue;
        const int column = std::min((p->x + 35) / kCell, kGridColumns - 1);
        const int row = std::min((p->y + 33) / kCell, kGridRows - 1);
        int best = -1, best_distance = 0;
        for (int cell = 0; cell < static_cast<int>(taken.size()); ++cell) {
            if (taken[static_cast<size_t>(cell)]) continue;
            const int dc = cell / kGridRows - column, dr = cell % kGridRows - row;
            const int distance = dc * dc + dr * dr;
            if (best < 0 || distance < best_distance) {
                best = cell;
                best_distance = distance;
            }
        }
        if (best < 0) {
            positions.set(icon.number, place_position(next_overflow++));
            continue;
        }
        taken[static_cast<size_t>(best)] = true;
        positions.set(icon.number, place_position(best));
    }
}

// [Taskbar]
int tray_width(bool messenger_running, bool dialup_active) {
    // A base of 50 pixels, plus 20 for the messenger and 22 for dial-up.
    return 44 + 6 + (messenger_running ? 20 : 0) + (dialup_active ? 22 : 0);
}

TaskbarLayout taskbar_layout(int buttons, int tray, int start_width) {
    TaskbarLayout layout;
    layout.count = buttons;
    layout.first_x = start_width + 44;
    layout.arrows_x = 490 - tray;
    if (buttons <= 0) return layout;
    // Example: with tray 50 and start_width 60, room is 352. Three buttons get width 352 / 3 - 3 =
    // 114. Five get 67, which is at most 77, so the bar pages with (352 - 20) / 81 = 4 per page at
    // width 332 / 4 - 3 = 80.
    const int room = 462 - tray - start_width;
    layout.per_page = buttons;
    layout.width = std::min(room / buttons - 3, 160);
    if (layout.width <= 77) {
        layout.paged = true;
        layout.per_page = room > 100 ? (room - 20) / 81 : 1; // at least 1: room > 100 leaves 81
        layout.width = (room - 20) / layout.per_page - 3;
    }
    return layout;
}

// [Run]
RunResult run_command(std::string_view typed, bool solitaire_installed) {
    struct Command {
        std::string_view name;
        RunAction action;
    };
    static constexpr Command kCommands[] = {
        {"notepad", RunAction::Notepad},      {"notepad.exe", RunAction::Notepad},
        {"explorer", RunAction::Explorer},    {"explorer.exe", RunAction::Explorer},
        {"winmine", RunAction::Minesweeper},  {"winmine.exe", RunAction::Minesweeper},
        {"kosynka", RunAction::Solitaire},    {"kosynka.exe", RunAction::Solitaire},
        {"iexplore", RunAction::Browser},     {"iexplore.exe", RunAction::Browser},
        {"control", RunAction::ControlPanel},
    };
    // Only the first 63 bytes count, and trailing spaces are trimmed but leading ones are not. The
    // lowering step touches ASCII letters only.
    std::string_view text = typed.substr(0, 63);
    while (text.ends_with(' ')) text.remove_suffix(1);
    if (text.empty()) return {};
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');

    RunResult result;
    for (const Command& c : kCommands)
        if (lower == c.name && (c.action != RunAction::Solitaire || solitaire_installed)) {
            result.action = c.action;
            return result;
        }
    // 63 bytes of text leave "http://" + text within the browser's 79-byte address.
    if (lower.starts_with("http://") || lower.starts_with("about:")) {
        result.action = RunAction::Navigate;
        // The address keeps the case as typed; only the prefix test uses the lowered copy.
        result.address = text;
    } else if (lower.starts_with("www.")) {
        result.action = RunAction::Navigate;
        result.address = "http://" + std::string(text);
    } else {
        result.action = RunAction::NotFound;
        result.title = text;
        result.message = "Не удаётся найти файл «" + std::string(text) +
                         "» (или один из его компонентов). Проверьте правильность пути и имени.";
    }
    return result;
}

} // namespace desktop
