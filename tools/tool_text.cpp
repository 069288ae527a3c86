// dialgrad-tool text FILE.bmp "text": the text in each standard font, drawn from the game's atlases.
#include "common/cp1251.h"
#include "game/app/screenshot.h"
#include "game/render/text.h"
#include "platform/platform.h"
#include "tools/tool.h"

#include <algorithm>
#include <cstdio>

namespace {

struct Standard {
    const char* face;
    int height;
    bool bold;
};
// Each entry is drawn as one line of the picture, in this order, top to bottom.
constexpr Standard kFonts[] = {
    {"Tahoma", 13, false}, {"Tahoma", 13, true}, {"Tahoma", 30, true}, {"Courier New", 16, true}};
constexpr int kMargin = 8;

// Copies one line's glyph masks from the atlas into BMP rows (bottom row first), white on navy.
void draw_line(const FontAtlas& atlas, const std::string& text, int top, int height,
               std::vector<uint8_t>& rows, int width) {
    const Font& f = atlas.font;
    const size_t stride = bmp_stride(width);
    int pen = kMargin;
    for (char ch : text) {
        const auto c = static_cast<uint8_t>(ch);
        if (c < 32) continue;
        // The atlas holds 16 glyphs per row, starting at code 32. For example, 'A' (65) is offset
        // 33, which gives column 1 and row 2.
        const int col = (c - 32) % 16, row = (c - 32) / 16;
        for (int y = 0; y < f.line_height; ++y)
            for (int x = 0; x < f.advance[c]; ++x) {
                // Atlas rows are stored bottom-up, so the row index is counted down from the top
                // of the atlas.
                const size_t atlas_row = static_cast<size_t>(f.atlas_height - 1 - (row * f.cell + y));
                // Any non-zero alpha is painted as full white; there is no blending.
                if (atlas.rgba[(atlas_row * f.atlas_width + static_cast<size_t>(col * f.cell + x)) * 4 + 3] ==
                    0)
                    continue;
                const int px = pen + x, py = top + y;
                // Ink past the right or bottom edge is dropped. px cannot be negative because the
                // pen starts at the margin.
                if (px >= width || py >= height) continue;
                uint8_t* p =
                    rows.data() + static_cast<size_t>(height - 1 - py) * stride + static_cast<size_t>(px) * 3;
                p[0] = p[1] = p[2] = 255;
            }
        pen += f.advance[c];
    }
}

int run(const ToolArgs& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: dialgrad-tool text FILE.bmp \"text\"\n");
        return 2;
    }
    // Converted to CP1251 so that each character is one byte indexing the 256-entry advance table.
    const std::string text = cp1251::from_utf8(args[1]);
    std::vector<FontAtlas> atlases;
    // The width is the widest line plus a margin on each side. The height is a top margin plus
    // each line height and the margin below it.
    int width = 0, height = kMargin;
    for (const Standard& s : kFonts) {
        atlases.push_back(build_font_atlas(s.face, s.height, s.bold, false));
        width = std::max(width, text_width(atlases.back().font, text) + 2 * kMargin);
        height += atlases.back().font.line_height + kMargin;
    }
    const size_t stride = bmp_stride(width);
    std::vector<uint8_t> rows(stride * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = rows.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
            // The bytes are blue, green, red, the order of a BMP pixel.
            p[0] = 0x50, p[1] = 0x28, p[2] = 0x10;
        }
    int top = kMargin;
    for (const FontAtlas& atlas : atlases) {
        draw_line(atlas, text, top, height, rows, width);
        top += atlas.font.line_height + kMargin;
    }
    const std::vector<uint8_t> file = bmp_file(width, height, rows);
    std::string path;
    if (!plat::from_native_path(args[0], path) || !plat::save_file_bytes(path, file.data(), file.size())) {
        std::fprintf(stderr, "cannot write %s\n", args[0].c_str());
        return 1;
    }
    return 0;
}

const ToolCommand kText("text", "FILE.bmp \"text\"  the text in the four standard fonts", run);

} // namespace
