// Drawing the display list through the toolkit's painter and widgets.
#include "game/pc/html/html_local.h"

#include <cmath>

namespace html {
namespace {

using namespace pc_colour;

// Keeps a tiny picture over a large area from issuing thousands of image draws. Above this count
// the area is filled with the colour of the picture's first pixel (bytes 0-2 as 0xRRGGBB).
constexpr int kMaxTiles = 2048; // a picture tiled more often than this fills with its first pixel

// The painter's clip, set only when it changes; drawing is kept inside the page area.
class Clipper {
  public:
    Clipper(PcPainter& p, const Rect& area) : p_(p), area_(area) {}
    // Leaving draw() always removes the clip, whatever was set last.
    ~Clipper() { p_.unclip(); }
    // Clips to the part of `r` inside the area; false when none of it is.
    bool set(const Rect& r) {
        const Rect c = r.intersect(area_);
        if (c.empty()) return false;
        // The painter is called only when the rectangle differs from the one in force. on_ makes
        // the first set always go through.
        if (!on_ || c.x != now_.x || c.y != now_.y || c.w != now_.w || c.h != now_.h) {
            p_.clip(c.x, c.y, c.w, c.h);
            now_ = c;
            on_ = true;
        }
        return true;
    }
    // The clip in force, empty until the first successful set.
    const Rect& now() const { return now_; }

  private:
    PcPainter& p_;
    Rect area_, now_;
    bool on_ = false;
};

// A picture repeated over `r` from the origin (ox, oy), only where `visible` shows it.
void tile(PcPainter& p, const PcImage& image, const Rect& r, int ox, int oy, const Rect& visible) {
    const Rect v = r.intersect(visible);
    if (v.empty() || image.width <= 0 || image.height <= 0) return;
    // Tile origins are aligned to (ox, oy) in steps of the picture's size, at or before the
    // visible edge. Division truncates toward zero, so an edge left of the origin steps back one
    // tile more. With width 10 and ox 5, v.x 23 gives 15, and v.x 2 gives -5.
    const int first_x = ox + (v.x - ox) / image.width * image.width - (v.x < ox ? image.width : 0);
    const int first_y = oy + (v.y - oy) / image.height * image.height - (v.y < oy ? image.height : 0);
    // The product of the two counts is taken in 64 bits.
    const int64_t across = (v.x + v.w - first_x + image.width - 1) / image.width;
    const int64_t down = (v.y + v.h - first_y + image.height - 1) / image.height;
    if (across * down > kMaxTiles) {
        if (image.rgba.size() >= 3)
            p.fill(v.x, v.y, v.w, v.h,
                   uint32_t{image.rgba[0]} << 16 | uint32_t{image.rgba[1]} << 8 | image.rgba[2]);
        return;
    }
    // Tiles are drawn whole; the clip the caller set trims those that cross the edges.
    for (int y = first_y; y < v.y + v.h; y += image.height)
        for (int x = first_x; x < v.x + v.w; x += image.width)
            p.image(image, x, y, image.width, image.height);
}

// The broken-picture sign: a page with a torn corner and a red cross.
void broken_sign(PcPainter& p, int x, int y) {
    // Drawn one pixel per fill: '#' in the shadow colour, 'r' in red, and '.' left as it is.
    static constexpr std::array<std::string_view, 12> kSign = {
        "########..", "#.....#.#.", "#.....#..#", "#.....####", "#.r...r..#", "#..r.r...#",
        "#...r....#", "#..r.r...#", "#.r...r..#", "#........#", "#........#", "##########"};
    for (size_t row = 0; row < kSign.size(); ++row)
        for (size_t col = 0; col < kSign[row].size(); ++col) {
            const char c = kSign[row][col];
            if (c == '.') continue;
            p.fill(x + static_cast<int>(col), y + static_cast<int>(row), 1, 1, c == 'r' ? 0xFF0000 : shadow);
        }
}

// State shared by the item painters during one draw() call. item_clip is set for each item before
// its painter runs.
struct Painting {
    PcUi& ui;
    Document& doc;
    PageView& view;
    const Frame& frame;
    const Pictures& pictures;
    Clipper& clip;
    Rect item_clip; // the current item's clip on the screen
    PcPainter& p() { return *ui.painter; }
    // Widgets take input only where the pointer is inside both the item's clip and the clip in
    // force, so hidden parts of them take none.
    bool pointer_in() const { return item_clip.intersect(clip.now()).contains(ui.in.x, ui.in.y); }

    void text(int index, const Rect& r);
    void picture(const Item& it, const Rect& r);
    void control(const Item& it, const Rect& r);
    void marquee(const Item& it, const Rect& r);
    void select_list();
};

// The run is drawn in up to three pieces: before, inside and after the selected range from
// selected_part. Each is measured with the same advance table, so the highlight under the white
// selected text lands at the right x.
void Painting::text(int index, const Rect& r) {
    const Item& it = doc.items[index];
    const std::string_view s = doc.pool.view(it.text);
    const PcFont font = page_font(it.font);
    const auto& adv = p().advance(font);
    const int length = static_cast<int>(s.size());
    int from = 0, to = 0;
    selected_part(view.selection, index, length, from, to);
    int x = r.x;
    const auto part = [&](int a, int b, bool selected) {
        if (a >= b) return;
        const std::string_view piece = s.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
        int w = 0;
        for (char c : piece) w += adv[static_cast<uint8_t>(c)];
        if (selected) p().fill(x, r.y, w, it.height, pc_colour::select);
        p().text(font, x, r.y, piece, selected ? white : it.colour);
        x += w;
    };
    part(0, from, false);
    part(from, to, true);
    part(to, length, false);
    if (!it.underline) return;
    // A link's underline reaches the next run when it has the same link on the same line, so the
    // gaps between its words are underlined too. Runs at x 10 and 50 give a 40-pixel line.
    int end = r.x + r.w;
    if (index + 1 < doc.item_count) {
        const Item& next = doc.items[index + 1];
        if (next.type == ItemType::text && next.underline && it.link >= 0 && next.link == it.link &&
            next.line == it.line && next.x > it.x)
            end = r.x + (next.x - it.x);
    }
    p().fill(r.x, r.y + it.height - 1, end - r.x, 1, it.colour);
}

void Painting::picture(const Item& it, const Rect& r) {
    const PictureView shown = pictures.view(doc.pool.view(it.address));
    if (shown.image) {
        // A loading picture shows only its top fraction. With fraction 0.5 and r.h 31 the clip
        // covers 16 rows (15.5 + 0.999, truncated); 0.97 or more counts as whole. The image is
        // drawn full size and cut by the clip, which is then restored to the item's clip.
        const float f = std::clamp(shown.fraction, 0.0f, 1.0f);
        const int h =
            f >= 0.97f ? r.h : std::min(r.h, static_cast<int>(f * static_cast<float>(r.h) + 0.999f));
        if (h > 0 && clip.set(item_clip.intersect({r.x, r.y, r.w, h}))) {
            p().image(*shown.image, r.x, r.y, r.w, r.h);
            clip.set(item_clip);
        }
        return;
    }
    // Without an image: a white box with a ring. Boxes over 17 pixels also get the broken sign,
    // then the alt text right of it, clipped inside the ring.
    p().fill(r.x, r.y, r.w, r.h, white);
    pc_ring(ui, r.x, r.y, r.w, r.h, shadow, light);
    if (r.w > 17 && r.h > 17) {
        broken_sign(p(), r.x + 3, r.y + 3);
        const std::string_view alt = doc.pool.view(it.text);
        if (!alt.empty() && r.w > 20 && clip.set(item_clip.intersect({r.x + 1, r.y + 1, r.w - 2, r.h - 2}))) {
            p().text(PcFont::Normal, r.x + 17, r.y + 2, alt, black);
            clip.set(item_clip);
        }
    }
}

void Painting::control(const Item& it, const Rect& r) {
    // An item whose object is out of range draws nothing.
    if (it.object < 0 || it.object >= doc.control_count) return;
    const int k = it.object;
    Control& c = doc.controls[k];
    const bool focused = view.focus == k;
    switch (c.kind) {
        case ControlKind::text:
        case ControlKind::password:
        case ControlKind::textarea: {
            pc_bevel(ui, r.x, r.y, r.w, r.h, Bevel::SunkenWhite);
            EditState& st = view.edits[k];
            // The field also takes input while the toolkit's drag belongs to its value, so a drag
            // begun in it keeps going outside it. A true return gives the field the focus and
            // closes any open list.
            const bool input = pointer_in() || ui.drag_box == &c.value;
            if (pc_edit_box(ui, st, c.value, control_capacity(c), r.x + 2, r.y + 2, r.w - 4, r.h - 4,
                            edit_flags(c), focused, input)) {
                view.focus = k;
                view.list_open = false;
            }
            return;
        }
        case ControlKind::submit: {
            // The button looks pressed only while the press that began on it is held and the
            // pointer is over it. Sliding off shows it raised again, and while pressed the label
            // shifts one pixel down and right.
            const bool down = view.pressed && view.press_control == k && ui.in.left_held && pointer_in() &&
                              r.contains(ui.in.x, ui.in.y);
            if (down) {
                p().fill(r.x, r.y, r.w, r.h, face);
                pc_ring(ui, r.x, r.y, r.w, r.h, black, black);
                pc_ring(ui, r.x + 1, r.y + 1, r.w - 2, r.h - 2, shadow, shadow);
            } else {
                pc_bevel(ui, r.x, r.y, r.w, r.h, Bevel::Raised);
            }
            const int shift = down ? 1 : 0;
            const int tw = pc_text_width(p(), PcFont::Normal, c.value);
            p().text(PcFont::Normal, r.x + (r.w - tw) / 2 + shift,
                     p().center_y(PcFont::Normal, r.y, r.h) + shift, c.value, black);
            if (focused) pc_focus_rect(ui, r.x + 3, r.y + 3, r.w - 6, r.h - 6);
            return;
        }
        case ControlKind::checkbox:
            pc_bevel(ui, r.x, r.y, 13, 13, Bevel::SunkenWhite);
            if (c.checked) pc_check_mark(ui, r.x + 3, r.y + 3, black);
            return;
        case ControlKind::radio: {
            // The centre at 6.5 matches the checkbox's 13-pixel square. The shadow disc and the
            // light one half a pixel lower right leave a two-tone edge round the white face.
            const float cx = static_cast<float>(r.x) + 6.5f, cy = static_cast<float>(r.y) + 6.5f;
            p().disc(cx, cy, 6.5f, shadow);
            p().disc(cx + 0.5f, cy + 0.5f, 6.0f, light);
            p().disc(cx, cy, 5.0f, white);
            if (c.checked) p().disc(cx, cy, 2.0f, black);
            return;
        }
        case ControlKind::select: {
            pc_bevel(ui, r.x, r.y, r.w, r.h, Bevel::SunkenWhite);
            // The drop button is 16 wide, or less in a narrow box. The label is cut to whole
            // characters left of it: with room 50 and advances of 7, seven characters (49 pixels)
            // fit.
            const int button = std::min(16, r.w - 4);
            if (c.option_count > 0) {
                const std::string_view label = doc.options[c.first_option + c.selected].label;
                const auto& adv = p().advance(PcFont::Normal);
                const int room = r.w - button - 8;
                int w = 0;
                size_t n = 0;
                while (n < label.size() && w + adv[static_cast<uint8_t>(label[n])] <= room)
                    w += adv[static_cast<uint8_t>(label[n++])];
                // The focus highlight shows only while the list is closed; the open list marks the
                // chosen option itself.
                const bool marked = focused && !view.list_open;
                if (marked) p().fill(r.x + 3, r.y + 3, room + 2, r.h - 6, pc_colour::select);
                p().text(PcFont::Normal, r.x + 4, p().center_y(PcFont::Normal, r.y, r.h), label.substr(0, n),
                         marked ? white : black);
            }
            const int bx = r.x + r.w - button - 2;
            pc_bevel(ui, bx, r.y + 2, button, r.h - 4, Bevel::Raised);
            pc_arrow(ui, bx + button / 2, r.y + r.h / 2, Arrow::Down, black);
            return;
        }
        case ControlKind::hidden:
            return;
    }
}

void Painting::marquee(const Item& it, const Rect& r) {
    const std::string_view s = doc.pool.view(it.text);
    const PcFont font = page_font(it.font);
    const auto& adv = p().advance(font);
    int tw = 0;
    for (char c : s) tw += adv[static_cast<uint8_t>(c)];
    // Only characters wholly inside the box are drawn, so they appear and vanish whole at its
    // edges. In a box at x 100 that is 80 wide, a character of advance 8 starting at 170 fits (178
    // ≤ 180); the next one, at 178, does not.
    int x = r.x + marquee_offset(tw, r.w, frame.time);
    size_t first = s.size(), last = 0;
    int first_x = 0;
    for (size_t k = 0; k < s.size(); ++k) {
        const int a = adv[static_cast<uint8_t>(s[k])];
        if (x >= r.x && x + a <= r.x + r.w) {
            if (first == s.size()) {
                first = k;
                first_x = x;
            }
            last = k + 1;
        }
        x += a;
    }
    if (first < last)
        p().text(font, first_x, p().center_y(font, r.y, r.h), s.substr(first, last - first), it.colour);
}

// Drawn after every item and clipped to the whole page area rather than an item's clip, so the
// open list covers whatever lies under it. Rows start at list_top.
void Painting::select_list() {
    const Rect l = list_rect(doc, view, frame);
    if (l.empty() || !clip.set({frame.x, frame.y, frame.width, frame.height})) return;
    const Control& c = doc.controls[view.focus];
    p().fill(l.x, l.y, l.w, l.h, white);
    pc_ring(ui, l.x, l.y, l.w, l.h, black, black);
    for (int row = 0; row < list_rows(c); ++row) {
        const int option = view.list_top + row;
        if (option >= c.option_count) break;
        const int y = l.y + 1 + row * kListRow;
        const bool chosen = option == c.selected;
        if (chosen) p().fill(l.x + 1, y, l.w - 2, kListRow, pc_colour::select);
        p().text(PcFont::Normal, l.x + 3, p().center_y(PcFont::Normal, y, kListRow),
                 doc.options[c.first_option + option].label, chosen ? white : black);
    }
}

} // namespace

// Engine fonts 0-3 map straight to the first four toolkit fonts. Any other number, negatives
// included, is clamped into the page fonts, so -1 gives the first and a number past the last gives
// the last.
PcFont page_font(int font) {
    return font >= 0 && font < 4 ? static_cast<PcFont>(font)
                                 : pc_page_font(std::clamp(font - 4, 0, kPageFonts - 1));
}

// With text 100 and box 80 the period is 180. At 1 s the offset is 80 - 60 = 20, and at 3 s it is
// back at 80. Negative time counts as 0, and the floor of 1 keeps fmod off a zero period.
int marquee_offset(int text_width, int box_width, double time) {
    const int period = std::max(1, text_width + box_width);
    const int moved = static_cast<int>(std::fmod(std::max(0.0, time) * 60.0, static_cast<double>(period)));
    return box_width - moved;
}

size_t control_capacity(const Control& c) {
    return c.kind == ControlKind::textarea ? 2000 : 250;
}

unsigned edit_flags(const Control& c) {
    return c.kind == ControlKind::password   ? unsigned{EditPassword}
           : c.kind == ControlKind::textarea ? unsigned{EditMultiLine}
                                             : 0u;
}

// Empty unless a select with options has the focus and its list is open. The list opens below the
// control, or above when below would run past the area's bottom and above fits. It is at least 40
// wide, and its height is rows × kListRow plus 2 for the ring.
Rect list_rect(const Document& doc, const PageView& view, const Frame& frame) {
    if (!view.list_open || view.focus < 0 || view.focus >= doc.control_count) return {};
    const Control& c = doc.controls[view.focus];
    if (c.kind != ControlKind::select || c.item < 0 || c.option_count == 0) return {};
    const Rect r = place(doc, view, doc.items[c.item]).rect.moved(frame.x, frame.y - view.scroll);
    const int h = list_rows(c) * kListRow + 2;
    const bool above = r.y + r.h + h > frame.y + frame.height && r.y - h >= frame.y;
    return {r.x, above ? r.y - h : r.y + r.h, std::max(r.w, 40), h};
}

// The order matters: background colour, then the background picture tiled from the page's origin
// so it scrolls with the page, then items in display-list order so later ones cover earlier ones,
// and last the open list. Undelivered items and items clipped away entirely are skipped.
void draw(PcUi& ui, Document& doc, PageView& view, const Frame& frame, const Pictures& pictures) {
    PcPainter& p = *ui.painter;
    const Rect area{frame.x, frame.y, frame.width, frame.height};
    if (area.empty()) return;
    Clipper clip(p, area);
    clip.set(area);
    p.fill(area.x, area.y, area.w, area.h, doc.background);
    if (!doc.background_picture.empty())
        if (const PcImage* image = pictures.view(doc.background_picture).image)
            tile(p, *image, area, frame.x, frame.y - view.scroll, area);

    Painting paint{ui, doc, view, frame, pictures, clip, area};
    // Items are in page coordinates; this moves them into the area and up by the page scroll.
    const int dx = frame.x, dy = frame.y - view.scroll;
    for (int i = 0; i < doc.item_count; ++i) {
        const Item& it = doc.items[i];
        if (!is_delivered(it, frame.delivered)) continue;
        const Placed at = place(doc, view, it);
        paint.item_clip = at.clip.moved(dx, dy).intersect(area);
        const Rect r = at.rect.moved(dx, dy);
        if (r.intersect(paint.item_clip).empty() || !clip.set(paint.item_clip)) continue;
        switch (it.type) {
            case ItemType::text:
                paint.text(i, r);
                break;
            case ItemType::box:
                if (it.colour != kNoColour) p.fill(r.x, r.y, r.w, r.h, it.colour);
                if (it.address.length > 0)
                    if (const PcImage* image = pictures.view(doc.pool.view(it.address)).image)
                        tile(p, *image, r, r.x, r.y, paint.item_clip);
                break;
            case ItemType::frame:
                pc_ring(ui, r.x, r.y, r.w, r.h, it.colour, it.colour);
                break;
            case ItemType::rule:
                p.fill(r.x, r.y, r.w, 1, shadow);
                p.fill(r.x, r.y + 1, r.w, 1, white);
                break;
            case ItemType::picture:
                paint.picture(it, r);
                break;
            case ItemType::control:
                paint.control(it, r);
                break;
            case ItemType::marquee:
                paint.marquee(it, r);
                break;
            case ItemType::scroll_box: {
                const ScrollBox& box = doc.scroll_boxes[it.object];
                // A box without a bar keeps its offset at 0. With one, the toolkit's scroll bar
                // edits view.box_scroll in place, taking input while the pointer is over it or
                // while it holds the scroll capture.
                int& offset = view.box_scroll[it.object];
                if (!box.bar) {
                    offset = 0;
                    break;
                }
                const bool input = paint.pointer_in() || ui.scroll_capture.owner == &offset;
                pc_scroll_bar(ui, offset, true, r.x + r.w - kBoxBar, r.y, r.h, box.content_height, box.height,
                              16, input);
                break;
            }
        }
    }
    paint.select_list();
}

} // namespace html
