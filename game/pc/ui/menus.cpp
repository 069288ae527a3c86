// Menu bars and drop-down (or context) menus. The caller owns each menu's open state; an open menu
// raises ui.popup_open while it is drawn and closes on the first ui.close_popups request it sees.
#include "game/pc/ui/pc_ui.h"

namespace {

using namespace pc_colour;

// A menu's rows start 2 pixels below its top; a separator row is 8 high, any other row 18.
constexpr int kTitleHeight = 18, kRowHeight = 18, kSeparatorHeight = 8;
// Item text longer than this is cut before drawing; hit testing and row heights do not use the
// cut.
constexpr size_t kItemBytes = 79;

int title_width(const PcPainter& p, std::string_view title) {
    // 6 pixels of padding on each side; the title's text is drawn at tx + 6.
    return pc_text_width(p, PcFont::Normal, title) + 12;
}

int row_height(std::string_view item) {
    return item.empty() ? kSeparatorHeight : kRowHeight;
}

} // namespace

bool pc_menu_bar(PcUi& ui, int x, int y, const std::string_view* titles, int count, int& open, bool enabled,
                 int* out_x) {
    PcPainter& p = *ui.painter;
    // Out-of-range values of `open` are taken as nothing open.
    if (open < 0 || open > count) open = 0;
    // The Esc request is spent here only if this bar has a menu open; otherwise it stays for a
    // menu drawn later in the frame.
    if (open != 0 && ui.close_popups) {
        open = 0;
        ui.close_popups = false;
    }
    bool took = false;
    // Input is handled in a pass before drawing, so the titles drawn this frame already show this
    // frame's click or pointer move.
    for (int i = 0, tx = x; i < count; ++i) {
        const int w = title_width(p, titles[i]);
        if (enabled && ui.in.in(tx, y, w, kTitleHeight)) {
            if (ui.in.left_click) {
                // Clicking the open title closes it; clicking any other title opens that one, e.g.
                // open 2 and a click on the first title makes open 1.
                open = open == i + 1 ? 0 : i + 1;
                ui.in.left_click = false;
                pc_play(ui, pc_sound::click, 0.3f);
                took = true;
            } else if (open != 0) {
                open = i + 1; // an open menu follows the pointer along the bar
            }
        }
        tx += w;
    }
    for (int i = 0, tx = x; i < count; ++i) {
        const int w = title_width(p, titles[i]);
        // The open title is drawn sunken, its text shifted one pixel right and down.
        const int down = open == i + 1 ? 1 : 0;
        if (down) {
            pc_ring(ui, tx, y, w, kTitleHeight, shadow, highlight);
            if (out_x) *out_x = tx;
        } else if (open == 0 && enabled && ui.in.in(tx, y, w, kTitleHeight)) {
            pc_ring(ui, tx, y, w, kTitleHeight, highlight, shadow);
        }
        p.text(PcFont::Normal, tx + 6 + down, p.center_y(PcFont::Normal, y, kTitleHeight) + down, titles[i],
               black);
        tx += w;
    }
    if (open != 0) ui.popup_open = true;
    return took;
}

int pc_menu_row_at(const std::string_view* items, int count, int menu_y, int y) {
    int row_y = menu_y + 2;
    for (int i = 0; i < count; ++i) {
        const int h = row_height(items[i]);
        // With menu_y 30, y 53 falls in the separator's 50-57 and gives -1; y 40 falls in 32-49
        // and gives 0.
        if (y >= row_y && y < row_y + h) return items[i].empty() ? -1 : i;
        row_y += h;
    }
    return -1;
}

int pc_menu_row_y(const std::string_view* items, int row, int menu_y) {
    int y = menu_y + 2;
    // Sums the heights of the rows above `row`, so row = count gives the bottom of the last row.
    for (int i = 0; i < row; ++i) y += row_height(items[i]);
    return y;
}

int pc_menu_height(const std::string_view* items, int count) {
    // 4 covers 2 pixels of border at top and bottom: rows of 18, 8, 18 and 18 make a menu 66 high.
    int h = 4;
    for (int i = 0; i < count; ++i) h += row_height(items[i]);
    return h;
}

int pc_drop_menu(PcUi& ui, int x, int y, int w, const std::string_view* items, int count, const bool* checks,
                 bool& open, bool enabled, const bool* disabled, bool bold_first) {
    // A closed menu returns before reading input, so clicks pass on to whatever comes after it.
    if (!open) return -1;
    if (ui.close_popups) {
        open = false;
        ui.close_popups = false;
        return -1;
    }
    PcPainter& p = *ui.painter;
    const int h = pc_menu_height(items, count);
    // Separators and disabled items can never be lit or chosen.
    const auto can_choose = [&](int i) { return !items[i].empty() && !(disabled && disabled[i]); };

    int lit = -1; // the item under the pointer that can be chosen
    if (enabled) {
        int ry = y + 2;
        for (int i = 0; i < count; ++i) {
            // The hit area is inset 2 pixels on each side; rows do not overlap, so at most one row
            // matches.
            if (can_choose(i) && ui.in.in(x + 2, ry, w - 4, kRowHeight)) lit = i;
            ry += row_height(items[i]);
        }
    }

    if (enabled && ui.in.left_click) {
        // Any click on or off the menu is its own: on a separator or a disabled item it does nothing.
        ui.in.left_click = false;
        // A click on a choosable item chooses it; a click outside dismisses the menu with -1. A
        // click inside on a separator or disabled item is still consumed, and the menu stays open.
        if (lit >= 0 || !ui.in.in(x, y, w, h)) {
            open = false;
            if (lit >= 0) pc_play(ui, pc_sound::click, 0.3f);
            return lit;
        }
    }

    // Set only when the menu is drawn, so a frame in which it closed leaves the flag false.
    ui.popup_open = true;
    pc_bevel(ui, x, y, w, h, Bevel::Raised);
    int next_row = y + 2;
    for (int i = 0; i < count; ++i) {
        const int ry = next_row;
        next_row += row_height(items[i]);
        const std::string_view item = items[i].substr(0, kItemBytes);
        if (item.empty()) {
            // Shadow over highlight gives the separator an etched look, 2 pixels below the row's
            // top.
            p.fill(x + 2, ry + 2, w - 4, 1, shadow);
            p.fill(x + 2, ry + 3, w - 4, 1, highlight);
            continue;
        }
        const size_t tab = item.find('\t');
        const std::string_view label = item.substr(0, tab);
        const std::string_view shortcut =
            tab == std::string_view::npos ? std::string_view() : item.substr(tab + 1);
        const PcFont font = bold_first && i == 0 ? PcFont::Bold : PcFont::Normal;
        const int ty = p.center_y(font, ry, kRowHeight);
        // The shortcut ends 10 pixels from the menu's right edge: at x 50, w 150 and a shortcut 42
        // wide, it starts at 148.
        const int sx = x + w - 10 - pc_text_width(p, font, shortcut);
        const bool greyed = disabled && disabled[i];
        if (i == lit) p.fill(x + 2, ry, w - 4, kRowHeight, pc_colour::select);
        const uint32_t colour = i == lit ? white : black;
        if (greyed) {
            // Greyed items are drawn embossed, whatever their lit state.
            pc_text_embossed(ui, font, x + 20, ty, label);
            if (!shortcut.empty()) pc_text_embossed(ui, font, sx, ty, shortcut);
        } else {
            p.text(font, x + 20, ty, label, colour);
            if (!shortcut.empty()) p.text(font, sx, ty, shortcut, colour);
        }
        // The check mark sits at the row's left, in the text's colour or grey when the item is
        // disabled.
        if (checks && checks[i]) pc_check_mark(ui, x + 7, ry + 6, greyed ? shadow : colour);
    }
    return -1;
}
