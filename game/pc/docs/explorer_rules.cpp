/*
 * These are Explorer's geometry and key rules, with no drawing and no stored state. window_rect
 * places the window. grid turns a view and a window size into a Grid of cell positions and click
 * areas. entry_at, clamp_first_row and move_selection all read that Grid. The callers pass in the
 * selection, the first visible row and the entry count each time, and keep the Move that comes
 * back.
 */
#include "game/pc/docs/explorer_rules.h"

#include "common/keys.h"
#include "game/pc/ui/pc_ui.h"

#include <algorithm>

namespace explorer {

// When maximised, the window fills the screen except the bottom 28 pixels. Otherwise it is 440 x
// 322 at 40,30. On screens narrower than 481 pixels, x becomes kPcScreenW - 440. The y is clamped
// so the bottom stays above kPcTaskbarY without going above 0.
Rect window_rect(bool maximised) {
    if (maximised) return {0, 0, kPcScreenW, kPcScreenH - 28};
    Rect r{40, 30, 440, 322};
    if (kPcScreenW < 481) r.x = kPcScreenW - r.w;
    r.y = std::max(0, std::min(r.y, kPcTaskbarY - r.h));
    return r;
}

Grid grid(View view, int w, int h) {
    Grid g;
    g.view = view;
    switch (view) {
        case View::Icons:
            // For the normal 440-wide window this gives (440 - 36) / 80 = 5 columns, and (322 -
            // 127) / 70 = 2 visible rows. Widths of 115 or less give one column.
            g.columns = w > 115 ? (w - 36) / 80 : 1;
            g.row_height = 70;
            g.visible = (h - 127) / 70;
            g.first_x = 10;
            g.first_y = 99;
            g.step_x = 80;
            g.click_dx = 2;
            g.cell_w = 76;
            g.click_h = 66;
            break;
        case View::Table:
            g.columns = 1;
            g.row_height = 16;
            // For the normal window, (322 - 143) / 16 = 11 visible table rows.
            g.visible = (h - 143) / 16;
            g.first_x = 8;
            g.first_y = 116;
            g.step_x = 0;
            g.cell_w = w - 16;
            g.click_h = 16;
            break;
        case View::Thumbnails:
            g.columns = w > 139 ? (w - 36) / 104 : 1;
            g.row_height = 96;
            g.visible = (h - 129) / 96;
            g.first_x = 12;
            g.first_y = 101;
            g.step_x = 104;
            g.cell_w = 96;
            g.click_h = 92; // the picture's box and its caption
            break;
    }
    // These floors keep at least one column and one row, so rows() and entry_at never divide by
    // zero and clamp ranges stay valid in tiny windows.
    g.columns = std::max(g.columns, 1);
    g.visible = std::max(g.visible, 1);
    return g;
}

// Example in Icons view at 440 x 322, at point 130,179. The column is 120 / 80 = 1 and the row is
// 80 / 70 = 1. Then in_x = 130 - 10 - 80 - 2 = 38 and in_y = 10, both inside the click area. The
// index is (0 + 1) * 5 + 1 = 6.
int Grid::entry_at(int px, int py, int first_row, int count) const {
    if (px < first_x || py < first_y) return -1;
    const int column = step_x > 0 ? (px - first_x) / step_x : 0;
    const int row = (py - first_y) / row_height;
    if (column >= columns || row >= visible) return -1;
    const int in_x = px - first_x - column * step_x - click_dx, in_y = py - first_y - row * row_height;
    // in_y cannot be negative after the row division, so only its upper bound is checked. That
    // check rejects the gap below each cell's click area.
    if (in_x < 0 || in_x >= cell_w || in_y >= click_h) return -1;
    const int index = (first_row + row) * columns + column;
    return index < count ? index : -1;
}

int clamp_first_row(const Grid& g, int first_row, int count) {
    // max is applied last, so a list shorter than the visible rows gives 0, not a negative first
    // row.
    return std::max(0, std::min(first_row, g.rows(count) - g.visible));
}

int wheel_rows(View view) {
    return view == View::Table ? 3 : 1;
}

bool move_selection(const Grid& g, int key, int selected, int first_row, int count, Move& out) {
    if (count <= 0) return false;
    const bool grid_view = g.view != View::Table;
    // A line of the view: one row of cells (the table's rows are one entry each).
    const int line = g.columns;
    int to = selected;
    switch (key) {
        case vk::Right:
        case vk::Left:
            if (!grid_view) return false;
            to = selected + (key == vk::Right ? 1 : -1);
            break;
        case vk::Down:
            to = selected + line;
            break;
        case vk::Up:
            to = selected - line;
            break;
        case vk::Next:
            to = selected + 3 * line;
            break;
        case vk::Prior:
            to = selected - 3 * line;
            break;
        case vk::Home:
            to = 0;
            break;
        case vk::End:
            to = count - 1;
            break;
        default:
            return false;
    }
    // With nothing selected, any key but End starts at the first entry.
    if (selected < 0 && key != vk::End) to = 0;
    out.selected = std::clamp(to, 0, count - 1);
    // The selected row stays within the first three visible rows.
    const int row = out.selected / g.columns;
    // With one visible row, reach is 0 and the selection is kept on the first row. Example in
    // Table view, where 11 rows are visible: Down from 5 selects 6, and 6 > 0 + 2 moves first_row
    // to 4. End selects 29, which gives first row 27, clamped to 30 - 11 = 19.
    const int reach = std::min(2, g.visible - 1);
    out.first_row = first_row;
    if (row < out.first_row) out.first_row = row;
    if (row > out.first_row + reach) out.first_row = row - reach;
    out.first_row = clamp_first_row(g, out.first_row, count);
    return true;
}

int rename_selection_end(std::string_view name, bool folder) {
    if (folder) return static_cast<int>(name.size());
    // rfind takes the last dot, so "archive.tar.gz" gives 11. A dot at position 0, as in
    // ".profile", selects the whole name.
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? static_cast<int>(name.size()) : static_cast<int>(dot);
}

} // namespace explorer
