// The desktop's wallpaper setting, the wallpaper's placement, and the "Свойства: Экран" dialog with
// its Browse sub-dialog. Everything takes the toolkit context, the module's own state and a small
// environment (settings file, documents root), so it runs headless.
#pragma once

#include "game/pc/ui/pc_ui.h"

#include <optional>
#include <string>
#include <vector>

struct DisplayEnv {
    std::string settings_path;  // settings.ini; the keys live in section "desktop"
    std::string documents_root; // the computer's disk; empty when there is none
};
// The environment of the running game: its settings file and the documents root (pcfs_root).
DisplayEnv display_env(const std::string& settings_path);

namespace wallpaper {

enum Mode : int { Centre = 0, Tile = 1, Stretch = 2 };
constexpr size_t kMaxPath = 259;

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};
struct Size {
    int w, h;
};

// Where copies of a picture go in an area of area_w x area_h, relative to its top-left corner,
// with the picture scaled by num / den (at least 1 pixel each way). Tiles at scale 1 may reach
// past the area (the caller clips); at other scales only whole tiles are returned.
std::vector<Rect> layout(int area_w, int area_h, Size picture, int mode, int num, int den);
// A mode read from the settings: anything but 0-2 is 0.
int valid_mode(int mode);
bool is_picture_name(std::string_view name); // .gif, .jpg, .jpeg or .bmp, any case

} // namespace wallpaper

// The Browse sub-dialog's listing.
enum class BrowseKind : uint8_t { Parent, Folder, Picture };
struct BrowseEntry {
    BrowseKind kind;
    std::string name;
};

struct DisplayProps {
    // The setting, read on first use.
    bool loaded = false;
    std::string wall; // empty: no wallpaper
    int mode = wallpaper::Centre;

    // The dialog; the working path and mode are copies until applied.
    bool open = false;
    int tab = 0; // 0 "Фон", 1 "Параметры"
    std::string work_path;
    int work_mode = wallpaper::Centre;
    std::vector<std::string> pictures; // entry 0 is "" = "(нет)"
    int selected = 0, first_row = 0;
    bool placement_open = false;

    struct Browse {
        bool open = false;
        std::string folder; // below the documents root, "" being the root itself
        std::vector<BrowseEntry> entries;
        int selected = -1, first_row = 0;
        double last_click = -1;
    } browse;
};

// [Setting]
const std::string& wallpaper_current(DisplayProps& props, const DisplayEnv& env);
int wallpaper_mode(DisplayProps& props, const DisplayEnv& env);
// Sets the wallpaper (keeping the mode) and saves it; false for a path longer than 259 bytes.
bool wallpaper_set(DisplayProps& props, const DisplayEnv& env, const std::string& path);
// Fills the area (x, y, w, h) with the desktop colour and draws the picture, if any, in the mode,
// clipped to the area, at num / den of its size; the area's top `hidden_top` rows are left alone
// (a window hides them).
void wallpaper_draw(PcUi& ui, int x, int y, int w, int h, const PcImage* picture, int mode, int scale_num,
                    int scale_den, int hidden_top = 0);

// [Dialog]
void display_props_open(DisplayProps& props, const DisplayEnv& env);
bool display_props_is_open(const DisplayProps& props);
// Esc: closes Browse first, else the dialog (dropping the working copies).
void display_props_close(DisplayProps& props);
// Draws and handles the dialog with this frame's input; true when it took the click (every click
// inside the dialog is its own). `picture` is the working choice's picture for the miniature.
bool display_props_draw(PcUi& ui, DisplayProps& props, const DisplayEnv& env, const PcImage* picture);
// The wallpaper the dialog's miniature shows: the working choice, or on "Параметры" the setting.
const std::string& display_props_miniature(DisplayProps& props, const DisplayEnv& env);
// "Применить" can be used: on "Фон" with a working choice that differs from the setting.
bool display_props_can_apply(DisplayProps& props, const DisplayEnv& env);

// [Browse]
// The listing of a folder below the root: ".. (вверх)" below the root, then folders, then pictures,
// each by name without regard to case, at most 80 entries.
std::vector<BrowseEntry> browse_list(const DisplayEnv& env, const std::string& folder);
// Moves `folder` (relative to the root) to the parent or into a subfolder named by a listing
// entry. False, leaving `folder` alone, for anything that would leave the root or is not a plain
// name.
bool browse_step(std::string& folder, const BrowseEntry& entry);
// The folder label, with characters taken out of its middle until it is narrower than 301 pixels.
std::string browse_label(const PcPainter& painter, const std::string& folder);
