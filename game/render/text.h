// Text: CP1251 glyph atlases made once from the system's fonts, measured by their advance tables
// and drawn as one-bit masks tinted by the drawing colour.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct GameState;

struct Font {
    unsigned texture = 0; // GL name of the atlas
    int cell = 0;         // square cell of each glyph in the atlas
    int atlas_width = 0, atlas_height = 0;
    int line_height = 0; // every glyph quad is this tall
    int ascent = 0;
    int ink_top = 0, ink_bottom = 0; // rows of the line box that hold the capitals' ink
    std::array<uint8_t, 256> advance{};
};

struct FontState {
    Font small, bold, large, mono;
};

// The atlas as built on the processor: `rgba` rows bottom-up (the atlas's top at t = 1), white with
// alpha 255 under ink and 0 elsewhere.
struct FontAtlas {
    Font font;
    std::vector<uint8_t> rgba;
};
FontAtlas build_font_atlas(const std::string& face, int height, bool bold, bool italic);

void make_font(Font& font, const std::string& face, int height, bool bold, bool italic);
// The four standard fonts.
void make_fonts(GameState& game);

int text_width(const Font& font, std::string_view text);
// The y at which one line's ink is centred in a box of the given height at y.
int text_center_y(const Font& font, int y, int box_height);

// Word wrap: calls `place(character, x offset, line index)` for every drawable character of the
// text laid out in `width` pixels; stops after `max_chars` characters (all when -1). Returns the
// number of lines.
template <typename Place>
int wrap_text(const std::array<uint8_t, 256>& advance, int width, std::string_view text, int max_chars,
              Place place);
int wrapped_line_count(const Font& font, int width, std::string_view text);

void draw_text(const Font& font, int x, int y, std::string_view text, uint32_t colour);
void draw_text_vcentered(const Font& font, int x, int y, int box_height, std::string_view text,
                         uint32_t colour);
void draw_text_shadow(const Font& font, int x, int y, std::string_view text, uint32_t colour);
int draw_text_wrapped(const Font& font, int x, int y, int width, int line_height, std::string_view text,
                      int max_chars, uint32_t colour);
void draw_text_centered(const GameState& game, const Font& font, int y, int line_height, int width,
                        std::string_view text, uint32_t colour);
// Upright text in the world along the horizontal direction (dx, dz), glyphs `height` units tall.
void draw_text_3d(const Font& font, std::string_view text, float x, float y, float z, float dx, float dz,
                  float height, uint32_t colour);

template <typename Place>
int wrap_text(const std::array<uint8_t, 256>& advance, int width, std::string_view text, int max_chars,
              Place place) {
    const auto adv = [&](char c) { return static_cast<int>(advance[static_cast<uint8_t>(c)]); };
    int line = 0, pen = 0, used = 0;
    bool line_start = true;
    const auto new_line = [&] {
        ++line;
        pen = 0;
        line_start = true;
    };
    const auto budget_left = [&] { return max_chars < 0 || used < max_chars; };
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        int word_width = 0;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n') word_width += adv(text[end++]);
        if (!line_start && pen + word_width > width) new_line();
        for (; i < end; ++i) {
            if (!budget_left()) return line + 1;
            const int a = adv(text[i]);
            if (!line_start && width < word_width && width < pen + a) new_line();
            place(static_cast<uint8_t>(text[i]), pen, line);
            pen += a;
            line_start = false;
            ++used;
        }
        if (i >= text.size()) break;
        if (!budget_left()) return line + 1;
        if (text[i] == '\n') {
            new_line();
        } else {
            pen += adv(' ');
            line_start = false;
        }
        ++used;
        ++i;
    }
    return line + 1;
}
