// The toolkit's painter over OpenGL 1.1 and the game's fonts: in the computer's screen target or,
// for the game's own 2D screens that use the toolkit, in the window.
#pragma once

#include "game/pc/ui/pc_ui.h"

#include <array>
#include <memory>
#include <vector>

struct FontState;
struct Font;

class PcGlPainter final : public PcPainter {
  public:
    explicit PcGlPainter(const FontState& fonts);
    ~PcGlPainter() override;
    PcGlPainter(const PcGlPainter&) = delete;
    PcGlPainter& operator=(const PcGlPainter&) = delete;

    // Virtual pixels to target pixels for clipping: the scale and the target's height in pixels.
    void set_space(float scale, int target_height);

    void fill(int x, int y, int w, int h, uint32_t colour) override;
    void gradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom) override;
    void triangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t colour) override;
    void disc(float cx, float cy, float radius, uint32_t colour) override;
    void line(float x0, float y0, float x1, float y1, float width, uint32_t colour) override;
    void text(PcFont font, int x, int y, std::string_view text, uint32_t colour) override;
    void text_up(PcFont font, int x, int y, std::string_view text, uint32_t colour) override;
    const std::array<uint8_t, 256>& advance(PcFont font) const override;
    int line_height(PcFont font) const override;
    int descent(PcFont font) const override;
    int center_y(PcFont font, int y, int box_height) const override;
    void icon(int icon, int x, int y, bool large, bool selected) override;
    void checker(int x, int y, int w, int h) override;
    void image(const PcImage& image, int x, int y, int w, int h) override;
    void clip(int x, int y, int w, int h) override;
    void unclip() override;

  private:
    const Font& font(PcFont f) const;
    const Font& made_font(PcFont f) const;
    void set_advance(PcFont f, const Font& made) const;
    unsigned icon_texture(int icon, bool large, bool selected);
    // Pictures' textures, by picture id; at most kImageTextures, the least recently drawn go first.
    struct ImageTexture {
        uint32_t id, revision;
        unsigned name;
        float s, t; // the picture's extent in the texture
        uint64_t used;
    };
    static constexpr size_t kImageTextures = 32;
    const ImageTexture& image_texture(const PcImage& image);
    static void refresh_texture(ImageTexture& made, const PcImage& image);

    const FontState& fonts_;
    // Notepad's and the web page's fonts, made when first asked for.
    mutable std::array<std::unique_ptr<Font>, kPcFontCount - static_cast<int>(PcFont::NotepadFirst)>
        made_fonts_;
    // Control codes draw nothing and take no room.
    mutable std::array<std::array<uint8_t, 256>, kPcFontCount> advance_{};
    std::array<unsigned, kPcIconCount * 3> icons_{}; // large, large selected, small
    unsigned checker_ = 0;
    std::vector<ImageTexture> images_;
    uint64_t image_clock_ = 0;
    float scale_ = 1;
    int target_height_ = kPcScreenH;
};
