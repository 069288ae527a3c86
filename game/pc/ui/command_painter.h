// A painter that keeps a frame's drawing as a list of commands with a fingerprint of them: two
// frames with the same fingerprint look the same, so a picture is drawn (replayed into the painter
// that really draws) only when it changed.
#pragma once

#include "game/pc/ui/pc_ui.h"

#include <string>
#include <vector>

class PcCommandPainter final : public PcPainter {
  public:
    // Measures text like `fonts` (the painter that really draws).
    explicit PcCommandPainter(const PcPainter& fonts) : fonts_(fonts) {}

    // Forgets the last frame.
    void begin();
    uint32_t fingerprint() const { return hash_; }
    // Draws the frame's commands with another painter, in order.
    void replay(PcPainter& target) const;

    void fill(int x, int y, int w, int h, uint32_t colour) override;
    void gradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom) override;
    void triangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t colour) override;
    void disc(float cx, float cy, float radius, uint32_t colour) override;
    void line(float x0, float y0, float x1, float y1, float width, uint32_t colour) override;
    void text(PcFont font, int x, int y, std::string_view text, uint32_t colour) override;
    void text_up(PcFont font, int x, int y, std::string_view text, uint32_t colour) override;
    const std::array<uint8_t, 256>& advance(PcFont font) const override { return fonts_.advance(font); }
    int line_height(PcFont font) const override { return fonts_.line_height(font); }
    int descent(PcFont font) const override { return fonts_.descent(font); }
    int center_y(PcFont font, int y, int box_height) const override {
        return fonts_.center_y(font, y, box_height);
    }
    void icon(int icon, int x, int y, bool large, bool selected) override;
    void checker(int x, int y, int w, int h) override;
    void image(const PcImage& image, int x, int y, int w, int h) override;
    void clip(int x, int y, int w, int h) override;
    void unclip() override;

  private:
    enum class Op : uint8_t {
        Fill,
        Gradient,
        Triangle,
        Disc,
        Line,
        Text,
        TextUp,
        Icon,
        Checker,
        Image,
        Clip,
        Unclip
    };
    struct Command {
        Op op;
        uint8_t flags = 0; // the font, or the icon's size and selection
        uint32_t colour = 0, colour2 = 0;
        float v[6] = {};
        uint32_t text_start = 0, text_size = 0; // in `text_`
        const PcImage* image = nullptr;
    };
    void add(const Command& command, std::string_view text = {});

    const PcPainter& fonts_;
    std::vector<Command> commands_;
    std::string text_;
    uint32_t hash_ = 0;
};
