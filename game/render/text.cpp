/*
 * Builds glyph atlases through the platform font calls and draws text with OpenGL immediate mode.
 * build_font_atlas measures advances, draws codes 32 to 255 into a 16 x 14 grid of square cells,
 * finds the ink rows of reference capitals and turns the pixels into a bottom-up white mask.
 * make_font uploads that mask as a texture. Every drawing function brackets its quads with
 * begin_glyphs and glEnd, and draw_glyph only emits vertices inside that pair. Wrapped drawing
 * hands layout to wrap_text through a placing callback, and shadows are a separate pass drawn
 * first, one pixel down and right.
 */
#include "game/render/text.h"

#include "game/game_state.h"
#include "game/render/gl_state.h"
#include "platform/platform.h"

#include <GL/gl.h>
#include <algorithm>

namespace {

// Codes below 32 have no cell. They are skipped when measuring and drawing, and their advances
// stay 0.
constexpr int kFirstCode = 32;
// 16 x 14 = 224 cells, exactly the codes 32 to 255.
constexpr int kColumns = 16, kRows = 14;
// Advances are stored as uint8_t and capped here, but the cell size uses the uncapped widest
// width.
constexpr int kMaxAdvance = 250;

// With a cell of 17, for example, the width 16 * 17 = 272 becomes 512 and the height 14 * 17 = 238
// becomes 256.
int power_of_two_at_least(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

// First and one-past-last row with ink in the cells of the reference capitals "H" and "Н".
void find_ink_rows(Font& f, const std::vector<uint32_t>& pixels, int internal_leading) {
    // Both stay -1 when neither reference cell holds ink.
    int first = -1, last = -1;
    // Code 72 has index 40, so its cell is column 8, row 2.
    for (int code : {72, 205}) {
        const int cx = f.cell * ((code - kFirstCode) % kColumns),
                  cy = f.cell * ((code - kFirstCode) / kColumns);
        // Rows and columns are bounded by the atlas edges as well as by the cell.
        for (int row = 0; row < f.line_height && cy + row < f.atlas_height; ++row)
            for (int col = 0; col < f.cell && cx + col < f.atlas_width; ++col) {
                const uint32_t p = pixels[static_cast<size_t>((cy + row) * f.atlas_width + cx + col)];
                const int red = (p >> 16) & 0xFF, blue = p & 0xFF;
                // A pixel counts as ink when red or blue exceeds 100, the same threshold that sets
                // the mask alpha below.
                if (red <= 100 && blue <= 100) continue;
                if (first < 0 || row < first) first = row;
                last = std::max(last, row);
            }
    }
    if (first < 0) {
        // Without ink, the font metrics supply the rows instead.
        f.ink_top = internal_leading;
        f.ink_bottom = f.ascent;
    } else {
        f.ink_top = first;
        f.ink_bottom = last + 1;
    }
}

// One line of glyphs as a batch of quads; `shift` moves the whole line (the shadow pass).
void draw_glyph(const Font& f, uint8_t c, int x, int y) {
    // The quad is one advance wide rather than one cell wide. t is measured from 1 because the
    // atlas rows are uploaded bottom-up, so cell row 0 lies at the top of the texture. Screen y
    // grows downward: the glyph top maps to y.
    const int index = c - kFirstCode;
    const int col = index % kColumns, row = index / kColumns;
    const int adv = f.advance[c];
    const float w = static_cast<float>(f.atlas_width), h = static_cast<float>(f.atlas_height);
    const float s0 = static_cast<float>(col * f.cell) / w, s1 = static_cast<float>(col * f.cell + adv) / w;
    const float t_top = 1 - static_cast<float>(row * f.cell) / h;
    const float t_bottom = 1 - static_cast<float>(row * f.cell + f.line_height) / h;
    glTexCoord2f(s0, t_top);
    glVertex2i(x, y);
    glTexCoord2f(s0, t_bottom);
    glVertex2i(x, y + f.line_height);
    glTexCoord2f(s1, t_bottom);
    glVertex2i(x + adv, y + f.line_height);
    glTexCoord2f(s1, t_top);
    glVertex2i(x + adv, y);
}

// Opens a GL_QUADS batch, which the caller must close with glEnd.
void begin_glyphs(const Font& f, uint32_t colour) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, f.texture);
    bind_texture_fix();
    set_colour(colour);
    glBegin(GL_QUADS);
}

// Black carrying only the colour's alpha: an opaque colour gets an opaque shadow.
uint32_t shadow_of(uint32_t colour) {
    return colour & 0xFF000000u;
}

} // namespace

// The pixel buffer is read for ink rows while still top-down and is flipped only afterwards. The
// font handle is destroyed once all glyphs have been drawn and measured.
FontAtlas build_font_atlas(const std::string& face, int height, bool bold, bool italic) {
    FontAtlas atlas;
    Font& f = atlas.font;
    const plat::FontHandle handle = plat::font_create(face, height, bold, italic);
    const plat::FontMetrics metrics = plat::font_metrics(handle);
    int widest = 0;
    for (int c = kFirstCode; c < 256; ++c) {
        const int width = plat::font_char_advance(handle, static_cast<uint8_t>(c));
        f.advance[static_cast<size_t>(c)] = static_cast<uint8_t>(std::min(width, kMaxAdvance));
        widest = std::max(widest, width);
    }
    f.line_height = metrics.height;
    f.ascent = metrics.ascent;
    // The square cell holds the tallest line or the widest glyph, plus one spare pixel between
    // neighbouring cells.
    f.cell = std::max(f.line_height, widest) + 1;
    f.atlas_width = power_of_two_at_least(kColumns * f.cell);
    f.atlas_height = power_of_two_at_least(kRows * f.cell);

    // The buffer starts at zero, black, and glyphs are drawn in white, so ink shows up as bright
    // red and blue.
    std::vector<uint32_t> pixels(static_cast<size_t>(f.atlas_width) * static_cast<size_t>(f.atlas_height), 0);
    const plat::PixelBuffer target{pixels.data(), f.atlas_width, f.atlas_height};
    for (int c = kFirstCode; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        // c % kColumns equals (c - kFirstCode) % kColumns because 32 is a multiple of 16.
        plat::font_draw_text(handle, std::string_view(&ch, 1), f.cell * (c % kColumns),
                             f.cell * ((c - kFirstCode) / kColumns), 0xFFFFFF, target);
    }
    find_ink_rows(f, pixels, metrics.internal_leading);
    plat::font_destroy(handle);

    atlas.rgba.resize(pixels.size() * 4);
    for (int y = 0; y < f.atlas_height; ++y) {
        // Atlas row y takes source row atlas_height - 1 - y.
        const uint32_t* src = pixels.data() + static_cast<size_t>(f.atlas_height - 1 - y) * f.atlas_width;
        uint8_t* dst = atlas.rgba.data() + static_cast<size_t>(y) * f.atlas_width * 4;
        for (int x = 0; x < f.atlas_width; ++x) {
            const uint32_t p = src[x];
            // Every texel is white and only alpha marks the ink, so the drawn colour comes
            // entirely from set_colour.
            const int ink = std::max((p >> 16) & 0xFF, p & 0xFF);
            dst[x * 4] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = ink > 100 ? 255 : 0;
        }
    }
    return atlas;
}

void make_font(Font& font, const std::string& face, int height, bool bold, bool italic) {
    const FontAtlas atlas = build_font_atlas(face, height, bold, italic);
    font = atlas.font;
    GLuint name = 0;
    glGenTextures(1, &name);
    font.texture = name;
    glBindTexture(GL_TEXTURE_2D, name);
    bind_texture_fix();
    // Nearest filtering keeps the one-bit edges hard. A non-mipmap minification filter also lets
    // this single-level texture be complete under OpenGL's rules.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Rows of RGBA bytes are packed without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, font.atlas_width, font.atlas_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlas.rgba.data());
}

void make_fonts(GameState& game) {
    FontState& fonts = game.fonts;
    make_font(fonts.small, "Tahoma", 13, false, false);
    make_font(fonts.bold, "Tahoma", 13, true, false);
    make_font(fonts.large, "Tahoma", 30, true, false);
    make_font(fonts.mono, "Courier New", 16, true, false);
}

// Control codes, including newline, add nothing, so "ab\ncd" measures as one 40-pixel run when
// each glyph is 10 wide.
int text_width(const Font& font, std::string_view text) {
    int width = 0;
    for (char c : text)
        if (static_cast<uint8_t>(c) >= kFirstCode) width += font.advance[static_cast<uint8_t>(c)];
    return width;
}

// Ink rows 3 to 13 in a 24-pixel box at y 100 give 100 + (24 - 10 + 1) / 2 - 3 = 104. Without ink
// rows the line box is centred instead: 100 + (24 - 16) / 2 = 104.
int text_center_y(const Font& font, int y, int box_height) {
    if (font.ink_bottom > font.ink_top)
        return y + (box_height - (font.ink_bottom - font.ink_top) + 1) / 2 - font.ink_top;
    return y + (box_height - font.line_height) / 2;
}

int wrapped_line_count(const Font& font, int width, std::string_view text) {
    // The callback does nothing and -1 lifts the character budget, so only the line count is used.
    return wrap_text(font.advance, width, text, -1, [](uint8_t, int, int) {});
}

void draw_text(const Font& font, int x, int y, std::string_view text, uint32_t colour) {
    begin_glyphs(font, colour);
    // Codes below 32, newline included, are skipped. The text stays on one line.
    for (char ch : text) {
        const auto c = static_cast<uint8_t>(ch);
        if (c < kFirstCode) continue;
        draw_glyph(font, c, x, y);
        x += font.advance[c];
    }
    glEnd();
}

void draw_text_vcentered(const Font& font, int x, int y, int box_height, std::string_view text,
                         uint32_t colour) {
    draw_text(font, x, text_center_y(font, y, box_height), text, colour);
}

void draw_text_shadow(const Font& font, int x, int y, std::string_view text, uint32_t colour) {
    // The shadow goes first so the text covers it, and it keeps the colour's alpha.
    draw_text(font, x + 1, y + 1, text, shadow_of(colour));
    draw_text(font, x, y, text, colour);
}

int draw_text_wrapped(const Font& font, int x, int y, int width, int line_height, std::string_view text,
                      int max_chars, uint32_t colour) {
    begin_glyphs(font, colour);
    // Control codes are still laid out by wrap_text and count toward max_chars, but they are not
    // drawn. Each line is offset by line * line_height from y.
    const int lines = wrap_text(font.advance, width, text, max_chars, [&](uint8_t c, int pen, int line) {
        if (c >= kFirstCode) draw_glyph(font, c, x + pen, y + line * line_height);
    });
    glEnd();
    return lines;
}

void draw_text_centered(const GameState& game, const Font& font, int y, int line_height, int width,
                        std::string_view text, uint32_t colour) {
    const int client = game.app.width;
    // The width is clamped to 20 pixels less than the client. With a client of 800, any width from
    // 781 upward becomes 780.
    if (width >= client - 19) width = client - 20;
    const int single = text_width(font, text);
    // A single line that fits is centred on the client width. Otherwise a box of `width` pixels is
    // centred and the text is wrapped inside it.
    if (single <= width) {
        draw_text_shadow(font, (client - single) / 2, y, text, colour);
        return;
    }
    const int x = (client - width) / 2;
    draw_text_wrapped(font, x + 1, y + 1, width, line_height, text, -1, shadow_of(colour));
    draw_text_wrapped(font, x, y, width, line_height, text, -1, colour);
}

void draw_text_3d(const Font& font, std::string_view text, float x, float y, float z, float dx, float dz,
                  float height, uint32_t colour) {
    if (font.line_height <= 0) return;
    // scale turns atlas pixels into world units, so a line_height of 16 drawn at height 0.5 uses a
    // scale of 1/32.
    const float scale = height / static_cast<float>(font.line_height);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset pulls the glyph quads toward the viewer, so text lying on a surface wins
    // the depth test against it.
    glPolygonOffset(-2, -8);
    // The alpha is forced to 255 whatever the colour passed in.
    begin_glyphs(font, (colour & 0xFFFFFF) | 0xFF000000u);
    const float w = static_cast<float>(font.atlas_width), h = static_cast<float>(font.atlas_height);
    float pen = 0;
    for (char ch : text) {
        const auto c = static_cast<uint8_t>(ch);
        if (c < kFirstCode) continue;
        const int index = c - kFirstCode, col = index % kColumns, row = index / kColumns;
        const float adv = static_cast<float>(font.advance[c]);
        const float s0 = static_cast<float>(col * font.cell) / w,
                    s1 = (static_cast<float>(col * font.cell) + adv) / w;
        const float t_top = 1 - static_cast<float>(row * font.cell) / h;
        const float t_bottom = 1 - static_cast<float>(row * font.cell + font.line_height) / h;
        // pen runs in world units along (dx, dz). That vector is not normalised here, so its
        // length scales the spacing between glyphs.
        const float a = pen, b = pen + adv * scale;
        // The line box hangs from the top: its bottom edge (descent) lies below the baseline.
        const float top = y + static_cast<float>(font.ascent) * scale;
        const float bottom = top - height;
        glTexCoord2f(s0, t_bottom);
        glVertex3f(x + dx * a, bottom, z + dz * a);
        glTexCoord2f(s1, t_bottom);
        glVertex3f(x + dx * b, bottom, z + dz * b);
        glTexCoord2f(s1, t_top);
        glVertex3f(x + dx * b, top, z + dz * b);
        glTexCoord2f(s0, t_top);
        glVertex3f(x + dx * a, top, z + dz * a);
        pen = b;
    }
    glEnd();
    glDisable(GL_POLYGON_OFFSET_FILL);
}
