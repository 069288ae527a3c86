// What the engine's drawing, hit testing and input share: where an item shows once the scrolls are
// applied, and the open select's list. Local to game/pc/html.
#pragma once

#include "game/pc/html/html.h"

#include <algorithm>

namespace html {

constexpr int kBoxBar = 16;       // a scroll box's scroll bar
constexpr int kListRow = 14;      // rows of an open select's list
constexpr int kListRows = 8;      // rows it shows at most
constexpr int kFarAway = 1 << 28; // "no limit" for clipping

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    Rect intersect(const Rect& o) const {
        const int l = std::max(x, o.x), t = std::max(y, o.y);
        const int r = std::min(x + w, o.x + o.w), b = std::min(y + h, o.y + o.h);
        return {l, t, std::max(0, r - l), std::max(0, b - t)};
    }
    Rect moved(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
};

inline bool is_delivered(const Item& it, int delivered) {
    return it.source <= delivered;
}

// The part of a scroll box its content shows in (page coordinates): the box without its bar.
inline Rect box_view(const Document& doc, int box) {
    const ScrollBox& b = doc.scroll_boxes[box];
    return {b.x, b.y, b.bar ? std::max(0, b.width - kBoxBar) : b.width, b.height};
}

// An item where it shows on the page, its scroll box's scroll applied, and the part of the page it
// may show in.
struct Placed {
    Rect rect, clip;
};
inline Placed place(const Document& doc, const PageView& view, const Item& it) {
    const Rect r{it.x, it.y, it.width, it.height};
    if (it.scroll_box < 0 || it.type == ItemType::scroll_box)
        return {r, {-kFarAway, -kFarAway, 2 * kFarAway, 2 * kFarAway}};
    return {r.moved(0, -view.box_scroll[it.scroll_box]), box_view(doc, it.scroll_box)};
}

// A selection's ends in display-list order.
inline void ordered(const Selection& s, TextPosition& first, TextPosition& last) {
    const bool swap =
        s.end.item < s.start.item || (s.end.item == s.start.item && s.end.offset < s.start.offset);
    first = swap ? s.end : s.start;
    last = swap ? s.start : s.end;
}
// The selected characters [from, to) of text run `item` of length `length`; from == to for none.
inline void selected_part(const Selection& s, int item, int length, int& from, int& to) {
    from = to = 0;
    if (s.empty()) return;
    TextPosition a, b;
    ordered(s, a, b);
    if (item < a.item || item > b.item) return;
    from = item == a.item ? std::clamp(a.offset, 0, length) : 0;
    to = item == b.item ? std::clamp(b.offset, 0, length) : length;
    if (to < from) to = from;
}

// How long a control's value may grow by typing, and its edit box's flags.
size_t control_capacity(const Control& c);
unsigned edit_flags(const Control& c);

// The open list of the focused select, on the screen: below the control, or above it when there is
// no room below. Empty when no list is open.
Rect list_rect(const Document& doc, const PageView& view, const Frame& frame);
// How many options the list shows.
inline int list_rows(const Control& c) {
    return std::min<int>(c.option_count, kListRows);
}

} // namespace html
