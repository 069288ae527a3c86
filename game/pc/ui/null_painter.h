// A painter that draws nothing and only measures text, for running the toolkit's callers where
// nothing is shown (benchmarks, fuzzing), and the base of painters that draw only a little. Its fonts are
// tables made at construction.
#pragma once

#include "game/pc/ui/pc_ui.h"

class PcNullPainter : public PcPainter {
  public:
    // Measures like a proportional font: 4-8 px a printable character, control characters take no
    // room, 16-px lines (36 px in the logo font).
    PcNullPainter()
        : PcNullPainter([](int c) { return c < 32 ? 0 : 4 + c % 5; },
                        [](PcFont font) { return font == PcFont::Logo ? 36 : 16; }) {}
    // `advance(c)` is the width of byte c in every font, `line_height(font)` each font's line.
    template <class Advance, class LineHeight>
    PcNullPainter(Advance advance, LineHeight line_height) {
        for (int c = 0; c < 256; ++c) advance_[c] = static_cast<uint8_t>(advance(c));
        for (int f = 0; f < kPcFontCount; ++f) line_heights_[f] = line_height(static_cast<PcFont>(f));
    }

    void fill(int, int, int, int, uint32_t) override {}
    void gradient(int, int, int, int, uint32_t, uint32_t) override {}
    void triangle(float, float, float, float, float, float, uint32_t) override {}
    void disc(float, float, float, uint32_t) override {}
    void line(float, float, float, float, float, uint32_t) override {}
    void text(PcFont, int, int, std::string_view, uint32_t) override {}
    void text_up(PcFont, int, int, std::string_view, uint32_t) override {}
    const std::array<uint8_t, 256>& advance(PcFont) const override { return advance_; }
    int line_height(PcFont font) const override { return line_heights_[static_cast<size_t>(font)]; }
    int descent(PcFont) const override { return 3; }
    int center_y(PcFont font, int y, int box_height) const override {
        return y + (box_height - line_height(font)) / 2;
    }
    void icon(int, int, int, bool, bool) override {}
    void checker(int, int, int, int) override {}
    void image(const PcImage&, int, int, int, int) override {}
    void clip(int, int, int, int) override {}
    void unclip() override {}

  private:
    std::array<uint8_t, 256> advance_;
    std::array<int, kPcFontCount> line_heights_;
};
