// Explorer's rules without drawing: where its window stands, how each view lays out the entries,
// which entry lies under a point, and how the keys move the selection.
#pragma once

#include <string_view>

namespace explorer {

enum class View : int { Icons = 0, Table = 1, Thumbnails = 2 };

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// The window, normal or maximised, ending above the taskbar.
Rect window_rect(bool maximised);

// How a view of a window of width w and height h places its entries: `columns` per row (1 in the
// table), rows of `row_height`, `visible` whole rows from the first visible one.
struct Grid {
    View view = View::Icons;
    int columns = 1, row_height = 16, visible = 1;
    int first_x = 0, first_y = 0; // the first cell, relative to the window
    int cell_w = 0;               // the width of a cell's click area (the table's row spans w)
    int click_h = 0;              // the height of a cell's click area
    int click_dx = 0;             // the click area's offset in the cell

    int rows(int count) const { return count > 0 ? (count + columns - 1) / columns : 0; }
    // The entry at a point relative to the window, -1 for none.
    int entry_at(int px, int py, int first_row, int count) const;
    // The cell of an entry relative to the window.
    int cell_x(int index) const { return first_x + (index % columns) * step_x; }
    int cell_y(int index, int first_row) const {
        return first_y + (index / columns - first_row) * row_height;
    }
    int step_x = 0;
};
Grid grid(View view, int w, int h);

// The first visible row kept in range.
int clamp_first_row(const Grid& g, int first_row, int count);
// Rows the wheel moves per notch.
int wheel_rows(View view);

// Selection keys: which entry the key moves to (from `selected`, -1 for none) and the first
// visible row that keeps it in sight. Returns false for keys that do not move the selection.
struct Move {
    int selected = -1, first_row = 0;
};
bool move_selection(const Grid& g, int vk, int selected, int first_row, int count, Move& out);

// Renaming starts with the part before the extension of a file selected, the whole name of a folder.
int rename_selection_end(std::string_view name, bool folder);

// Two clicks on one entry closer than this open it.
constexpr double kDoubleClickSeconds = 0.6;

} // namespace explorer
