// The desktop's rules as plain functions over plain data: which icons stand on the desktop and
// where, clicks and drags on them, arranging and lining them up, the taskbar's button layout and
// the Run command. Texts are CP1251; nothing here draws or touches files.
//
// Index: [Icons] [Positions] [Clicks] [Arrange] [Taskbar] [Run]
#pragma once

#include "game/pc/ui/pc_ui.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// [Icons]
constexpr int kMaxIcons = 31;
constexpr int kFixedIcons = 11;      // numbers 0-10
constexpr int kFirstFileNumber = 32; // desktop files are 32 + their scan index
constexpr int kMaxScan = 20;
constexpr size_t kMaxNameBytes = 126;

// One entry of the desktop folder, as the file system lists it.
struct ScanEntry {
    std::string name;
    bool folder = false;
};

// The entries the desktop shows, in listing order: at most 20, without names that begin with "."
// or are longer than 126 bytes.
std::vector<ScanEntry> filter_scan(const std::vector<ScanEntry>& listing);

// The optional programs whose installers have been run.
struct Installed {
    bool ftpkur = false, dialcq = false, kosynka = false;
};

struct DesktopIcon {
    int number = 0; // 0-10 fixed programs, 32 + scan index for desktop files
    int icon = 0;   // in the computer's icon set
    std::string caption;
    bool folder = false;

    bool is_file() const { return number >= kFirstFileNumber; }
};

// The icon list in drawing order: the fixed programs that are shown, then the scanned entries.
std::vector<DesktopIcon> build_icons(const Installed& installed, const std::vector<ScanEntry>& scan);
// A desktop entry's icon: folder 15, ".htm" 20, ".txt" 21, ".gif"/".jpg"/".bmp" 22, else 24.
int file_icon(std::string_view name, bool folder);
// The window kind to bring to the front once the icon has been opened (none for the Recycle Bin).
std::optional<WindowKind> icon_window_kind(int number);
// Whether the icon menu offers "Сделать фоновым рисунком" for this icon.
bool offers_wallpaper(const DesktopIcon& icon);

// [Positions]
constexpr int kPositionSlots = 64;
constexpr int kMaxIposChars = 1199;
constexpr int kCell = 75;
constexpr int kMaxX = 437, kMaxY = 286;
constexpr int kGridColumns = 6, kGridRows = 4;

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

Point clamp_position(Point p);

// The place of list index i: columns of four from the top left over the 6 x 4 grid; past its 24
// cells, a seventh column at the right edge (x 437), then a bottom row at y 286 from the left, so
// that even 31 icons stay on the desktop.
Point place_position(int index);

// The stored icon positions, one slot per icon number (0-63); stored positions are always clamped.
class IconPositions {
  public:
    std::optional<Point> get(int number) const { return slots_[static_cast<size_t>(number)]; }
    void set(int number, Point p) { slots_[static_cast<size_t>(number)] = clamp_position(p); }
    void clear(int number) { slots_[static_cast<size_t>(number)].reset(); }
    // The stored position, or the place of the icon's list index.
    Point position(int number, int list_index) const;

    // The `ipos` setting: slots joined by ";", each "-" or "x,y"; only its first 1,199 characters
    // and 64 slots count, and a malformed slot is empty.
    static IconPositions parse(std::string_view ipos);
    // Up to the last used slot; empty when no slot is used.
    std::string format() const;

  private:
    std::array<std::optional<Point>, kPositionSlots> slots_{};
};

// [Clicks]
// The last click on an icon, for double clicks.
struct ClickMemory {
    int number = -1; // none
    double time = 0; // seconds
};

// A left click on icon `number` at `now` (seconds): true for a double click (the same icon less
// than 500 ms after the remembered click), which clears the memory; otherwise the click is
// remembered.
bool register_click(ClickMemory& memory, int number, double now);
// A held press becomes a drag once the pointer is more than 3 pixels away in x or in y.
bool drag_started(Point press, Point pointer);

// [Arrange]
enum class ArrangeBy { Name, Type };

// Sorts the icons (0, 1, 2 first; by type, programs before desktop files; then captions without
// regard to case) and stores the place of each sorted index as its position.
void arrange(const std::vector<DesktopIcon>& icons, ArrangeBy by, IconPositions& positions);
// Moves every icon with a stored position, in list order, to the free cell of the 6 x 4 grid
// nearest its own. Once the grid is full, the remaining ones take the free places past it (see
// place_position) in order. Icons without a stored position stay where they are.
void line_up(const std::vector<DesktopIcon>& icons, IconPositions& positions);

// [Taskbar]
// The tray's width: 50, +20 while the messenger runs, +22 while dial-up connects or is connected.
int tray_width(bool messenger_running, bool dialup_active);

struct TaskbarLayout {
    int count = 0;      // buttons in all
    int first_x = 0;    // x of the first visible button
    int width = 0;      // of one button; they stand 3 pixels apart
    int per_page = 0;   // buttons shown at once (all of them when not paged)
    bool paged = false; // then the page arrows stand at arrows_x
    int arrows_x = 0;

    int pages() const { return per_page > 0 ? (count + per_page - 1) / per_page : 1; }
    int page_of(int button) const { return per_page > 0 ? button / per_page : 0; }
    // The x of the button in position `slot` of the visible page.
    int button_x(int slot) const { return first_x + slot * (width + 3); }
};

// `start_width`: the bold width of "Пуск". With no buttons there is nothing to lay out.
TaskbarLayout taskbar_layout(int buttons, int tray, int start_width);

// [Run]
enum class RunAction {
    Nothing,
    Notepad,
    Explorer,
    Minesweeper,
    Solitaire,
    Browser,
    ControlPanel,
    Navigate,
    NotFound
};

struct RunResult {
    RunAction action = RunAction::Nothing;
    std::string address; // Navigate: where the browser goes
    std::string title;   // NotFound: the message box's title and text
    std::string message;
};

// The Run dialog's command (Solitaire's name counts once it is installed). Nothing means the
// dialog stays open.
RunResult run_command(std::string_view typed, bool solitaire_installed);

} // namespace desktop
