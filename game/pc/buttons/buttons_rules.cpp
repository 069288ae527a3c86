/*
 * Builds the button's picture from a Design in layers, and maps screen points to cells, paints
 * them and picks file names. compose resets the overlay when the size changed, then background,
 * bevel, frame, caption and painted pixels draw in that order, each over the last. The frame
 * therefore covers the bevel's outer ring, and painted pixels cover everything. paint refuses
 * while overlay_size differs from size, so compose must run after a size change before painting
 * works.
 */
#include "game/pc/buttons/buttons_rules.h"

#include <algorithm>

namespace buttons {

namespace {

int channel(uint32_t colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xFF);
}

// Callers pass channels within 0-255: shade clamps, and gradient stays between its two ends.
uint32_t rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// Dividing by height - 1 puts the exact second colour on the last row. On a 60-high banner, row 59
// is step 59 of 59.
void background(const Design& d, Canvas& c) {
    const uint32_t a = d.colours[SlotBackground1], b = d.colours[SlotBackground2];
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.at(x, y) = d.fill == Fill::Vertical     ? gradient(a, b, y, c.height - 1)
                         : d.fill == Fill::Horizontal ? gradient(a, b, x, c.width - 1)
                                                      : a;
}

// Two passes, the outer on the edge and the inner one pixel inside. Within a pass the top and
// bottom lines go first, then the left and right columns over them: the top-right corner takes the
// bottom/right colour, the bottom-left corner the top/left colour.
void bevel(const Design& d, Canvas& c) {
    if (d.relief == Relief::None) return;
    const bool raised = d.relief == Relief::Raised;
    const uint32_t c1 = d.colours[SlotBackground1], c2 = d.colours[SlotBackground2];
    // Raised lightens the top-left from the first background and darkens the bottom-right from the
    // second. For example, 0x3060D0 moved by +70 clamps blue to 0xFF, giving 0x76A6FF. Sunken
    // flips the signs.
    const uint32_t top_left[2] = {shade(c1, raised ? 70 : -70), shade(c1, raised ? 40 : -40)};
    const uint32_t bottom_right[2] = {shade(c2, raised ? -60 : 60), shade(c2, raised ? -35 : 35)};
    const int w = c.width, h = c.height;
    for (int o = 0; o < 2; ++o) {
        // Stops before the inner pass when the picture is too small to hold it.
        if (w - 2 * o <= 0 || h - 2 * o <= 0) return;
        for (int x = o; x < w - o; ++x) {
            c.at(x, o) = top_left[o];
            c.at(x, h - 1 - o) = bottom_right[o];
        }
        for (int y = o; y < h - o; ++y) {
            c.at(o, y) = top_left[o];
            c.at(w - 1 - o, y) = bottom_right[o];
        }
    }
}

void frame(const Design& d, Canvas& c) {
    if (!d.frame) return;
    const uint32_t colour = d.colours[SlotFrame];
    for (int x = 0; x < c.width; ++x) c.at(x, 0) = c.at(x, c.height - 1) = colour;
    for (int y = 0; y < c.height; ++y) c.at(0, y) = c.at(c.width - 1, y) = colour;
}

void caption(Design& d, TextOutput& text, Canvas& c) {
    if (d.caption.empty()) return;
    d.used_size = fit_font_size(d, text);
    const FontChoice font{kFaces[static_cast<size_t>(d.face)], d.used_size, d.bold};
    const TextExtent extent = text.measure(font, d.caption);
    // A sunken button's caption sits one pixel lower and to the right, as if pressed in.
    const int o = d.relief == Relief::Sunken ? 1 : 0;
    // For bold 12 "Мой сайт" on 88 x 31, a 64 x 15 extent gives x = 12 and y = 8, or 13 and 9 when
    // sunken.
    const int x = (c.width - extent.width) / 2 + o, y = (c.height - extent.height) / 2 + o;
    // The shadow is drawn first, one pixel down-right, in the second background darkened by 90, so
    // the text covers it.
    if (d.shadow) text.draw(font, d.caption, x + 1, y + 1, shade(d.colours[SlotBackground2], -90), c);
    text.draw(font, d.caption, x, y, d.colours[SlotText], c);
}

} // namespace

uint32_t shade(uint32_t colour, int delta) {
    const auto moved = [&](int shift) { return std::clamp(channel(colour, shift) + delta, 0, 255); };
    return rgb(moved(16), moved(8), moved(0));
}

uint32_t gradient(uint32_t a, uint32_t b, int t, int n) {
    if (n == 0) n = 1;
    const auto step = [&](int shift) {
        const int from = channel(a, shift);
        // Division truncates toward zero: from 0x30 to 0x10 at step 1 of 30, 48 + (-32) / 30 gives
        // 47.
        return from + (channel(b, shift) - from) * t / n;
    };
    return rgb(step(16), step(8), step(0));
}

int fit_font_size(const Design& d, TextOutput& text) {
    const SizePreset& size = d.preset();
    // The loop always ends: any size below 9 returns, so a size chosen above 8 stops at 8 at the
    // latest.
    for (int px = d.font_size;; --px) {
        const TextExtent e = text.measure({kFaces[static_cast<size_t>(d.face)], px, d.bold}, d.caption);
        if ((e.width < size.width - 5 && e.height < size.height - 1) || px < 9) return px;
    }
}

Canvas compose(Design& d, TextOutput& text) {
    const SizePreset& size = d.preset();
    const size_t count = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
    // A fresh design's overlay_size of -1 also triggers this, so the first build makes the
    // overlay.
    if (d.overlay_size != d.size || d.overlay.size() != count) {
        d.overlay.assign(count, 0);
        d.overlay_size = d.size;
    }
    Canvas c{size.width, size.height, std::vector<uint32_t>(count)};
    background(d, c);
    bevel(d, c);
    frame(d, c);
    caption(d, text, c);
    for (size_t i = 0; i < count; ++i)
        if (d.overlay[i] != 0) c.pixels[i] = d.overlay[i] & 0xFFFFFF;
    return c;
}

std::vector<uint32_t> encoder_pixels(const Canvas& canvas) {
    std::vector<uint32_t> out(canvas.pixels.size());
    std::ranges::transform(canvas.pixels, out.begin(), [](uint32_t p) {
        // Swaps red and blue and sets alpha to opaque, so 0x3060D0 becomes 0xFFD06030.
        return 0xFF000000u | static_cast<uint32_t>(channel(p, 0)) << 16 | (p & 0xFF00) |
               static_cast<uint32_t>(channel(p, 16));
    });
    return out;
}

// [Enlarged picture]

int zoom(int width) {
    // 88 and 120 wide get 3, 200 gets 2 and 468 gets 1.
    return width < 121 ? 3 : width < 241 ? 2 : 1;
}

Point preview_origin(const SizePreset& size) {
    const int z = zoom(size.width);
    // Centres the picture in a 504 x 96 area at (4, 56). At 88 x 31 with zoom 3, this gives (124,
    // 57).
    return {(504 - size.width * z) / 2 + 4, (96 - size.height * z) / 2 + 56};
}

std::optional<Point> cell_at(const SizePreset& size, int x, int y) {
    const Point origin = preview_origin(size);
    const int z = zoom(size.width);
    // Checked before dividing, because truncation toward zero would map a point just left of the
    // picture to cell 0.
    if (x < origin.x || y < origin.y) return std::nullopt;
    const Point cell{(x - origin.x) / z, (y - origin.y) / z};
    if (cell.x >= size.width || cell.y >= size.height) return std::nullopt;
    return cell;
}

bool paint(Design& d, Point cell) {
    const SizePreset& size = d.preset();
    if (d.tool == Tool::None || d.overlay_size != d.size || cell.x < 0 || cell.y < 0 ||
        cell.x >= size.width || cell.y >= size.height)
        return false;
    // The eraser writes 0, which compose treats as unpainted.
    const uint32_t value = d.tool == Tool::Pencil ? (d.colours[SlotPencil] & 0xFFFFFF) | kPainted : 0;
    uint32_t& at = d.overlay[static_cast<size_t>(cell.y * size.width + cell.x)];
    // Writing the value already there returns false and leaves dirty untouched.
    if (at == value) return false;
    at = value;
    d.dirty = true;
    return true;
}

// [Saving]

std::optional<std::string> next_free_name(std::string_view prefix,
                                          const std::function<bool(const std::string&)>& taken) {
    // Gaps are reused: with names 1 and 3 taken, 2 is returned.
    for (int n = 1; n <= kLastNumber; ++n) {
        std::string name = std::string(prefix) + std::to_string(n) + ".gif";
        if (!taken(name)) return name;
    }
    return std::nullopt;
}

} // namespace buttons
