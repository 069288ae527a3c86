// The [Text] interface of platform.h on FreeType: faces from face_catalog, metrics from
// gdi_metrics, glyphs hinted for monochrome output and cached per font.
#include "platform/platform.h"

#include "common/cp1251.h"
#include "platform/text/face_catalog.h"
#include "platform/text/gdi_metrics.h"
#include "platform/text/glyph_bitmap.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

namespace plat {
namespace {

constexpr int kMaxHeight = 256;
// Every outline goes through FreeType's auto-hinter in its monochrome mode. The free faces' own
// instructions are made for greyscale output and give uneven one-bit stems, and Wine's Tahoma has
// none. The auto-hinter's spacing changes are not the font's, though: outline glyphs advance by
// the design advance rounded to whole pixels, which is what the metric-compatible faces were made
// to match; an embedded bitmap advances as its strike says.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_MONO | FT_LOAD_FORCE_AUTOHINT;
// The simulated italic's slant: x grows by a fifth of the height above the baseline (16.16).
constexpr FT_Matrix kSlant = {0x10000, 0x3333, 0, 0x10000};

struct Font {
    FT_Face face = nullptr; // shared; owned by the engine's face cache
    FT_Size size = nullptr;
    FT_Int32 load_flags = 0;
    bool simulate_bold = false, simulate_italic = false;
    int thicken = 0; // pixels added to every glyph's ink, advances unchanged
    FontMetrics metrics;
    FontSource source;
    std::array<std::unique_ptr<GlyphBitmap>, 256> glyphs;
};

class Engine {
  public:
    Engine() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~Engine() {
        fonts_.clear();
        for (auto& [key, face] : faces_) FT_Done_Face(face); // also frees the faces' sizes
        if (library_) FT_Done_FreeType(library_);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    FT_Face face(const std::string& file, int index) {
        const auto key = std::make_pair(file, index);
        if (auto it = faces_.find(key); it != faces_.end()) return it->second;
        FT_Face face = nullptr;
        if (!library_ || FT_New_Face(library_, file.c_str(), index, &face) != 0) return nullptr;
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 || !FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            return nullptr;
        }
        faces_.emplace(key, face);
        return face;
    }

    FontHandle add(std::unique_ptr<Font> font) {
        const FontHandle handle = next_handle_++;
        fonts_.emplace(handle, std::move(font));
        return handle;
    }
    Font* find(FontHandle handle) {
        auto it = fonts_.find(handle);
        return it == fonts_.end() ? nullptr : it->second.get();
    }
    void remove(FontHandle handle) {
        auto it = fonts_.find(handle);
        if (it == fonts_.end()) return;
        FT_Done_Size(it->second->size);
        fonts_.erase(it);
    }

  private:
    FT_Library library_ = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> faces_;
    std::unordered_map<FontHandle, std::unique_ptr<Font>> fonts_;
    FontHandle next_handle_ = kNoFont + 1;
};

Engine& engine() {
    static Engine instance;
    return instance;
}

std::vector<uint8_t> sfnt_table(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0) return {};
    std::vector<uint8_t> bytes(length);
    if (FT_Load_Sfnt_Table(face, tag, 0, bytes.data(), &length) != 0) return {};
    return bytes;
}

text::DesignMetrics design_metrics(FT_Face face) {
    text::DesignMetrics d;
    d.units_per_em = face->units_per_EM;
    d.hhea_ascender = face->ascender;
    d.hhea_descender = face->descender;
    d.hhea_line_gap = face->height - (face->ascender - face->descender);
    d.bbox_width = face->bbox.xMax - face->bbox.xMin;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        d.win_ascent = os2->usWinAscent;
        d.win_descent = os2->usWinDescent;
        d.average_width = os2->xAvgCharWidth;
    } else {
        d.win_ascent = face->ascender;
        d.win_descent = -face->descender;
        d.average_width = d.bbox_width / 2;
    }
    return d;
}

// The thickening that makes a too-light bold face look bold: about the stem difference between
// a regular and a bold sans at that size.
int bold_thickening(int em) {
    return std::max(1, (em + 7) / 15);
}

// The character the system is asked for; 0x98 has none and is drawn as a space.
char32_t glyph_character(uint8_t ch) {
    return ch == 0x98 ? U' ' : cp1251::to_unicode(ch);
}

// One-bit or grey bitmaps alike become 0/255 coverage.
void copy_ink(FT_Library library, const FT_Bitmap& bitmap, GlyphBitmap& out) {
    FT_Bitmap bytes;
    FT_Bitmap_Init(&bytes);
    if (FT_Bitmap_Convert(library, &bitmap, &bytes, 1) == 0 && bytes.num_grays >= 2) {
        out.width = static_cast<int>(bytes.width);
        out.height = static_cast<int>(bytes.rows);
        out.coverage.resize(static_cast<size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y) {
            const uint8_t* row = bytes.buffer + static_cast<ptrdiff_t>(y) * bytes.pitch;
            for (int x = 0; x < out.width; ++x)
                out.coverage[static_cast<size_t>(y) * out.width + x] =
                    row[x] * 2 >= bytes.num_grays ? 255 : 0;
        }
    }
    FT_Bitmap_Done(library, &bytes);
}

GlyphBitmap render_glyph(const Font& font, uint8_t ch) {
    GlyphBitmap glyph;
    FT_Face face = font.face;
    FT_Activate_Size(font.size);
    const FT_UInt index = FT_Get_Char_Index(face, glyph_character(ch));
    if (FT_Load_Glyph(face, index, font.load_flags) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    const bool outline = slot->format == FT_GLYPH_FORMAT_OUTLINE;
    const FT_Fixed advance = outline ? slot->linearHoriAdvance >> 10 : slot->advance.x; // 16.16 -> 26.6
    glyph.advance = static_cast<int>((advance + 32) >> 6);
    if (outline) {
        if (font.simulate_italic) FT_Outline_Transform(&slot->outline, &kSlant);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return glyph;
    }
    if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
        copy_ink(slot->library, slot->bitmap, glyph);
        glyph.offset_x = slot->bitmap_left;
        glyph.offset_y = -slot->bitmap_top;
    }
    text::thicken(glyph, font.thicken);
    if (font.simulate_bold) text::embolden(glyph);
    return glyph;
}

const GlyphBitmap& cached_glyph(Font& font, uint8_t ch) {
    auto& slot = font.glyphs[ch];
    if (!slot) slot = std::make_unique<GlyphBitmap>(render_glyph(font, ch));
    return *slot;
}

} // namespace

FontHandle font_create(const std::string& face_name, int height_px, bool bold, bool italic) {
    if (height_px < 1 || height_px > kMaxHeight) return kNoFont;
    text::FaceChoice choice;
    if (!text::choose_face(face_name, height_px, bold, italic, choice)) return kNoFont;
    FT_Face face = engine().face(choice.file, choice.index);
    if (!face) return kNoFont;
    auto font = std::make_unique<Font>();
    font->face = face;
    if (FT_New_Size(face, &font->size) != 0) return kNoFont;
    FT_Activate_Size(font->size);
    if (FT_Set_Pixel_Sizes(face, 0, height_px) != 0) {
        FT_Done_Size(font->size);
        return kNoFont;
    }
    font->simulate_bold = choice.simulate_bold;
    font->simulate_italic = choice.simulate_italic;
    font->thicken = choice.thicken_bold ? bold_thickening(height_px) : 0;
    // Embedded bitmaps are used as the system uses them, except where the glyphs are changed in
    // outline (slanted) or the face's bitmaps share its outlines' lightness.
    font->load_flags = kLoadFlags;
    if (font->simulate_italic || font->thicken) font->load_flags |= FT_LOAD_NO_BITMAP;
    font->metrics =
        text::gdi_metrics(design_metrics(face), sfnt_table(face, TTAG_VDMX), height_px, choice.simulate_bold);
    font->source = {choice.family, choice.file, choice.simulate_bold, choice.simulate_italic};
    return engine().add(std::move(font));
}

void font_destroy(FontHandle font) {
    engine().remove(font);
}

FontMetrics font_metrics(FontHandle handle) {
    const Font* font = engine().find(handle);
    return font ? font->metrics : FontMetrics{};
}

FontSource font_source(FontHandle handle) {
    const Font* font = engine().find(handle);
    return font ? font->source : FontSource{};
}

const GlyphBitmap* font_glyph(FontHandle handle, uint8_t ch) {
    Font* font = engine().find(handle);
    return font ? &cached_glyph(*font, ch) : nullptr;
}

int font_char_advance(FontHandle handle, uint8_t ch) {
    const GlyphBitmap* glyph = font_glyph(handle, ch);
    return glyph ? glyph->advance : 0;
}

int font_text_width(FontHandle handle, std::string_view text) {
    Font* font = engine().find(handle);
    if (!font) return 0;
    int width = 0;
    for (char c : text) width += cached_glyph(*font, static_cast<uint8_t>(c)).advance;
    return width;
}

int font_draw_text(FontHandle handle, std::string_view text, int x, int y, uint32_t colour,
                   const PixelBuffer& target) {
    Font* font = engine().find(handle);
    if (!font) return x;
    const int baseline = y + font->metrics.ascent;
    for (char c : text) {
        const GlyphBitmap& glyph = cached_glyph(*font, static_cast<uint8_t>(c));
        text::blit_glyph(glyph, x, baseline, colour, target);
        x += glyph.advance;
    }
    return x;
}

} // namespace plat
