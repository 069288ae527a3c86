// Scroll bars and the scrolling keys. A bar that takes a click holds the mouse (ui.scroll_capture,
// keyed by the address of its position variable) until the button is released: arrows and track
// repeat while held, the thumb follows the pointer.
#include "game/pc/ui/pc_ui.h"

#include "common/keys.h"

#include <algorithm>
#include <cstdint>

namespace {

using namespace pc_colour;

// Both arrow buttons are square, so each takes this many pixels at its end of the bar. The part_at
// and draw functions and pc_scroll_bar all subtract 2 * kButton from the length to get the track.
constexpr int kButton = 16; // the arrow buttons are square; the bar is this wide across
// These are in the units of ui.in.time. The first repeat comes kFirstRepeat after the click, and
// later repeats come every kRepeat.
constexpr double kFirstRepeat = 0.4, kRepeat = 0.05;

// The values are indices into the delta table in act and are stored in capture.mode, so their
// order matters. Outside and Thumb move by 0, the arrows by a step, and the track parts by a page.
enum Part : int { Outside = 0, BackArrow = 1, ForwardArrow = 2, TrackBefore = 3, TrackAfter = 4, Thumb = 5 };

// Everything along the bar's axis.
struct Bar {
    // `start` is the bar's first pixel along its axis: y when the bar is vertical, x otherwise.
    // `length` covers both arrows.
    int start, length;
    int usable;    // the track between the arrows; 0 or less leaves room for the arrows only
    int thumb = 0; // 0: no thumb
    // This is the absolute coordinate of the thumb's first pixel, set by place_thumb.
    int thumb_at = 0;
    int max = 0; // the largest position

    // Maps pos in 0 ... max linearly onto the usable - thumb free pixels after the back arrow. The
    // product is taken in 64 bits. For example, with usable 200, thumb 20, pos 450 and max 900:
    // 180 * 450 / 900 = 90, so thumb_at = start + 16 + 90.
    void place_thumb(int pos) {
        if (thumb > 0) thumb_at = start + kButton + static_cast<int>(int64_t{usable - thumb} * pos / max);
    }
    // The arrows are tested before the track, so in a bar shorter than both arrows the back arrow
    // takes the overlap. Without a thumb, the track reads as Outside and a click there does
    // nothing.
    Part part_at(int p) const {
        if (p < start || p >= start + length) return Outside;
        if (p < start + kButton) return BackArrow;
        if (p >= start + length - kButton) return ForwardArrow;
        if (thumb == 0) return Outside;
        if (p < thumb_at) return TrackBefore;
        return p < thumb_at + thumb ? Thumb : TrackAfter;
    }
};

struct Rect {
    int x, y, w, h;
};

// Paints back to front: the checkered track, the black pressed stretch, the raised thumb, then
// both arrows over the ends. `pressed` draws one part held down. `inert` embosses the arrow
// glyphs.
void draw(PcUi& ui, const Bar& bar, bool vertical, int x, int y, bool inert, Part pressed) {
    PcPainter& p = *ui.painter;
    // The stretch of the bar from `a` along its axis, `n` pixels long.
    const auto stretch = [&](int a, int n) {
        return vertical ? Rect{x, a, kButton, n} : Rect{a, y, n, kButton};
    };
    const int track = bar.start + kButton;
    if (bar.usable > 0) {
        const Rect r = stretch(track, bar.usable);
        p.checker(r.x, r.y, r.w, r.h);
    }
    // The pressed stretch runs from the track start to the thumb, or from the thumb's end to the
    // track's end.
    if (pressed == TrackBefore || pressed == TrackAfter) {
        const Rect r = pressed == TrackBefore
                           ? stretch(track, bar.thumb_at - track)
                           : stretch(bar.thumb_at + bar.thumb, track + bar.usable - bar.thumb_at - bar.thumb);
        p.fill(r.x, r.y, r.w, r.h, black);
    }
    if (bar.thumb > 0) {
        const Rect r = stretch(bar.thumb_at, bar.thumb);
        pc_bevel(ui, r.x, r.y, r.w, r.h, Bevel::Raised);
    }
    const auto arrow = [&](int a, Part part, Arrow direction) {
        const Rect r = stretch(a, kButton);
        // A pressed arrow is drawn flat and its glyph shifts one pixel right and down.
        const int down = pressed == part ? 1 : 0;
        if (down) {
            p.fill(r.x, r.y, kButton, kButton, face);
            pc_ring(ui, r.x, r.y, kButton, kButton, shadow, shadow);
        } else {
            pc_bevel(ui, r.x, r.y, kButton, kButton, Bevel::Raised);
        }
        const int cx = r.x + kButton / 2 + down, cy = r.y + kButton / 2 + down;
        if (inert) {
            // A highlight copy one pixel below and right of a shadow copy gives the embossed,
            // inactive look.
            pc_arrow(ui, cx + 1, cy + 1, direction, highlight);
            pc_arrow(ui, cx, cy, direction, shadow);
        } else {
            pc_arrow(ui, cx, cy, direction, black);
        }
    };
    arrow(bar.start, BackArrow, vertical ? Arrow::Up : Arrow::Left);
    arrow(bar.start + bar.length - kButton, ForwardArrow, vertical ? Arrow::Down : Arrow::Right);
}

} // namespace

// Returns true only on the frame a click lands on the bar and is taken. The bar is keyed by the
// address of pos, so two bars sharing one pos variable share one capture.
bool pc_scroll_bar(PcUi& ui, int& pos, bool vertical, int x, int y, int length, int total, int visible,
                   int step, bool enabled) {
    auto& capture = ui.scroll_capture;
    const bool captured = capture.owner == &pos;
    Bar bar{vertical ? y : x, length, length - 2 * kButton};
    // A negative view counts as nothing visible.
    visible = std::max(visible, 0);
    // This also covers total 0 with visible 0.
    if (total <= visible) { // everything fits: the bar is inert
        pos = 0;
        // A bar that turns inert while it holds the mouse lets go of it.
        if (captured) capture.owner = nullptr;
        draw(ui, bar, vertical, x, y, true, Outside);
        return false;
    }
    // max is at least 1 from here on, so place_thumb and the drag both divide by a nonzero value.
    bar.max = total - visible;
    pos = std::clamp(pos, 0, bar.max);
    // The thumb's share of the track equals visible / total, at least 8 pixels and at most the
    // whole track. For example, 100 of 1000 in a 200-pixel track gives 20.
    if (bar.usable > 0)
        bar.thumb =
            std::min(std::max(static_cast<int>(int64_t{visible} * bar.usable / total), 8), bar.usable);
    bar.place_thumb(pos);

    const int along = vertical ? ui.in.y : ui.in.x;
    const int across = vertical ? ui.in.x - x : ui.in.y - y;
    // The pointer is over the bar only within its kButton-wide strip across the axis.
    const auto under_pointer = [&] { return across >= 0 && across < kButton ? bar.part_at(along) : Outside; };
    const auto act = [&](int mode) {
        const int delta[] = {0, -step, step, -visible, visible, 0}; // by Part
        pos = std::clamp(pos + delta[mode], 0, bar.max);
    };

    bool took = false;
    // A click on any part takes the capture, acts once and clears left_click so later widgets do
    // not see it. `grab` is the pointer's offset into the thumb; only thumb drags use it.
    if (const Part part = under_pointer(); enabled && ui.in.left_click && part != Outside) {
        capture.owner = &pos;
        capture.mode = part;
        capture.next_repeat = ui.in.time + kFirstRepeat;
        capture.grab = along - bar.thumb_at;
        act(part);
        ui.in.left_click = false;
        took = true;
    } else if (captured && !ui.in.left_held) {
        capture.owner = nullptr;
    } else if (captured && enabled && capture.mode == Thumb) {
        const int room = bar.usable - bar.thumb;
        // When the thumb fills the track there is no room, and pos stays.
        if (room > 0)
            pos = std::clamp(
                static_cast<int>(int64_t{bar.max} * (along - capture.grab - kButton - bar.start) / room), 0,
                bar.max);
    } else if (captured && enabled && ui.in.time >= capture.next_repeat) {
        // A steady beat; after a stall the beat restarts rather than catching up.
        capture.next_repeat += kRepeat;
        if (capture.next_repeat <= ui.in.time) capture.next_repeat = ui.in.time + kRepeat;
        // Steps only while the pointer is over the captured part. Track paging therefore stops
        // once the thumb reaches the pointer, because that spot then reads as Thumb.
        if (under_pointer() == capture.mode) act(capture.mode);
    }
    bar.place_thumb(pos);

    // A thumb drag draws nothing pressed. An arrow or track stretch is drawn down only while the
    // pointer is over it.
    const bool holding = capture.owner == &pos && capture.mode != Thumb;
    draw(ui, bar, vertical, x, y, false,
         holding && under_pointer() == capture.mode ? static_cast<Part>(capture.mode) : Outside);
    return took;
}

// Every key pressed this frame applies in this order before the single clamp. Home and End, which
// come last, override the steps before them. Shift+Space pages back.
void pc_scroll_keys(PcUi& ui, int& pos, int line, int page, int max, bool space_pages) {
    const PcInput& in = ui.in;
    if (in.key(vk::Down)) pos += line;
    if (in.key(vk::Up)) pos -= line;
    if (in.key(vk::Next)) pos += page;
    if (in.key(vk::Prior)) pos -= page;
    if (space_pages && in.key(vk::Space)) pos += in.shift ? -page : page;
    if (in.key(vk::Home)) pos = 0;
    if (in.key(vk::End)) pos = max;
    // A negative max counts as 0, which keeps the clamp's lower bound at or below its upper bound.
    pos = std::clamp(pos, 0, std::max(max, 0));
}
