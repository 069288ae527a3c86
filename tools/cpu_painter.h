// The toolkit's painter into a block of memory, for tools that render the computer's pictures
// without a window: glyphs from the game's font atlases, pictures scaled nearest with their alpha
// test, shapes rasterised at pixel centres.
#pragma once

#include "game/pc/ui/pc_ui.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct FontAtlas;

class CpuPainter final : public PcPainter {
  public:
    CpuPainter(int width, int height);
    ~CpuPainter() override;
    CpuPainter(const CpuPainter&) = delete;
    CpuPainter& operator=(const CpuPainter&) = delete;

    // A new canvas of this size, white; the fonts stay.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // 0xRRGGBB, rows top-down.
    const std::vector<uint32_t>& pixels() const { return pixels_; }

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
    void plot(int x, int y, uint32_t colour);
    // The glyph's ink at (gx, gy) of its cell, from the atlas (rows bottom-up).
    bool ink(const FontAtlas& atlas, uint8_t c, int gx, int gy) const;
    const FontAtlas& atlas(PcFont font) const;

    int width_, height_;
    std::vector<uint32_t> pixels_;
    int clip_x0_, clip_y0_, clip_x1_, clip_y1_;
    mutable std::array<std::unique_ptr<FontAtlas>, kPcFontCount> atlases_;
    mutable std::array<std::array<uint8_t, 256>, kPcFontCount> advance_{};
};
