// The toolkit's small widgets: boxes, window frames, buttons, glyphs, the progress bar, the focus
// rectangle, task buttons, icon captions, the message box and the pointers.
//
// Index: [Boxes] [Text fitting and wrapping] [Frames and buttons] [Glyphs] [Bars and captions]
//        [Message box] [Pointer]
#include "game/pc/ui/pc_ui.h"

#include "common/keys.h"

#include <algorithm>
#include <span>

namespace {

using namespace pc_colour;

constexpr uint32_t grey(int level) {
    // Repeats the level in each of the three low bytes. For example, 128 gives 0x808080.
    return static_cast<uint32_t>(level) * 0x010101u;
}

// Pixel art, one string a row: every run of '#' is filled in `colour`.
void draw_rows(PcPainter& p, int x, int y, std::span<const std::string_view> rows, uint32_t colour) {
    for (std::string_view row : rows) {
        // A run ends at the next '.' or at the row's end, and each run is one 1-pixel-high fill.
        // For example, "##.###." fills 2 pixels at x and 3 at x + 3.
        for (size_t i = row.find('#'); i != std::string_view::npos; i = row.find('#', i)) {
            const size_t end = std::min(row.find('.', i), row.size());
            p.fill(x + static_cast<int>(i), y, static_cast<int>(end - i), 1, colour);
            i = end;
        }
        ++y;
    }
}

} // namespace

// [Boxes]

void pc_ring(PcUi& ui, int x, int y, int w, int h, uint32_t top_left, uint32_t bottom_right) {
    // An empty box draws nothing. The top and left edges stop one pixel short, so the bottom-right
    // colour takes both far corners.
    if (w <= 0 || h <= 0) return;
    PcPainter& p = *ui.painter;
    p.fill(x, y, w - 1, 1, top_left);
    p.fill(x, y + 1, 1, h - 2, top_left);
    p.fill(x, y + h - 1, w, 1, bottom_right);
    p.fill(x + w - 1, y, 1, h - 1, bottom_right);
}

void pc_bevel(PcUi& ui, int x, int y, int w, int h, Bevel style) {
    // Only SunkenWhite fills white. Sunken and SunkenWhite share the sunken rings, with dark on
    // the inner top-left.
    ui.painter->fill(x, y, w, h, style == Bevel::SunkenWhite ? white : face);
    if (style == Bevel::Raised) {
        pc_ring(ui, x, y, w, h, highlight, dark);
        pc_ring(ui, x + 1, y + 1, w - 2, h - 2, light, shadow);
    } else {
        pc_ring(ui, x, y, w, h, shadow, highlight);
        pc_ring(ui, x + 1, y + 1, w - 2, h - 2, dark, light);
    }
}

void pc_focus_rect(PcUi& ui, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    PcPainter& p = *ui.painter;
    // Every other pixel of the border, counted from the top-left corner.
    const auto dot = [&](int px, int py) {
        // Uses the parity of the distance from the corner. For example, a 3x3 box gets only its
        // four corners.
        if ((px - x + py - y) % 2 == 0) p.fill(px, py, 1, 1, black);
    };
    for (int i = 0; i < w; ++i) {
        dot(x + i, y);
        // Single-row and single-column boxes are not dotted twice.
        if (h > 1) dot(x + i, y + h - 1);
    }
    // The side loops skip the corner rows already done.
    for (int j = 1; j < h - 1; ++j) {
        dot(x, y + j);
        if (w > 1) dot(x + w - 1, y + j);
    }
}

// [Text fitting and wrapping]

namespace {

constexpr std::string_view kDots = "...";
constexpr std::string_view kEllipsis = "…"; // one character in CP1251

// How many leading bytes of `text` fit in `width` pixels with `extra` pixels more after them.
size_t fit_length(const PcPainter& p, PcFont font, std::string_view text, int width, int extra) {
    const auto& advance = p.advance(font);
    size_t n = text.size();
    // Starts from the full width and drops trailing bytes one at a time. It returns 0 when even
    // `extra` alone does not fit.
    int w = pc_text_width(p, font, text);
    while (n > 0 && w + extra > width) w -= advance[static_cast<uint8_t>(text[--n])];
    return n;
}

struct WrappedLine {
    size_t start, end; // the bytes shown
    size_t next;       // where the following line starts
};

// The line of `text` from `start` that fits in `width` pixels and `max_bytes` bytes. A line feed
// ends it. A line that runs out of room breaks after its last space, or after a hyphen that came
// later, else at the character that did not fit (a line takes at least one). The spaces at the
// break belong to neither line.
WrappedLine wrap_line(const std::array<uint8_t, 256>& advance, std::string_view text, size_t start, int width,
                      size_t max_bytes) {
    // `brk` is the byte just after the last space or hyphen that fitted.
    size_t end = start, brk = std::string_view::npos;
    int w = 0;
    while (end < text.size() && text[end] != '\n') {
        const char c = text[end];
        // The byte limit ends a line just as the width does.
        if (end - start >= max_bytes || w + advance[static_cast<uint8_t>(c)] > width) {
            if (c == ' ') brk = end + 1; // the space that did not fit is the last one
            break;
        }
        w += advance[static_cast<uint8_t>(c)];
        if (c == ' ' || c == '-') brk = end + 1;
        ++end;
    }
    if (end == text.size()) return {start, end, end};
    // A line feed is consumed but not shown.
    if (text[end] == '\n') return {start, end, end + 1};
    // With no break point the line still takes at least one byte, so the caller's loop always
    // advances.
    end = brk != std::string_view::npos ? brk : std::max(end, start + 1);
    size_t next = end;
    while (next < text.size() && text[next] == ' ') ++next;
    while (end > start && text[end - 1] == ' ') --end;
    return {start, end, next};
}

} // namespace

// Returns the number of lines drawn, spaced line_height apart. Only width and line feeds break
// lines, because the byte limit is the text's size. Empty text draws nothing and returns 0.
int pc_text_wrapped(PcUi& ui, PcFont font, int x, int y, int width, int line_height, std::string_view text,
                    uint32_t colour) {
    PcPainter& p = *ui.painter;
    int lines = 0;
    for (size_t pos = 0; pos < text.size(); ++lines) {
        const WrappedLine line = wrap_line(p.advance(font), text, pos, width, text.size());
        p.text(font, x, y + lines * line_height, text.substr(line.start, line.end - line.start), colour);
        pos = line.next;
    }
    return lines;
}

std::string pc_fit_text(const PcPainter& painter, PcFont font, std::string_view text, int width,
                        std::string_view ellipsis) {
    // For example, with ellipsis "...", "abcdefgh" is 48 pixels in width 30. The ellipsis takes
    // 18, fit_length keeps 2 bytes, and the result is "ab...".
    if (pc_text_width(painter, font, text) <= width) return std::string(text);
    std::string out(
        text.substr(0, fit_length(painter, font, text, width, pc_text_width(painter, font, ellipsis))));
    out += ellipsis;
    return out;
}

// [Frames and buttons]

void pc_window_frame(PcUi& ui, int x, int y, int w, int h, std::string_view title, bool active) {
    PcPainter& p = *ui.painter;
    // This fill is offset 4 pixels down and right and is painted first, so the bevel covers all of
    // it but its lower and right edges.
    p.fill(x + 4, y + 4, w, h, 0x60000000);
    pc_bevel(ui, x, y, w, h, Bevel::Raised);
    // The title bar shades from left to right in strips 4 pixels wide.
    const int bar = w - 6;
    for (int o = 0; o < bar; o += 4) {
        // When active, the second byte rises from 0 to 132 and the low byte from 128 to 208 across
        // the bar. When inactive, a grey rises from 128 to 192.
        const uint32_t colour =
            active ? static_cast<uint32_t>(o * 132 / bar) << 8 | static_cast<uint32_t>(128 + o * 80 / bar)
                   : grey(128 + o * 64 / bar);
        // The last strip is cut to the pixels that remain.
        p.fill(x + 3 + o, y + 3, std::min(4, bar - o), 18, colour);
    }
    // The title is fitted to w - 52 pixels, which keeps it clear of the close box.
    p.text(PcFont::Bold, x + 7, p.center_y(PcFont::Bold, y + 3, 18),
           pc_fit_text(p, PcFont::Bold, title, w - 52), active ? white : inactive_title);
    // pc_close_box_clicked tests the same 16x14 box, 21 pixels in from the right edge and 5 down.
    const int bx = x + w - 21, by = y + 5;
    // Shows the button pressed whenever the button is held over it. There is no capture, and the
    // click itself is handled by pc_close_box_clicked.
    const int down = ui.in.left_held && ui.in.in(bx, by, 16, 14) ? 1 : 0;
    pc_bevel(ui, bx, by, 16, 14, down ? Bevel::Sunken : Bevel::Raised);
    pc_close_cross(ui, bx + 4 + down, by + 3 + down, black);
}

bool pc_close_box_clicked(PcUi& ui, int x, int y, int w) {
    if (!ui.in.left_click || !ui.in.in(x + w - 21, y + 5, 16, 14)) return false;
    // The click is consumed so later widgets in the same frame do not see it.
    ui.in.left_click = false;
    return true;
}

bool pc_minimise_box(PcUi& ui, int x, int y, bool enabled) {
    pc_bevel(ui, x, y, 16, 14, Bevel::Raised);
    ui.painter->fill(x + 4, y + 9, 6, 2, black);
    // A disabled box is drawn the same but does not act.
    if (!enabled || !ui.in.left_click || !ui.in.in(x, y, 16, 14)) return false;
    ui.in.left_click = false;
    pc_play(ui, pc_sound::click, 0.4f);
    return true;
}

void pc_text_embossed(PcUi& ui, PcFont font, int x, int y, std::string_view text) {
    // A white copy one pixel below and right of a shadow copy gives the embossed text used for
    // unavailable controls.
    ui.painter->text(font, x + 1, y + 1, text, white);
    ui.painter->text(font, x, y, text, shadow);
}

namespace {

// A button acts when it is pressed, not when it is released.
bool push_button(PcUi& ui, int x, int y, int w, int h, std::string_view label, bool available, bool enabled,
                 float volume) {
    PcPainter& p = *ui.painter;
    // Only an enabled, available button shows pressed or takes a click. `enabled` does not change
    // the look, while `available` switches to embossed text.
    const bool over = enabled && available && ui.in.in(x, y, w, h);
    const int down = over && ui.in.left_held ? 1 : 0;
    pc_bevel(ui, x, y, w, h, down ? Bevel::Sunken : Bevel::Raised);
    const int tx = x + (w - pc_text_width(p, PcFont::Normal, label)) / 2 + down;
    const int ty = p.center_y(PcFont::Normal, y, h) + down;
    if (available)
        p.text(PcFont::Normal, tx, ty, label, black);
    else
        pc_text_embossed(ui, PcFont::Normal, tx, ty, label);
    // The click is cleared so the same click cannot act on a second widget this frame.
    if (!over || !ui.in.left_click) return false;
    ui.in.left_click = false;
    pc_play(ui, pc_sound::click, volume);
    return true;
}

} // namespace

// pc_button takes enabled before available, and pc_dialog_button takes them the other way round.
// Both pass them on as (available, enabled).
bool pc_button(PcUi& ui, int x, int y, int w, int h, std::string_view label, bool enabled, bool available) {
    return push_button(ui, x, y, w, h, label, available, enabled, 0.5f);
}

bool pc_dialog_button(PcUi& ui, int x, int y, int w, std::string_view label, bool available, bool enabled) {
    // Dialog buttons are 23 high and click at 0.4 volume instead of 0.5.
    return push_button(ui, x, y, w, 23, label, available, enabled, 0.4f);
}

int pc_flat_button_width(const PcPainter& painter, std::string_view label) {
    // The 14 pixels are the 7-pixel inset on each side that pc_flat_button draws the label with.
    return pc_text_width(painter, PcFont::Normal, label) + 14;
}

bool pc_flat_button(PcUi& ui, int x, int y, std::string_view label, bool available, bool enabled) {
    PcPainter& p = *ui.painter;
    const int w = pc_flat_button_width(p, label), h = 22;
    const bool over = enabled && available && ui.in.in(x, y, w, h);
    const bool held = over && ui.in.left_held;
    // The border appears only on hover and swaps its colours while held.
    if (over) pc_ring(ui, x, y, w, h, held ? shadow : highlight, held ? highlight : shadow);
    const int ty = p.center_y(PcFont::Normal, y, h) + (held ? 1 : 0);
    if (available)
        p.text(PcFont::Normal, x + 7 + (held ? 1 : 0), ty, label, black);
    else
        pc_text_embossed(ui, PcFont::Normal, x + 7, ty, label);
    if (!over || !ui.in.left_click) return false;
    ui.in.left_click = false;
    pc_play(ui, pc_sound::click, 0.4f);
    return true;
}

// [Glyphs]

void pc_arrow(PcUi& ui, int cx, int cy, Arrow direction, uint32_t colour) {
    // A triangle 7 pixels across its base and 4 deep, covering rows (or columns) c - 2 ... c + 1.
    const float x = static_cast<float>(cx), y = static_cast<float>(cy);
    PcPainter& p = *ui.painter;
    switch (direction) {
        case Arrow::Up:
            // The half-pixel apex centres the point over the base, which runs from x - 3 to x + 4.
            p.triangle(x - 3, y + 2, x + 4, y + 2, x + 0.5f, y - 2, colour);
            break;
        case Arrow::Down:
            p.triangle(x - 3, y - 2, x + 4, y - 2, x + 0.5f, y + 2, colour);
            break;
        case Arrow::Left:
            p.triangle(x + 2, y - 3, x + 2, y + 4, x - 2, y + 0.5f, colour);
            break;
        case Arrow::Right:
            p.triangle(x - 2, y - 3, x - 2, y + 4, x + 2, y + 0.5f, colour);
            break;
    }
}

namespace {

void control_label(PcUi& ui, int x, int y, int h, std::string_view text) {
    ui.painter->text(PcFont::Normal, x, ui.painter->center_y(PcFont::Normal, y, h), text, pc_colour::black);
}

// The part of a control a click takes: the control and its label.
bool control_clicked(PcUi& ui, int x, int y, int w, int h, bool enabled) {
    if (!enabled || !ui.in.left_click || !ui.in.in(x, y, w, h)) return false;
    ui.in.left_click = false;
    pc_play(ui, pc_sound::click, 0.4f);
    return true;
}

} // namespace

bool pc_check_box(PcUi& ui, int x, int y, std::string_view label, bool checked, bool enabled) {
    pc_bevel(ui, x, y, 13, 13, Bevel::SunkenWhite);
    if (checked) pc_check_mark(ui, x + 3, y + 3, pc_colour::black);
    control_label(ui, x + 18, y, 13, label);
    // The hit box covers the box and its label, starting one pixel above and 15 high. The 18 is
    // the box plus the gap before the label.
    return control_clicked(ui, x, y - 1, 18 + pc_text_width(*ui.painter, PcFont::Normal, label), 15, enabled);
}

bool pc_radio_button(PcUi& ui, int x, int y, std::string_view label, bool on, bool enabled) {
    PcPainter& p = *ui.painter;
    const float cx = static_cast<float>(x) + 6, cy = static_cast<float>(y) + 6;
    // A shadow disc under a white one leaves a one-pixel rim. The black dot marks the selected
    // choice.
    p.disc(cx, cy, 6, pc_colour::shadow);
    p.disc(cx, cy, 5, pc_colour::white);
    if (on) p.disc(cx, cy, 2, pc_colour::black);
    control_label(ui, x + 17, y, 12, label);
    return control_clicked(ui, x, y - 1, 17 + pc_text_width(p, PcFont::Normal, label), 14, enabled);
}

void pc_check_mark(PcUi& ui, int x, int y, uint32_t colour) {
    static constexpr std::array<std::string_view, 7> kMark = {"......#", ".....##", "#...###", "##.###.",
                                                              "#####..", ".###...", "..#...."};
    draw_rows(*ui.painter, x, y, kMark, colour);
}

void pc_close_cross(PcUi& ui, int x, int y, uint32_t colour) {
    static constexpr std::array<std::string_view, 7> kCross = {"##....##", ".##..##.", "..####..", "...##...",
                                                               "..####..", ".##..##.", "##....##"};
    draw_rows(*ui.painter, x, y, kCross, colour);
}

// [Bars and captions]

void pc_progress(PcUi& ui, int x, int y, int w, int h, float fraction) {
    pc_bevel(ui, x, y, w, h, Bevel::SunkenWhite);
    const float f = fraction > 0 ? std::min(fraction, 1.0f) : 0.0f; // NaN counts as nothing done
    const float filled = f * static_cast<float>(w - 6);
    // Blocks are 8 wide every 10 pixels inside the 3-pixel border, and a block is drawn only when
    // it fits whole. For example, 50 filled pixels give blocks at 0, 10, 20, 30 and 40.
    for (int o = 0; static_cast<float>(o + 8) <= filled; o += 10)
        ui.painter->fill(x + 3 + o, y + 3, 8, h - 6, pc_colour::select);
}

void pc_task_button(PcUi& ui, int x, int y, int w, int icon, std::string_view label, bool pressed) {
    constexpr int h = 22;
    PcPainter& p = *ui.painter;
    const int down = pressed ? 1 : 0;
    if (pressed) {
        pc_bevel(ui, x, y, w, h, Bevel::Sunken);
        p.checker(x + 2, y + 2, w - 4, h - 4);
    } else {
        pc_bevel(ui, x, y, w, h, Bevel::Raised);
    }
    int tx = x + 4;
    // The icon and its 19-pixel shift appear only for an index in range.
    if (icon >= 0 && icon < kPcIconCount) {
        p.icon(icon, x + 4 + down, y + 3 + down, false, false);
        tx += 19;
    }
    const int room = x + w - 4 - tx;
    // With fewer than 5 pixels of room, or no label, only the button is drawn.
    if (room < 5 || label.empty()) return;
    // A pressed button uses bold when the room is at least 60 or the bold label fits. In the first
    // case a long label is then cut in bold.
    const PcFont font = pressed && (room >= 60 || pc_text_width(p, PcFont::Bold, label) <= room)
                            ? PcFont::Bold
                            : PcFont::Normal;
    std::string shown(label);
    if (pc_text_width(p, font, label) > room) {
        shown.resize(fit_length(p, font, label, room, pc_text_width(p, font, kEllipsis)));
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        shown += kEllipsis;
    }
    p.text(font, tx + down, p.center_y(font, y, h) + down, shown, black);
}

// Wraps to at most two lines, or three when selected, each at most kLineBytes bytes. Each line is
// centred on cx. A selected caption sits in a select-coloured box with a focus rectangle, sized to
// the widest line.
void pc_icon_label(PcUi& ui, int cx, int y, int width, std::string_view text, bool selected,
                   bool on_desktop) {
    constexpr size_t kLineBytes = 63;
    constexpr int kLineHeight = 13;
    PcPainter& p = *ui.painter;
    const auto& advance = p.advance(PcFont::Normal);
    std::array<std::string, 3> lines;
    const int max_lines = selected ? 3 : 2;
    int count = 0;
    size_t pos = 0;
    while (pos < text.size() && count < max_lines) {
        const WrappedLine line = wrap_line(advance, text, pos, width, kLineBytes);
        lines[static_cast<size_t>(count++)] = text.substr(line.start, line.end - line.start);
        pos = line.next;
    }
    if (count == 0) return;
    if (pos < text.size()) { // more text than lines: the last one ends in "..."
        std::string& last = lines[static_cast<size_t>(count - 1)];
        // The cut line must leave room for the dots both in pixels and under the byte limit.
        last.resize(
            std::min(fit_length(p, PcFont::Normal, last, width, pc_text_width(p, PcFont::Normal, kDots)),
                     kLineBytes - kDots.size()));
        last += kDots;
    }
    int widest = 0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, pc_text_width(p, PcFont::Normal, lines[static_cast<size_t>(i)]));
    if (selected) {
        // The box is 2 pixels wider than the text on each side.
        const int bw = widest + 4, bh = count * kLineHeight + 3, bx = cx - bw / 2;
        p.fill(bx, y, bw, bh, pc_colour::select);
        pc_focus_rect(ui, bx, y, bw, bh);
    }
    // Captions are white on a selection or on the desktop, and black otherwise.
    const uint32_t colour = selected || on_desktop ? white : black;
    for (int i = 0; i < count; ++i) {
        const std::string& line = lines[static_cast<size_t>(i)];
        p.text(PcFont::Normal, cx - pc_text_width(p, PcFont::Normal, line) / 2, y + 1 + i * kLineHeight, line,
               colour);
    }
}

// [Message box]

namespace {

constexpr int kMessageX = 91, kMessageW = 330;

} // namespace

int pc_text_line_count(const PcPainter& painter, PcFont font, std::string_view text, int width) {
    int lines = 0;
    // Uses the same wrap_line call as pc_text_wrapped, so both break the same text at the same
    // width identically.
    for (size_t pos = 0; pos < text.size(); ++lines)
        pos = wrap_line(painter.advance(font), text, pos, width, text.size()).next;
    return lines;
}

int pc_message_height(const PcPainter& painter, std::string_view text) {
    const int lines = pc_text_line_count(painter, PcFont::Normal, text, 250);
    // At most two lines gives the minimum of 124. More lines add 15 pixels each. For example, 4
    // lines give 144.
    return lines <= 2 ? 124 : lines * 15 + 84;
}

// Returns false while no message is shown. It returns true only on the frame it closes, through
// OK, the close cross or Return, and then clears ui.modal.
bool pc_message_box(PcUi& ui) {
    if (ui.modal != ModalKind::Message) return false;
    PcPainter& p = *ui.painter;
    const std::string_view text = pc_modal_text(ui);
    // The box is centred vertically in the space above the taskbar.
    const int h = pc_message_height(p, text), top = (kPcTaskbarY - h) / 2;
    pc_window_frame(ui, kMessageX, top, kMessageW, h, pc_modal_title(ui), true);

    // The information sign: a white "i" on a white-rimmed blue disc.
    const int cx = 119, cy = top + 46;
    p.disc(static_cast<float>(cx), static_cast<float>(cy), 14, white);
    p.disc(static_cast<float>(cx), static_cast<float>(cy), 13, 0x1040C0);
    p.fill(cx - 2, cy - 9, 4, 4, white); // dot
    p.fill(cx - 4, cy - 3, 6, 2, white); // serif
    p.fill(cx - 2, cy - 1, 4, 8, white); // stem
    p.fill(cx - 4, cy + 7, 8, 2, white); // foot

    pc_text_wrapped(ui, PcFont::Normal, 147, top + 34, 260, 15, text, black);

    // The OK button sits 33 pixels above the bottom. The focus rectangle inside it marks it as the
    // default.
    const int by = top + h - 33;
    const bool ok = pc_dialog_button(ui, 219, by, 75, "OK", true, true);
    pc_focus_rect(ui, 223, by + 4, 67, 15);
    const bool cross = pc_close_box_clicked(ui, kMessageX, top, kMessageW);
    if (!ok && !cross && !ui.in.key(vk::Return)) return false;
    ui.modal = ModalKind::None;
    return true;
}

// [Pointer]

void pc_pointer(PcUi& ui, int x, int y) {
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    // A larger black triangle behind the white one outlines it. The white tip is at (x, y).
    ui.painter->triangle(px - 1, py - 2, px - 1, py + 19, px + 14, py + 13, black);
    ui.painter->triangle(px, py, px, py + 16, px + 11, py + 12, white);
}

void pc_hand_pointer(PcUi& ui, int x, int y) {
    // The outline of a hand with the forefinger up; its tip is the hot spot.
    static constexpr std::array<std::string_view, 16> kMask = {
        ".....##......", "....#..#.....", "....#..#.....", "....#..#.....", "....#..###...", "....#..#..##.",
        "..###..#..#.#", ".#..#.......#", ".#..........#", "..#.........#", "..#.........#", "...#.......#.",
        "...#.......#.", "....#.....#..", "....#.....#..", "....#######..",
    };
    PcPainter& p = *ui.painter;
    // Column 5 of the mask, the fingertip, lands on x.
    const int left = x - 5;
    int row_y = y;
    for (std::string_view row : kMask) {
        const size_t first = row.find('#'), last = row.rfind('#');
        // Each row is filled white between its outermost '#' marks, then the black outline goes
        // over it. Rows with one mark or two adjacent marks get no fill.
        if (last > first + 1)
            p.fill(left + static_cast<int>(first) + 1, row_y, static_cast<int>(last - first - 1), 1, white);
        ++row_y;
    }
    draw_rows(p, left, y, kMask, black);
}

void pc_frame_pointer(PcUi& ui, int x, int y) {
    if (ui.pointer == PcUi::Pointer::hand) {
        pc_hand_pointer(ui, x, y);
    } else if (ui.pointer == PcUi::Pointer::picture && ui.pointer_picture) {
        const PcImage& picture = *ui.pointer_picture;
        ui.painter->image(picture, x, y, picture.width, picture.height);
    } else {
        pc_pointer(ui, x, y);
    }
}

// [Groups and tabs]

void pc_group_box(PcUi& ui, int x, int y, int w, int h, std::string_view title) {
    PcPainter& p = *ui.painter;
    // A shadow ring with a white ring one pixel below and right gives an etched line. The line
    // starts 6 pixels down so the title straddles it.
    pc_ring(ui, x, y + 6, w - 1, h - 7, pc_colour::shadow, pc_colour::shadow);
    pc_ring(ui, x + 1, y + 7, w - 1, h - 7, pc_colour::white, pc_colour::white);
    const int tw = pc_text_width(p, PcFont::Normal, title);
    // The face-coloured fill behind the title hides the line there.
    p.fill(x + 6, y, tw + 6, 13, pc_colour::face);
    p.text(PcFont::Normal, x + 9, y, title, pc_colour::black);
}

void pc_tab(PcUi& ui, int x, int panel_y, int w, std::string_view label, bool current) {
    // The current tab is 3 pixels taller and rises 2 higher. Its face strip covers the panel's top
    // edge, which joins the tab to the panel.
    const int y = panel_y - (current ? 24 : 22), h = current ? 25 : 22;
    pc_bevel(ui, x, y, w, h, Bevel::Raised);
    if (current) ui.painter->fill(x + 2, panel_y - 2, w - 4, 4, pc_colour::face);
    // The label is centred in 22 pixels from the tab's own top, so on the current tab it sits 2
    // pixels higher.
    ui.painter->text(PcFont::Normal, x + 8, ui.painter->center_y(PcFont::Normal, y, 22), label,
                     pc_colour::black);
}
