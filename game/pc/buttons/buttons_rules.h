// The button maker's rules: the design, building its picture (background, bevel, frame, caption,
// painted pixels), painting cells of the enlarged picture and the next free file name. Plain
// functions over plain data: the caption is measured and drawn through TextOutput, so that the
// rules run without the system's fonts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace buttons {

struct SizePreset {
    const char* label;
    int width, height;
    const char* prefix; // of the saved files' names
};
inline constexpr std::array<SizePreset, 4> kSizes{{
    {"88x31", 88, 31, "knopka"},
    {"120x30", 120, 30, "knopka"},
    {"200x40", 200, 40, "plashka"},
    {"468x60", 468, 60, "banner"},
}};
// In the order the font button cycles through them.
inline constexpr std::array<const char*, 6> kFaces{"Verdana",     "Arial",         "Times New Roman",
                                                   "Courier New", "Comic Sans MS", "Impact"};
inline constexpr std::array<uint32_t, 16> kSwatches{
    0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x800000, 0xFF0000, 0x808000, 0xFFFF00,
    0x008000, 0x00FF00, 0x008080, 0x00FFFF, 0x000080, 0x0000FF, 0x800080, 0xFF8000};
inline constexpr size_t kCaptionLimit = 30;
inline constexpr int kMinFontSize = 8, kMaxFontSize = 40;
inline constexpr int kLastNumber = 999; // knopka1.gif ... knopka999.gif
// Set in an overlay value that holds a painted colour, so that black can be painted.
inline constexpr uint32_t kPainted = 0x1000000;

enum class Fill : uint8_t { Plain, Vertical, Horizontal };
enum class Relief : uint8_t { None, Raised, Sunken };
enum class Tool : uint8_t { None, Pencil, Eraser };
// The colours the swatches can set.
enum Slot : int { SlotBackground1, SlotBackground2, SlotText, SlotFrame, SlotPencil, kSlots };

// Colours are 0x00RRGGBB.
struct Design {
    int size = 0; // index into kSizes
    std::array<uint32_t, kSlots> colours{0x3060D0, 0x102870, 0xFFFFFF, 0x000830, 0xFF0000};
    Fill fill = Fill::Vertical;
    Relief relief = Relief::Raised;
    bool frame = true;
    std::string caption = "Мой сайт"; // CP1251, at most kCaptionLimit bytes
    int face = 0;                     // index into kFaces
    int font_size = 12;
    bool bold = true, shadow = true;
    int used_size = 0; // the font size the last build drew the caption with
    // One value per pixel of the size it was made for: 0 nothing painted, else kPainted | colour.
    std::vector<uint32_t> overlay;
    int overlay_size = -1;
    Tool tool = Tool::None;
    int slot = SlotBackground1;
    bool dirty = true; // the picture must be built again

    const SizePreset& preset() const { return kSizes[static_cast<size_t>(size)]; }
};

// Each channel moved by `delta`, clamped to 0-255.
uint32_t shade(uint32_t colour, int delta);
// The colour from a to b at step t of n: per channel a + (b - a) * t / n, truncated toward zero;
// n = 0 counts as 1.
uint32_t gradient(uint32_t a, uint32_t b, int t, int n);

// A 32-bit top-down picture, 0x00RRGGBB.
struct Canvas {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

struct FontChoice {
    const char* face;
    int size; // pixels
    bool bold;
    bool operator==(const FontChoice&) const = default;
};
struct TextExtent {
    int width = 0, height = 0;
};
// The system's text output: a line of CP1251 text measured, or drawn with a transparent background
// with the top-left corner of its line box at (x, y).
class TextOutput {
  public:
    virtual ~TextOutput() = default;
    virtual TextExtent measure(const FontChoice& font, std::string_view text) = 0;
    virtual void draw(const FontChoice& font, std::string_view text, int x, int y, uint32_t colour,
                      Canvas& canvas) = 0;
};

// The largest size from the chosen one down at which the caption is narrower than the picture less
// 5 pixels and lower than it less 1; sizes below 9 are taken as they are.
int fit_font_size(const Design& design, TextOutput& text);
// The design's picture: the overlay made anew when the size changed since it was made, then the
// background, bevel, frame, caption (the used size remembered) and the painted pixels over them.
Canvas compose(Design& design, TextOutput& text);
// The picture in the encoders' layout: 0xFFBBGGRR, which is also RGBA bytes in memory.
std::vector<uint32_t> encoder_pixels(const Canvas& canvas);

// [Enlarged picture]
// Cells of the enlarged picture are zoom x zoom screen pixels.
int zoom(int width);
struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
// The enlarged picture's top-left corner on the screen.
Point preview_origin(const SizePreset& size);
// The picture's pixel under a screen point, if any.
std::optional<Point> cell_at(const SizePreset& size, int x, int y);
// The tool applied to a pixel of the picture; true (and the design dirty) when it changed.
bool paint(Design& design, Point cell);

// [Saving]
// The first of prefix1.gif ... prefix999.gif that is not taken; none when all are.
std::optional<std::string> next_free_name(std::string_view prefix,
                                          const std::function<bool(const std::string&)>& taken);

} // namespace buttons
