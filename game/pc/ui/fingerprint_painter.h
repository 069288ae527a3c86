// A painter that draws nothing and keeps a fingerprint of everything it was asked to draw: two
// frames with the same fingerprint look the same, so a picture need not be drawn again.
#pragma once

#include "game/pc/ui/pc_ui.h"

// Each drawing call mixes a one-letter tag and then its arguments in call order, so the same calls
// in another order give another fingerprint. Measuring calls go to fonts_ and mix nothing.
class FingerprintPainter final : public PcPainter {
  public:
    // Measures text like `fonts` (the painter that really draws).
    explicit FingerprintPainter(const PcPainter& fonts) : fonts_(fonts) {}
    // Nothing in the class resets the hash, so comparing frames takes one painter per frame.
    uint32_t fingerprint() const { return hash_; }

    void fill(int x, int y, int w, int h, uint32_t colour) override { mix('f', x, y, w, h, colour); }
    void gradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom) override {
        mix('g', x, y, w, h, top, bottom);
    }
    void triangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t colour) override {
        mix('t', x0, y0, x1, y1, x2, y2, colour);
    }
    void disc(float cx, float cy, float radius, uint32_t colour) override {
        mix('d', cx, cy, radius, colour);
    }
    void line(float x0, float y0, float x1, float y1, float width, uint32_t colour) override {
        mix('l', x0, y0, x1, y1, width, colour);
    }
    void text(PcFont font, int x, int y, std::string_view text, uint32_t colour) override {
        // The characters are mixed separately because a string_view's own bytes are a pointer and
        // a size, not its text.
        mix('x', font, x, y, colour);
        mix_text(text);
    }
    void text_up(PcFont font, int x, int y, std::string_view text, uint32_t colour) override {
        mix('u', font, x, y, colour);
        mix_text(text);
    }
    // Measuring like the real painter makes text laid out while fingerprinting break and align as
    // it does when really drawn.
    const std::array<uint8_t, 256>& advance(PcFont font) const override { return fonts_.advance(font); }
    int line_height(PcFont font) const override { return fonts_.line_height(font); }
    int center_y(PcFont font, int y, int box_height) const override {
        return fonts_.center_y(font, y, box_height);
    }
    void icon(int icon, int x, int y, bool large, bool selected) override {
        mix('i', icon, x, y, large, selected);
    }
    void checker(int x, int y, int w, int h) override { mix('c', x, y, w, h); }
    void clip(int x, int y, int w, int h) override { mix('k', x, y, w, h); }
    void unclip() override { mix('n'); }

  private:
    // Mixes each value's raw bytes from left to right; floats go in by bit pattern, so 0.0 and
    // -0.0 give different fingerprints.
    template <typename... Values>
    void mix(Values... values) {
        (mix_bytes(&values, sizeof values), ...);
    }
    void mix_bytes(const void* data, size_t size);
    void mix_text(std::string_view text);

    // Held by reference, so the measuring painter must outlive this one.
    const PcPainter& fonts_;
    // The standard 32-bit FNV offset basis, the hash of an empty sequence.
    uint32_t hash_ = 0x811C9DC5u;
};
