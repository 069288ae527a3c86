// For the toolkit's tests: a painter that records what is drawn, with fixed-advance fonts (6 pixels
// a character, 7 in bold, 13-pixel lines with a descent of 3), and a host with a clipboard in memory.
#pragma once

#include "game/pc/ui/pc_ui.h"

#include <string>
#include <utility>
#include <vector>

// Holds one recorded text call. The defaulted == lets tests compare whole records.
struct DrawnText {
    PcFont font;
    int x, y;
    std::string text;
    uint32_t colour;
    bool operator==(const DrawnText&) const = default;
};
struct DrawnRect {
    int x, y, w, h;
    uint32_t colour;
    bool operator==(const DrawnRect&) const = default;
};

// Turns draw calls into records. fill, gradient and checker become rects. triangle, disc and line
// are only counted. icon and image calls are logged with their positions.
class RecordingPainter final : public PcPainter {
  public:
    // Every byte advances 6 pixels in the normal font and 7 in the bold one.
    RecordingPainter() {
        normal_.fill(6);
        bold_.fill(7);
    }
    void fill(int x, int y, int w, int h, uint32_t colour) override { rects.push_back({x, y, w, h, colour}); }
    void gradient(int x, int y, int w, int h, uint32_t top, uint32_t) override {
        // A gradient is logged as a plain rect in its top colour only.
        rects.push_back({x, y, w, h, top});
    }
    void triangle(float, float, float, float, float, float, uint32_t) override { ++triangles; }
    void disc(float, float, float, uint32_t) override { ++discs; }
    void line(float, float, float, float, float, uint32_t) override { ++lines; }
    void text(PcFont font, int x, int y, std::string_view s, uint32_t colour) override {
        texts.push_back({font, x, y, std::string(s), colour});
    }
    void text_up(PcFont font, int x, int y, std::string_view s, uint32_t colour) override {
        texts.push_back({font, x, y, std::string(s), colour});
    }
    const std::array<uint8_t, 256>& advance(PcFont font) const override {
        // Logo text is measured with the bold advances.
        return font == PcFont::Bold || font == PcFont::Logo ? bold_ : normal_;
    }
    int line_height(PcFont) const override { return 13; }
    int descent(PcFont) const override { return 3; }
    // Centres a 13-pixel line in the box. Integer division drops the odd pixel, so a 22-high box
    // puts the text 4 below y.
    int center_y(PcFont, int y, int box_height) const override { return y + (box_height - 13) / 2; }
    void icon(int icon, int x, int y, bool large, bool selected) override {
        icons.push_back({icon, x, y, large, selected});
    }
    // The checker is logged with a fixed colour of its own rather than any colour a caller passes.
    void checker(int x, int y, int w, int h) override { rects.push_back({x, y, w, h, 0xC0C0C1}); }
    void image(const PcImage& image, int x, int y, int w, int h) override {
        images.push_back({image.id, x, y, w, h});
    }
    // Clipping is ignored, so draws outside a clip are still recorded.
    void clip(int, int, int, int) override {}
    void unclip() override {}

    // The texts drawn, in order, and whether one was.
    bool drew(std::string_view s) const {
        // Compares whole strings only, with no substring match.
        for (const auto& t : texts)
            if (t.text == s) return true;
        return false;
    }
    // Empties every record and counter. UiFixture::frame calls this, so a test sees only the
    // latest frame's drawing.
    void clear() {
        rects.clear();
        texts.clear();
        icons.clear();
        images.clear();
        triangles = discs = lines = 0;
    }

    struct DrawnIcon {
        int icon, x, y;
        bool large, selected;
        bool operator==(const DrawnIcon&) const = default;
    };
    std::vector<DrawnRect> rects;
    std::vector<DrawnText> texts;
    std::vector<DrawnIcon> icons;
    struct DrawnImage {
        uint32_t id;
        int x, y, w, h;
        bool operator==(const DrawnImage&) const = default;
    };
    std::vector<DrawnImage> images;
    int triangles = 0, discs = 0, lines = 0;

  private:
    std::array<uint8_t, 256> normal_{}, bold_{};
};

// Records each sound as a (sound, volume) pair. With clipboard_works false, both clipboard calls
// return false and leave the text untouched.
class FakeHost final : public PcHost {
  public:
    void play(int sound, float volume) override { sounds.emplace_back(sound, volume); }
    bool clipboard_set(const std::string& text) override {
        if (!clipboard_works) return false;
        clipboard = text;
        return true;
    }
    bool clipboard_get(std::string& text) override {
        if (!clipboard_works) return false;
        text = clipboard;
        return true;
    }
    std::vector<std::pair<int, float>> sounds;
    std::string clipboard;
    bool clipboard_works = true;
};

// A toolkit context wired to a recording painter and a fake host.
struct UiFixture {
    // The context points at the fixture's own painter and host.
    UiFixture() {
        ui.painter = &painter;
        ui.host = &host;
    }
    // A new frame with the pointer at (x, y) and nothing pressed.
    void frame(int x, int y, double time) {
        // Resets the whole input first, so clicks, held buttons, keys and typed text from earlier
        // frames are gone. Tests set left_click and the rest after this call and before the widget
        // call.
        ui.in = PcInput{};
        ui.in.x = x;
        ui.in.y = y;
        ui.in.time = time;
        painter.clear();
        pc_begin_frame(ui);
    }
    void type(std::string_view chars) {
        // Writes each byte at typed_count and advances the count.
        for (char c : chars) ui.in.typed[static_cast<size_t>(ui.in.typed_count++)] = c;
    }
    RecordingPainter painter;
    FakeHost host;
    PcUi ui;
};
