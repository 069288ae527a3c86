// What the site-builder disc holds: its pictures drawn pixel by pixel (menu buttons, backgrounds,
// dividers, badges), two page templates and a read-me, in the order they are written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitecd {

// The folder of the downloads the disc's files go into.
inline constexpr const char* kFolder = "Всё для сайтостроителя";

// A picture being drawn: 0x00RRGGBB, rows from the top. Pixels outside it are ignored.
struct Canvas {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    Canvas(int w, int h, uint32_t colour = 0);
    void set(int x, int y, uint32_t colour);
    uint32_t at(int x, int y) const;
    void fill(int x, int y, int w, int h, uint32_t colour);
    // A one-pixel frame: the top and left lines in one colour, the bottom and right lines (with the
    // two corners they share with the others) in the other.
    void ring(int x, int y, int w, int h, uint32_t top_left, uint32_t bottom_right);
};

// The colour from a to b at step t of n, per channel a + (b - a) * t / n, truncated toward zero.
uint32_t gradient(uint32_t a, uint32_t b, int t, int n);

// The disc's random numbers: x = x * 1103515245 + 12345 (mod 2^32) at every draw.
class Generator {
  public:
    explicit Generator(uint32_t seed) : x_(seed) {}
    uint32_t bits15() { return (draw() >> 16) & 0x7FFF; }
    uint32_t low6() { return (draw() >> 16) & 63; }
    uint32_t high16() { return draw() >> 16; }

  private:
    uint32_t draw() { return x_ = x_ * 1103515245u + 12345u; }
    uint32_t x_;
};

// A label's font: the face, its height in pixels; always bold and not antialiased.
struct LabelFont {
    const char* face;
    int height;
};

// Draws a label with the system's text output, centred on (cx, cy) by its measured extent.
class Lettering {
  public:
    virtual ~Lettering() = default;
    virtual void draw(Canvas& canvas, const LabelFont& font, std::string_view text, int cx, int cy,
                      uint32_t colour) = 0;
};

struct Picture {
    std::string name;
    int colours = 0; // for the GIF encoder
    Canvas canvas;
};

// All the disc's pictures, in the order they are written.
std::vector<Picture> pictures(Lettering& lettering);

struct TextFile {
    std::string name;
    std::string bytes; // CP1251, CR LF line ends
};

// The two page templates, then the read-me.
std::vector<TextFile> text_files();

// The canvas in the encoders' layout, 0x00BBGGRR.
std::vector<uint32_t> encoder_pixels(const Canvas& canvas);

// Whether an identifier is in a comma-separated list of owned goods.
bool owns(std::string_view goods, std::string_view id);

} // namespace sitecd
