/*
 * Software drawing into a width-by-height buffer of 0xRRGGBB pixels. Every shape ends in plot,
 * which drops pixels outside the clip rectangle and reads the colour's top byte as transparency,
 * where 0 is opaque. Shapes are sampled at pixel centres. Text takes glyph coverage from font
 * atlases built on first use and cached per font, together with a per-font advance table. resize
 * clears the buffer to white and resets the clip.
 */
#include "tools/cpu_painter.h"

#include "game/render/text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFirstCode = 32, kColumns = 16;

// Sign of three edge cross products: the point is inside when all three share a sign, for either
// winding. Zero counts, so pixel centres lying exactly on an edge are drawn.
bool inside(float px, float py, float x0, float y0, float x1, float y1, float x2, float y2) {
    const auto side = [&](float ax, float ay, float bx, float by) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    const float a = side(x0, y0, x1, y1), b = side(x1, y1, x2, y2), c = side(x2, y2, x0, y0);
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

} // namespace

CpuPainter::CpuPainter(int width, int height) {
    resize(width, height);
}

void CpuPainter::resize(int width, int height) {
    width_ = width;
    height_ = height;
    // Resizing discards the old picture and clears the buffer to white.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFFFFFF);
    unclip();
}

CpuPainter::~CpuPainter() = default;

void CpuPainter::plot(int x, int y, uint32_t colour) {
    // Clipping here is the only bounds check, so the clip must stay within the buffer, as clip and
    // unclip ensure.
    if (x < clip_x0_ || y < clip_y0_ || x >= clip_x1_ || y >= clip_y1_) return;
    uint32_t& p = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    // Example: a top byte of 0x80 gives alpha 127, so red 255 over a black pixel becomes
    // (255*127)/255 = 127.
    const uint32_t alpha = 255 - (colour >> 24);
    if (alpha == 255) {
        p = colour & 0xFFFFFF;
        return;
    }
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t src = colour >> shift & 0xFF, dst = p >> shift & 0xFF;
        out |= (src * alpha + dst * (255 - alpha)) / 255 << shift;
    }
    p = out;
}

void CpuPainter::fill(int x, int y, int w, int h, uint32_t colour) {
    // The rectangle is clamped to the clip first, so the loops cover only visible pixels; zero or
    // negative sizes run no loop.
    const int x0 = std::max(x, clip_x0_), y0 = std::max(y, clip_y0_);
    const int x1 = std::min(x + w, clip_x1_), y1 = std::min(y + h, clip_y1_);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) plot(px, py, colour);
}

void CpuPainter::gradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
    for (int row = 0; row < h; ++row) {
        uint32_t c = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = static_cast<int>(top >> shift & 0xFF), b = static_cast<int>(bottom >> shift & 0xFF);
            // All four bytes, transparency included, are interpolated per row with integer
            // division. max(1, h-1) keeps a one-row gradient from dividing by zero and gives it
            // the top colour. Example: with h=3, row 1 gets the truncated midpoint of the two
            // colours.
            c |= static_cast<uint32_t>(a + (b - a) * row / std::max(1, h - 1)) << shift;
        }
        fill(x, y + row, w, 1, c);
    }
}

void CpuPainter::triangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t colour) {
    // The bounding box runs from floor to ceil, and the loops exclude its right and bottom edges.
    const int left = static_cast<int>(std::floor(std::min({x0, x1, x2})));
    const int right = static_cast<int>(std::ceil(std::max({x0, x1, x2})));
    const int top = static_cast<int>(std::floor(std::min({y0, y1, y2})));
    const int bottom = static_cast<int>(std::ceil(std::max({y0, y1, y2})));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, x0, y0, x1, y1, x2, y2))
                plot(x, y, colour);
}

void CpuPainter::disc(float cx, float cy, float radius, uint32_t colour) {
    // Here both ends of the bounds are included; the test on the pixel centre alone decides
    // coverage.
    for (int y = static_cast<int>(std::floor(cy - radius)); y <= static_cast<int>(std::ceil(cy + radius));
         ++y)
        for (int x = static_cast<int>(std::floor(cx - radius)); x <= static_cast<int>(std::ceil(cx + radius));
             ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            if (dx * dx + dy * dy <= radius * radius) plot(x, y, colour);
        }
}

void CpuPainter::line(float x0, float y0, float x1, float y1, float width, uint32_t colour) {
    // The thick segment is drawn as a rectangle, split into two triangles, offset by half the
    // width along the normal (nx, ny), so its ends are square. A zero length draws nothing and
    // avoids a division by zero.
    const float dx = x1 - x0, dy = y1 - y0, length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0) return;
    const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
    triangle(x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, colour);
    triangle(x0 + nx, y0 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny, colour);
}

const FontAtlas& CpuPainter::atlas(PcFont font) const {
    const auto index = static_cast<size_t>(font);
    // Although the method is const, it builds the atlas and its advance table on the first request
    // for a font. Codes below 32 get zero advance, matching text, which skips them.
    std::unique_ptr<FontAtlas>& made = atlases_[index];
    if (!made) {
        const PcFontFace face = pc_font_face(font);
        made = std::make_unique<FontAtlas>(build_font_atlas(face.face, face.height, face.bold, face.italic));
        advance_[index] = made->font.advance;
        for (int c = 0; c < kFirstCode; ++c) advance_[index][static_cast<size_t>(c)] = 0;
    }
    return *made;
}

bool CpuPainter::ink(const FontAtlas& a, uint8_t c, int gx, int gy) const {
    const Font& f = a.font;
    // Glyphs sit in a 16-column grid starting at code 32. Example: code 65 is index 33, which is
    // column 1, row 2. Atlas rows count from the bottom, so the row is flipped, and only the alpha
    // byte is read.
    const int col = (c - kFirstCode) % kColumns, row = (c - kFirstCode) / kColumns;
    const size_t atlas_row = static_cast<size_t>(f.atlas_height - 1 - (row * f.cell + gy));
    return a.rgba[(atlas_row * static_cast<size_t>(f.atlas_width) + static_cast<size_t>(col * f.cell + gx)) *
                      4 +
                  3] != 0;
}

void CpuPainter::text(PcFont font, int x, int y, std::string_view s, uint32_t colour) {
    const FontAtlas& a = atlas(font);
    for (char ch : s) {
        const auto c = static_cast<uint8_t>(ch);
        if (c < kFirstCode) continue;
        // y is the top of the line. Each glyph covers line_height rows and its advance in columns,
        // and x then moves on by that advance.
        for (int gy = 0; gy < a.font.line_height; ++gy)
            for (int gx = 0; gx < a.font.advance[c]; ++gx)
                if (ink(a, c, gx, gy)) plot(x + gx, y + gy, colour);
        x += a.font.advance[c];
    }
}

void CpuPainter::text_up(PcFont font, int x, int y, std::string_view s, uint32_t colour) {
    const FontAtlas& a = atlas(font);
    int along = 0;
    for (char ch : s) {
        const auto c = static_cast<uint8_t>(ch);
        if (c < kFirstCode) continue;
        for (int gy = 0; gy < a.font.line_height; ++gy)
            for (int gx = 0; gx < a.font.advance[c]; ++gx)
                if (ink(a, c, gx, gy)) plot(x + gy - a.font.ascent, y - along - gx, colour);
        along += a.font.advance[c];
    }
}

const std::array<uint8_t, 256>& CpuPainter::advance(PcFont font) const {
    // The call fills advance_ for this font if it is not there yet; its result is not needed.
    atlas(font);
    return advance_[static_cast<size_t>(font)];
}

int CpuPainter::line_height(PcFont font) const {
    return atlas(font).font.line_height;
}

int CpuPainter::descent(PcFont font) const {
    const Font& f = atlas(font).font;
    return f.line_height - f.ascent;
}

int CpuPainter::center_y(PcFont font, int y, int box_height) const {
    return text_center_y(atlas(font).font, y, box_height);
}

void CpuPainter::icon(int icon, int x, int y, bool large, bool selected) {
    const int size = large ? 32 : 16;
    std::vector<uint8_t> rgba(static_cast<size_t>(size * size * 4));
    // The selected look applies only to large icons, and every pixel with non-zero alpha is drawn
    // opaque.
    pc_icon_pixels(icon, large, selected && large, rgba.data());
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const uint8_t* p = &rgba[static_cast<size_t>((py * size + px) * 4)];
            if (p[3]) plot(x + px, y + py, uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
        }
}

void CpuPainter::checker(int x, int y, int w, int h) {
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) plot(px, py, ((px + py) & 1) ? 0xC0C0C0 : 0xFFFFFF);
}

void CpuPainter::image(const PcImage& image, int x, int y, int w, int h) {
    if (image.width <= 0 || image.height <= 0 || w <= 0 || h <= 0) return;
    const int x0 = std::max(x, clip_x0_), y0 = std::max(y, clip_y0_);
    const int x1 = std::min(x + w, clip_x1_), y1 = std::min(y + h, clip_y1_);
    for (int py = y0; py < y1; ++py) {
        // Nearest-neighbour scaling: each target pixel maps back by integer division, computed in
        // 64 bits so the product cannot overflow. Example: an image 2 wide drawn 4 wide maps
        // columns 0 to 3 to 0, 0, 1, 1.
        const int sy = static_cast<int>(int64_t{py - y} * image.height / h);
        for (int px = x0; px < x1; ++px) {
            const int sx = static_cast<int>(int64_t{px - x} * image.width / w);
            const uint8_t* p = &image.rgba[(static_cast<size_t>(sy) * static_cast<size_t>(image.width) +
                                            static_cast<size_t>(sx)) *
                                           4];
            // Pixels with alpha of 127 or less are skipped; the rest are drawn opaque.
            if (p[3] > 127) plot(px, py, uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
        }
    }
}

void CpuPainter::clip(int x, int y, int w, int h) {
    // The new clip is intersected with the buffer only, not with an earlier clip. A negative width
    // makes x1 less than x0, so nothing is drawn.
    clip_x0_ = std::max(0, x);
    clip_y0_ = std::max(0, y);
    clip_x1_ = std::min(width_, x + w);
    clip_y1_ = std::min(height_, y + h);
}

void CpuPainter::unclip() {
    clip_x0_ = clip_y0_ = 0;
    clip_x1_ = width_;
    clip_y1_ = height_;
}
