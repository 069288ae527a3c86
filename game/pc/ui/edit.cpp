// Edit boxes: keys, mouse, drawing, the shared undo copy, the clipboard, the context menu and the
// pool of edit states. The text rules themselves are in edit_text.cpp.
#include "common/keys.h"
#include "game/pc/ui/edit_text.h"
#include "game/pc/ui/pc_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using edit_text::Layout;
using edit_text::Metrics;

namespace {

// caret_on shows the caret while the time since shown_at, taken modulo 1.06 s, is below 0.53 s.
// For example, 0.6 s after a change it is hidden and 1.1 s after it is shown again.
constexpr double kBlinkHalf = 0.53; // seconds shown, then as long hidden
// A click counts toward a double or triple click only if it comes less than this long after the
// previous one, on the same box and within one character of it.
constexpr double kMultiClickTime = 0.5;
// Rows of a multi-line box are 15 pixels apart, while the selection band and caret are 14 high,
// which leaves a one-pixel gap between rows.
constexpr int kLineStep = 15; // multi-line rows
constexpr int kRowHeight = 14;
constexpr int kBarWidth = 16;
// Used to keep the context menu on screen in open_menu and as the hit width in menu_item_at.
constexpr int kMenuW = 150, kMenuH = 128;

// Empty entries are separators, 8 pixels high in menu_item_at, and the other items are 18. The
// positions must match MenuItem.
constexpr std::array<std::string_view, 8> kMenuItems{"Отменить", "",        "Вырезать", "Копировать",
                                                     "Вставить", "Удалить", "",         "Выделить всё"};
// The values are indices into kMenuItems; 1 and 6 are the separators.
enum MenuItem { MenuUndo = 0, MenuCut = 2, MenuCopy = 3, MenuPaste = 4, MenuDelete = 5, MenuSelectAll = 7 };

// One box being worked on, with the result bits gathered so far.
struct Box {
    PcUi& ui;
    EditState& st;
    std::string& text;
    // The most characters replace_selection lets the text reach.
    size_t capacity;
    unsigned flags;
    // EditChanged, EditMoved, EditSubmit, EditTab and EditEscape bits ORed in by the helpers;
    // pc_edit_keys returns them.
    unsigned result = 0;

    bool multi() const { return flags & EditMultiLine; }
    bool read_only() const { return flags & EditReadOnly; }
    bool password() const { return flags & EditPassword; }
    int length() const { return static_cast<int>(text.size()); }
    // Uses the Normal font's advance table and passes the password flag along, so widths and hits
    // are measured the way edit_text treats masked text.
    Metrics metrics() const { return {&ui.painter->advance(PcFont::Normal), password()}; }
};

// The caller may have changed the text since the state was last used.
void clamp(EditState& st, int length) {
    // The caret is a position in [0, length]. The anchor is the selection's other end plus one,
    // with 0 meaning none, so it may reach length + 1.
    st.caret = std::clamp(st.caret, 0, length);
    st.anchor = std::clamp(st.anchor, 0, length + 1);
    st.scroll = std::clamp(st.scroll, 0, length);
}

// Restarts the blink so the caret is visible now. follow asks the next pc_edit_box draw to scroll
// the caret into view.
void show_caret(Box& b) {
    b.st.shown_at = b.ui.in.time;
    b.st.follow = true;
}

// Keeps one copy per time value. The first change in a frame saves the text before it, and later
// changes with the same time keep that copy, so typing "de" in one frame undoes as one step. Texts
// of kUndoLimit or more bytes are not copied, and the previous box's copy stays.
void take_undo(Box& b) {
    auto& undo = b.ui.undo;
    if (undo.taken_at == b.ui.in.time || b.text.size() >= kUndoLimit) return;
    // The box is identified by the address of its string, so undo and the menu only act on that
    // same string.
    undo.owner = &b.text;
    undo.text = b.text;
    undo.caret = b.st.caret;
    undo.taken_at = b.ui.in.time;
}

void changed(Box& b) {
    clamp(b.st, b.length());
    // Resets desired_x so the next vertical move measures its column again.
    b.st.desired_x = 0;
    show_caret(b);
    b.result |= EditChanged;
}

// Without extend the selection is dropped. With extend and no selection, the old caret becomes the
// anchor: caret 3 with Shift+Left gives anchor 4 (position 3) and caret 2. An existing anchor
// stays put.
void move_caret(Box& b, int pos, bool extend) {
    if (!extend)
        b.st.anchor = 0;
    else if (!b.st.has_selection())
        b.st.anchor = b.st.caret + 1;
    b.st.caret = pos;
    b.st.desired_x = 0;
    show_caret(b);
    b.result |= EditMoved;
}

void select(Box& b, int first, int last) {
    // The anchor is at first and the caret at last, so the caret ends on the later end.
    b.st.anchor = first + 1;
    b.st.caret = last;
    b.st.desired_x = 0;
    show_caret(b);
    b.result |= EditMoved;
}

void select_all(Box& b) {
    select(b, 0, b.length());
}

// An insertion that keeps nothing after filtering changes nothing, the selection included.
void replace_selection(Box& b, std::string_view in) {
    // kept counts the characters outside the selection. The room for insertion is capacity minus
    // kept, or 0 when already at or over capacity. For example, capacity 4 with "bc" selected in
    // "abcd" leaves 2.
    const int first = b.st.selection_start(), last = b.st.selection_end();
    const size_t kept = b.text.size() - static_cast<size_t>(last - first);
    std::string add = edit_text::filter(in, b.multi(), b.capacity > kept ? b.capacity - kept : 0);
    if (add.empty()) return;
    take_undo(b);
    b.text.replace(static_cast<size_t>(first), static_cast<size_t>(last - first), add);
    // Puts the caret after the inserted text and drops the selection.
    b.st.caret = first + static_cast<int>(add.size());
    b.st.anchor = 0;
    changed(b);
}

void erase(Box& b, int first, int last) {
    // An empty range changes nothing and sets no bits, so Backspace at position 0 returns 0.
    if (first >= last) return;
    take_undo(b);
    b.text.erase(static_cast<size_t>(first), static_cast<size_t>(last - first));
    b.st.caret = first;
    b.st.anchor = 0;
    changed(b);
}

void delete_selection(Box& b) {
    erase(b, b.st.selection_start(), b.st.selection_end());
}

void copy(Box& b) {
    // Password boxes never reach the clipboard; the length copied is selection_end minus
    // selection_start.
    if (b.password() || !b.st.has_selection()) return;
    const int first = b.st.selection_start();
    pc_clipboard_copy(b.ui,
                      std::string_view(b.text).substr(static_cast<size_t>(first),
                                                      static_cast<size_t>(b.st.selection_end() - first)));
}

// The selection goes even when the clipboard cannot take it.
void cut(Box& b) {
    // copy runs before delete_selection, which moves the caret and clears the anchor.
    if (b.password() || b.read_only() || !b.st.has_selection()) return;
    copy(b);
    delete_selection(b);
}

void paste(Box& b) {
    // The clipboard text is trimmed again to the free room in replace_selection.
    if (!b.read_only()) replace_selection(b, pc_clipboard_paste(b.ui));
}

// Swaps the text with the undo copy, so that a second undo redoes.
void undo(Box& b) {
    auto& copy = b.ui.undo;
    if (b.read_only() || copy.owner != &b.text) return;
    // Swapping rather than copying leaves the current text in the undo copy, so the next undo
    // restores it.
    std::swap(b.text, copy.text);
    std::swap(b.st.caret, copy.caret);
    copy.taken_at = b.ui.in.time; // a later change in this frame must not overwrite what was undone
    b.st.anchor = 0;
    changed(b);
}

// Up, Down and the page keys: by visual lines, keeping the x of the first vertical move.
void move_lines(Box& b, const Layout& lines, int delta, bool extend) {
    const Metrics m = b.metrics();
    const int line = lines.line_of(b.st.caret);
    // x is the pixel column from the start of the line, taken from desired_x (stored as x + 1, 0
    // meaning unset) after the first vertical move. This keeps the column across shorter lines:
    // caret 16, 24 pixels into "again", goes Down to the end of "ab" and then to 25 in "longer".
    const int x = b.st.desired_x ? b.st.desired_x - 1 : m.width(b.text, lines.start[line], b.st.caret);
    // Moves past the first or last line stop at that line.
    const int to = std::clamp(line + delta, 0, lines.count - 1);
    move_caret(b, edit_text::position_at(b.text, m, lines.start[to], lines.end(b.text, to), x), extend);
    // Set after move_caret because move_caret clears it.
    b.st.desired_x = x + 1;
}

// Handles codes 13 (Enter), 9 (Tab), 27 (Esc) and 8 (Backspace). Enter in a single-line or
// read-only box sets EditSubmit and drops the rest of the characters, so "x\ry" types only "x".
// Tab and Esc are reported even when read-only. Read-only boxes skip every other character.
void typed(Box& b, std::string_view chars) {
    for (char c : chars) {
        const auto code = static_cast<uint8_t>(c);
        if (code == 13) {
            if (!b.multi() || b.read_only()) {
                b.result |= EditSubmit;
                return;
            }
            replace_selection(b, "\n");
        } else if (code == 9) {
            b.result |= EditTab;
        } else if (code == 27) {
            b.result |= EditEscape;
        } else if (b.read_only()) {
            continue;
        } else if (code == 8) {
            // Backspace with a selection removes it. Otherwise it removes the character before the
            // caret, an empty range at position 0.
            if (b.st.has_selection())
                delete_selection(b);
            else
                erase(b, std::max(0, b.st.caret - 1), b.st.caret);
        } else {
            replace_selection(b, std::string_view(&c, 1));
        }
    }
}

bool caret_on(const PcUi& ui, const EditState& st) {
    const double t = ui.in.time - st.shown_at;
    // A negative time since the last change also shows the caret.
    return t < 0 || std::fmod(t, 2 * kBlinkHalf) < kBlinkHalf;
}

// Draws the characters [from, to) from (x, y): the unselected ones in `ink`, the selected ones
// white on a navy band (band_y, band_h).
void draw_runs(Box& b, const Metrics& m, int x, int y, int from, int to, int band_y, int band_h) {
    PcPainter& p = *b.ui.painter;
    // EditGrey draws unselected text in the shadow colour.
    const uint32_t ink = b.flags & EditGrey ? pc_colour::shadow : pc_colour::black;
    const bool any = b.st.has_selection();
    // With no selection both ends collapse to `to`, so the selected and trailing runs are empty.
    // Otherwise they are clamped to this line's range.
    const int sel_first = any ? std::clamp(b.st.selection_start(), from, to) : to;
    const int sel_last = any ? std::clamp(b.st.selection_end(), from, to) : to;
    // Line feeds are left out of the drawn string but stay in the measured range. Password text
    // shows one '*' per character. x advances by each run's width, so the three runs sit side by
    // side.
    const auto run = [&](int first, int last, bool selected) {
        if (first >= last) return;
        std::string shown;
        for (int i = first; i < last; ++i)
            if (b.text[i] != '\n') shown.push_back(b.password() ? '*' : b.text[i]);
        const int width = m.width(b.text, first, last);
        if (selected) p.fill(x, band_y, width, band_h, pc_colour::select);
        if (!shown.empty()) p.text(PcFont::Normal, x, y, shown, selected ? pc_colour::white : ink);
        x += width;
    };
    run(from, sel_first, false);
    run(sel_first, sel_last, true);
    run(sel_last, to, false);
}

// A left click at text position `pos`: caret, word, then line (`lines`) or everything, by how many
// clicks came in a row.
void click(Box& b, int pos, bool focused, const Layout* lines) {
    auto& mc = b.ui.multi_click;
    const double now = b.ui.in.time;
    // Counts clicks in a row on the same box within 0.5 s and at most one position apart. Anything
    // else starts again at 1.
    if (mc.box == &b.text && now - mc.time < kMultiClickTime && std::abs(pos - mc.position) <= 1)
        ++mc.count;
    else
        mc.count = 1;
    mc.box = &b.text;
    mc.time = now;
    mc.position = pos;
    // Only a single click starts a drag. A second or third click selects and does not drag.
    b.ui.drag_box = nullptr;
    if (mc.count == 1) {
        // Shift extends the selection only in a box that already had focus.
        move_caret(b, pos, b.ui.in.shift && focused);
        b.ui.drag_box = &b.text;
    } else if (mc.count == 2 && !b.password()) {
        int first = pos, last = pos;
        edit_text::word_at(b.text, pos, first, last);
        select(b, first, last);
    } else if (mc.count > 2 && lines) {
        const int line = lines->line_of(pos);
        select(b, lines->start[line], lines->drawn_end(b.text, line));
    } else {
        select_all(b);
    }
    // Consumes the click so that widgets drawn later do not see it.
    b.ui.in.left_click = false;
}

// While the button is held after a first click, the caret follows the pointer; the selection
// starts where the click was.
void drag_to(Box& b, int pos) {
    // A Shift-click already set the anchor. Otherwise it is set at the first click's position.
    // Neither EditMoved nor follow is set here.
    if (b.st.anchor == 0) b.st.anchor = b.ui.multi_click.position + 1;
    b.st.caret = pos;
    b.st.shown_at = b.ui.in.time;
}

bool dragging(Box& b, bool clicked_now, bool enabled) {
    // Only the box that received the click drags, and not in the frame of the click itself.
    // Releasing the button ends the drag. A disabled box keeps drag_box while the button is held
    // but does not move the caret.
    if (b.ui.drag_box != &b.text || clicked_now) return false;
    if (!b.ui.in.left_held) {
        b.ui.drag_box = nullptr;
        return false;
    }
    return enabled;
}

void open_menu(Box& b, bool focused) {
    // An unfocused box loses its selection, so the menu acts on no selection there.
    if (!focused) b.st.anchor = 0;
    auto& menu = b.ui.edit_menu;
    // Pointers to this box's state and text are kept and dereferenced by menu_box until the menu
    // closes.
    menu.open = true;
    menu.state = &b.st;
    menu.text = &b.text;
    menu.capacity = b.capacity;
    menu.flags = b.flags;
    // Shifts the menu left and up to stay on screen and above the taskbar. In the test, a click at
    // (450, 300) places it at (362, 228), which is kPcScreenW - 150 and kPcTaskbarY - 128.
    menu.x = b.ui.in.x + kMenuW > kPcScreenW ? kPcScreenW - kMenuW : b.ui.in.x;
    menu.y = b.ui.in.y + kMenuH > kPcTaskbarY ? kPcTaskbarY - kMenuH : b.ui.in.y;
    menu.x = std::max(menu.x, 0);
    menu.y = std::max(menu.y, 0);
    b.ui.in.right_click = false;
}

bool multi_line_box(Box& b, int x, int y, int w, int h, bool focused, bool enabled) {
    PcInput& in = b.ui.in;
    EditState& st = b.st;
    const Metrics m = b.metrics();
    // wrap_width and lines_per_page are stored so pc_edit_keys lays out the same lines the last
    // draw used. A box 100 × 45 gives wrap width 80 and 3 lines per page.
    const int text_w = w - kBarWidth - 2; // the text area, left of the scroll bar
    st.wrap_width = w - 20;
    st.lines_per_page = std::max(1, h / kLineStep);
    const int page = st.lines_per_page;
    Layout lines;
    edit_text::layout(b.text, m, st.wrap_width, lines);
    // The highest first line that still fills a page: with 11 lines and a 3-line page it is 8.
    const int last_first = std::max(0, lines.count - page);
    // Maps a pointer y to a line; rows start 1 pixel below the box's top.
    const auto line_at = [&](int py) {
        return std::clamp(st.first_line + (py - y - 1) / kLineStep, 0, lines.count - 1);
    };
    const auto hit = [&](int line, int px) {
        return edit_text::position_at(b.text, m, lines.start[line], lines.end(b.text, line), px - (x + 2));
    };

    bool took = false, clicked = false;
    // Left clicks count only in the text area, not on the scroll bar. Right clicks count anywhere
    // in the box.
    if (enabled && in.left_click && in.in(x, y, text_w, h)) {
        click(b, hit(line_at(in.y), in.x), focused, &lines);
        took = clicked = true;
    } else if (enabled && in.right_click && in.in(x, y, w, h)) {
        open_menu(b, focused);
        took = true;
    }
    if (dragging(b, clicked, enabled)) {
        int line = line_at(in.y);
        // Above the box, the view scrolls up one line per frame and the caret goes to the first
        // visible line. Below it, the view scrolls down one line and the caret goes to the last
        // visible line.
        if (in.y < y) {
            st.first_line = std::max(0, st.first_line - 1);
            line = st.first_line;
        } else if (in.y >= y + h) {
            st.first_line = std::min(last_first, st.first_line + 1);
            line = std::min(lines.count - 1, st.first_line + page - 1);
        }
        drag_to(b, hit(line, in.x));
    }
    if (enabled && in.wheel != 0 && in.in(x, y, text_w, h)) {
        st.first_line -= 3 * in.wheel;
        in.wheel = 0;
    }
    if (st.follow) {
        // Scrolls just enough to bring the caret's line onto the page.
        const int line = lines.line_of(st.caret);
        if (line < st.first_line) st.first_line = line;
        if (line >= st.first_line + page) st.first_line = line - page + 1;
        st.follow = false;
    }
    st.first_line = std::clamp(st.first_line, 0, last_first);

    // The bar works in pixels; its position stays put while it agrees with the first line.
    if ((st.bar_pos + 7) / kLineStep != st.first_line) st.bar_pos = st.first_line * kLineStep;
    const int bar_x = x + w - kBarWidth - 2;
    b.ui.painter->fill(bar_x, y + 2, kBarWidth, h - 4, pc_colour::face);
    if (pc_scroll_bar(b.ui, st.bar_pos, true, bar_x, y + 2, h - 4, lines.count * kLineStep, page * kLineStep,
                      kLineStep, enabled))
        took = true;
    // The first line is derived from the bar position again, so moving the bar scrolls the text.
    st.first_line = std::clamp((st.bar_pos + 7) / kLineStep, 0, last_first);

    for (int row = 0; row < page && st.first_line + row < lines.count; ++row) {
        const int line = st.first_line + row, ly = y + 1 + row * kLineStep;
        const int first = lines.start[line], last = lines.drawn_end(b.text, line);
        draw_runs(b, m, x + 2, ly, first, last, ly, kRowHeight);
        // A selected line feed at the end of a non-last line is shown as a 3-pixel band after the
        // line's text. The line + 1 < count test keeps text[last] inside the string.
        if (line + 1 < lines.count && b.text[last] == '\n' && st.has_selection() &&
            st.selection_start() <= last && last < st.selection_end())
            b.ui.painter->fill(x + 2 + m.width(b.text, first, last), ly, 3, kRowHeight, pc_colour::select);
    }
    const int caret_line = lines.line_of(st.caret);
    // The caret is drawn only with focus, no selection, the blink on and its line on the page.
    if (focused && !st.has_selection() && caret_on(b.ui, st) && caret_line >= st.first_line &&
        caret_line < st.first_line + page) {
        const int first = lines.start[caret_line];
        b.ui.painter->fill(x + 2 + m.width(b.text, first, st.caret),
                           y + 1 + (caret_line - st.first_line) * kLineStep, 1, kRowHeight, pc_colour::black);
    }
    return took;
}

// Scrolls a single-line view to show the caret: about a third of the width of text before a caret
// that left the view on the left, the caret about a third from the right edge when it passed it,
// and no empty room after the text while text before the view would fit.
void follow_single_line(Box& b, const Metrics& m, int room) {
    EditState& st = b.st;
    // With 6-pixel characters and 96 pixels of room: caret 30 with the view at 40 moves the view
    // to 30, then back 5 characters (30 of the 32 pixels) to 25. Caret 50 with the view at 0 is
    // 300 pixels in, so the view advances until at most 64 pixels remain, ending at 40. Caret 100
    // stops at 90 in that step, and the last loop pulls it back to 85 so the room is filled.
    int width = 0;
    if (st.caret < st.scroll) {
        st.scroll = st.caret;
        while (st.scroll > 0 && width + m.width(b.text[st.scroll - 1]) <= room / 3)
            width += m.width(b.text[--st.scroll]);
    }
    width = m.width(b.text, st.scroll, st.caret);
    if (width >= room)
        while (st.scroll < st.caret && width > room - room / 3) width -= m.width(b.text[st.scroll++]);
    width = m.width(b.text, st.scroll, b.length());
    while (st.scroll > 0 && width + m.width(b.text[st.scroll - 1]) < room)
        width += m.width(b.text[--st.scroll]);
}

bool single_line_box(Box& b, int x, int y, int w, int h, bool focused, bool enabled) {
    PcInput& in = b.ui.in;
    EditState& st = b.st;
    const Metrics m = b.metrics();
    // room is the width inside a 2-pixel margin on each side.
    const int room = w - 4, length = b.length();
    // The end of the characters that fit completely from the scroll position.
    const auto visible_end = [&] {
        int end = st.scroll, width = 0;
        while (end < length && width + m.width(b.text[end]) <= room) width += m.width(b.text[end++]);
        return end;
    };
    const auto hit = [&](int px) {
        return edit_text::position_at(b.text, m, st.scroll, visible_end(), px - (x + 2));
    };

    bool took = false, clicked = false;
    if (enabled && in.left_click && in.in(x, y, w, h)) {
        click(b, hit(in.x), focused, nullptr);
        took = clicked = true;
    } else if (enabled && in.right_click && in.in(x, y, w, h)) {
        open_menu(b, focused);
        took = true;
    }
    if (dragging(b, clicked, enabled)) {
        // Left of the box the view steps back one character per frame. Right of it the view steps
        // forward only while the text after the scroll position is wider than the room.
        if (in.x < x)
            st.scroll = std::max(0, st.scroll - 1);
        else if (in.x >= x + w && m.width(b.text, st.scroll, length) > room)
            ++st.scroll;
        drag_to(b, hit(in.x));
    }
    if (st.follow) {
        follow_single_line(b, m, room);
        st.follow = false;
    }

    const int end = visible_end();
    // Text is centred vertically. The selection band runs from y + 1 and is h - 2 high.
    draw_runs(b, m, x + 2, b.ui.painter->center_y(PcFont::Normal, y, h), st.scroll, end, y + 1, h - 2);
    // The caret may sit at the visible end, just after the last drawn character.
    if (focused && !st.has_selection() && caret_on(b.ui, st) && st.caret >= st.scroll && st.caret <= end)
        b.ui.painter->fill(x + 2 + m.width(b.text, st.scroll, st.caret), y + 2, 1, h - 4, pc_colour::black);
    return took;
}

// The context menu's box, rebuilt from what was recorded when it opened.
Box menu_box(PcUi& ui) {
    auto& menu = ui.edit_menu;
    Box b{ui, *menu.state, *menu.text, menu.capacity, menu.flags};
    // The text may have changed since the menu opened.
    clamp(b.st, b.length());
    return b;
}

// True means the item is greyed. The conditions match the early returns of the actions themselves,
// and SelectAll is also off for empty text.
std::array<bool, kMenuItems.size()> menu_unavailable(PcUi& ui) {
    const Box b = menu_box(ui);
    const bool selection = b.st.has_selection();
    std::array<bool, kMenuItems.size()> off{};
    off[MenuUndo] = ui.undo.owner != &b.text || b.read_only();
    off[MenuCut] = b.password() || b.read_only() || !selection;
    off[MenuCopy] = b.password() || !selection;
    off[MenuPaste] = b.read_only() || !pc_clipboard_has_text(ui);
    off[MenuDelete] = b.read_only() || !selection;
    off[MenuSelectAll] = b.text.empty();
    return off;
}

void perform(PcUi& ui, int item) {
    Box b = menu_box(ui);
    switch (item) {
        case MenuUndo:
            undo(b);
            break;
        case MenuCut:
            cut(b);
            break;
        case MenuCopy:
            copy(b);
            break;
        case MenuPaste:
            paste(b);
            break;
        case MenuDelete:
            delete_selection(b);
            break;
        case MenuSelectAll:
            select_all(b);
            break;
        default:
            break;
    }
    // Runs even when the action changed nothing, restarting the blink and requesting follow.
    show_caret(b);
}

int menu_item_at(const PcUi& ui, int px, int py) {
    const auto& menu = ui.edit_menu;
    if (px < menu.x || px >= menu.x + kMenuW) return -1;
    // Rows begin 2 pixels below the menu's top. Offset 11 hits Undo (rows 2–20), and 37 hits Cut
    // (rows 28–46, after the 8-pixel separator). Separators, points left or right of the menu and
    // points below the last item give -1.
    int row = menu.y + 2;
    for (size_t i = 0; i < kMenuItems.size(); ++i) {
        const int height = kMenuItems[i].empty() ? 8 : 18;
        if (!kMenuItems[i].empty() && py >= row && py < row + height) return static_cast<int>(i);
        row += height;
    }
    return -1;
}

} // namespace

unsigned pc_edit_keys(PcUi& ui, EditState& state, std::string& text, size_t capacity, unsigned flags) {
    Box b{ui, state, text, capacity, flags};
    clamp(state, b.length());
    const PcInput& in = ui.in;
    const bool ctrl = in.ctrl, shift = in.shift;
    // An edit that moved the caret also reports EditMoved: Backspace gives EditChanged |
    // EditMoved, while Delete, whose caret stays, gives only EditChanged.
    const int caret_before = state.caret;

    // Every key pressed this frame applies, in this order. So Ctrl with A and C together selects
    // all and then copies.
    if (ctrl && in.key('A')) select_all(b);
    if (ctrl && (in.key('C') || in.key(vk::Insert))) copy(b);
    if ((ctrl && in.key('X')) || (shift && in.key(vk::Delete))) cut(b);
    if ((ctrl && in.key('V')) || (shift && in.key(vk::Insert))) paste(b);
    if (ctrl && in.key('Z')) undo(b);
    // Shift+Delete is cut, handled above. Ctrl+Delete removes up to the next word start.
    if (in.key(vk::Delete) && !shift && !b.read_only()) {
        if (state.has_selection())
            delete_selection(b);
        else if (state.caret < b.length())
            erase(b, state.caret, ctrl ? edit_text::next_word_start(text, state.caret) : state.caret + 1);
    }
    if (in.key(vk::Left)) {
        // Left without Shift collapses a selection to its start; Right below collapses it to its
        // end.
        if (state.has_selection() && !shift)
            move_caret(b, state.selection_start(), false);
        else
            move_caret(
                b, ctrl ? edit_text::previous_word_start(text, state.caret) : std::max(0, state.caret - 1),
                shift);
    }
    if (in.key(vk::Right)) {
        if (state.has_selection() && !shift)
            move_caret(b, state.selection_end(), false);
        else
            move_caret(b,
                       ctrl ? edit_text::next_word_start(text, state.caret)
                            : std::min(b.length(), state.caret + 1),
                       shift);
    }
    if (b.multi()) {
        if (in.key(vk::Up) || in.key(vk::Down) || in.key(vk::Prior) || in.key(vk::Next) || in.key(vk::Home) ||
            in.key(vk::End)) {
            Layout lines;
            // Uses the wrap width and page size stored by the last pc_edit_box draw.
            edit_text::layout(text, b.metrics(), state.wrap_width, lines);
            // A page move is one line less than the page, at least one, so one line stays in view:
            // 3 lines per page move 2.
            const int page = std::max(1, state.lines_per_page - 1);
            if (in.key(vk::Up)) move_lines(b, lines, -1, shift);
            if (in.key(vk::Down)) move_lines(b, lines, 1, shift);
            if (in.key(vk::Prior)) move_lines(b, lines, -page, shift);
            if (in.key(vk::Next)) move_lines(b, lines, page, shift);
            const int line = lines.line_of(state.caret);
            // Home and End go to the visual line's ends, with End stopping before a wrap break.
            // With Ctrl they go to the text's ends.
            if (in.key(vk::Home)) move_caret(b, ctrl ? 0 : lines.start[line], shift);
            if (in.key(vk::End)) move_caret(b, ctrl ? b.length() : lines.end(text, line), shift);
        }
    } else {
        // A single line has no vertical moves, so Home and End go to the ends of the text.
        if (in.key(vk::Home)) move_caret(b, 0, shift);
        if (in.key(vk::End)) move_caret(b, b.length(), shift);
    }
    typed(b, in.chars());
    if (state.caret != caret_before) b.result |= EditMoved;
    return b.result;
}

// Returns true when the box took a click, a right click or its scroll bar.
bool pc_edit_box(PcUi& ui, EditState& state, std::string& text, size_t capacity, int x, int y, int w, int h,
                 unsigned flags, bool focused, bool enabled) {
    Box b{ui, state, text, capacity, flags};
    clamp(state, b.length());
    return b.multi() ? multi_line_box(b, x, y, w, h, focused, enabled)
                     : single_line_box(b, x, y, w, h, focused, enabled);
}

bool pc_edit_menu_handle(PcUi& ui) {
    auto& menu = ui.edit_menu;
    // While the menu is open, any left or right click is consumed and closes it, whether or not it
    // lands on an item. A right click never chooses an item.
    if (!menu.open || (!ui.in.left_click && !ui.in.right_click)) return false;
    const int item = ui.in.left_click ? menu_item_at(ui, ui.in.x, ui.in.y) : -1;
    ui.in.left_click = ui.in.right_click = false;
    menu.open = false;
    // An unavailable item only closes the menu. An available one acts and plays a click.
    if (item >= 0 && !menu_unavailable(ui)[static_cast<size_t>(item)]) {
        perform(ui, item);
        pc_play(ui, pc_sound::click, 0.3f);
    }
    return true;
}

void pc_edit_menu(PcUi& ui) {
    auto& menu = ui.edit_menu;
    if (!menu.open) return;
    const auto off = menu_unavailable(ui);
    bool open = true;
    // pc_drop_menu greys the items marked in off. The menu closes on a choice or when pc_drop_menu
    // clears open.
    const int chosen = pc_drop_menu(ui, menu.x, menu.y, kMenuW, kMenuItems.data(),
                                    static_cast<int>(kMenuItems.size()), nullptr, open, true, off.data());
    if (chosen >= 0) perform(ui, chosen);
    if (!open || chosen >= 0) menu.open = false;
}

// A linear scan over edit_pool, keyed by the buffer's address and stamped from a rising counter on
// each use. A match is returned with a new stamp. Otherwise the slot with the lowest stamp, the
// first one on ties, is reset and reused, with the caret at length (at least 0).
EditState& pc_edit_slot(PcUi& ui, const void* text_buffer, int length) {
    PcUi::EditSlot* oldest = &ui.edit_pool[0];
    for (auto& slot : ui.edit_pool) {
        if (slot.key == text_buffer) {
            slot.used = ++ui.edit_clock;
            return slot.state;
        }
        if (slot.used < oldest->used) oldest = &slot;
    }
    oldest->key = text_buffer;
    oldest->used = ++ui.edit_clock;
    oldest->state = EditState{};
    oldest->state.caret = std::max(0, length);
    return oldest->state;
}

// Line feeds become CR LF on the clipboard, so the copy may be up to twice the selection.
void pc_clipboard_copy(PcUi& ui, std::string_view text) {
    // Without a host nothing is copied.
    if (!ui.host) return;
    std::string out;
    // Reserves exactly one extra byte per line feed.
    out.reserve(text.size() + static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    ui.host->clipboard_set(out);
}

std::string pc_clipboard_paste(PcUi& ui, size_t max) {
    std::string text;
    if (!ui.host || !ui.host->clipboard_get(text)) return {};
    // Trims the text to at most max bytes.
    if (text.size() > max) text.resize(max);
    return text;
}

bool pc_clipboard_has_text(PcUi& ui) {
    std::string text;
    // A host failure and an empty clipboard both count as no text.
    return ui.host && ui.host->clipboard_get(text) && !text.empty();
}

// Filters the typed characters in place, keeping digits and codes below 32, so Backspace, Enter,
// Tab and Esc still reach a box.
void pc_digits_only(PcInput& in) {
    int kept = 0;
    for (int i = 0; i < in.typed_count; ++i) {
        const char c = in.typed[static_cast<size_t>(i)];
        if ((c >= '0' && c <= '9') || static_cast<uint8_t>(c) < 32) in.typed[static_cast<size_t>(kept++)] = c;
    }
    in.typed_count = kept;
}
