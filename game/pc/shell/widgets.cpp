/*
 * Draws the computer's raised and sunken boxes and window frames out of solid rectangles through
 * fill_rect. pc_bevel fills the face and then lays two one-pixel rings. pc_window_frame builds on
 * pc_bevel: it draws a shadow, a raised box, a gradient title bar, the fitted title and a close
 * box. The close box looks pressed from the game's live input state.
 */
#include "game/pc/shell/widgets.h"

#include "game/game_state.h"
#include "game/render/gl_state.h"
#include "game/render/text.h"

namespace {

// One-pixel ring: top and left in one colour, bottom and right in another.
void ring(int x, int y, int w, int h, uint32_t top_left, uint32_t bottom_right) {
    fill_rect(x, y, w, 1, top_left);
    fill_rect(x, y, 1, h, top_left);
    fill_rect(x, y + h - 1, w, 1, bottom_right);
    fill_rect(x + w - 1, y, 1, h, bottom_right);
}

} // namespace

void pc_bevel(int x, int y, int w, int h, BevelStyle style) {
    // Only BevelSunkenWhite gets a white face; the raised and plain sunken styles share the grey
    // face.
    fill_rect(x, y, w, h, style == BevelSunkenWhite ? 0xFFFFFF : 0xC0C0C0);
    // Raised puts the light edges top-left (white outside, light grey inside); sunken swaps them
    // so the dark edges are top-left.
    if (style == BevelRaised) {
        ring(x, y, w, h, 0xFFFFFF, 0x000000);
        ring(x + 1, y + 1, w - 2, h - 2, 0xDFDFDF, 0x808080);
    } else {
        ring(x, y, w, h, 0x808080, 0xFFFFFF);
        ring(x + 1, y + 1, w - 2, h - 2, 0x000000, 0xDFDFDF);
    }
}

std::string fit_title(const Font& font, const std::string& title, int width) {
    // A title that fits comes back unchanged; otherwise trailing characters are dropped until the
    // cut plus "..." fits, down to "..." alone even when that is wider than width.
    if (text_width(font, title) <= width) return title;
    std::string cut = title;
    while (!cut.empty() && text_width(font, cut + "...") > width) cut.pop_back();
    return cut + "...";
}

void pc_window_frame(const GameState& game, int x, int y, int w, int h, const std::string& title,
                     bool active) {
    // The shadow is the frame's own size moved 4 px right and down, drawn first so the box covers
    // all but its offset edges.
    fill_rect(x + 4, y + 4, w, h, 0x60000000);
    pc_bevel(x, y, w, h, BevelRaised);
    const int bar = w - 6;
    for (int o = 0; o < bar; o += 4) {
        // The bar is cut into 4-px strips, the last one narrower when bar is not a multiple of 4.
        const int strip = o + 4 <= bar ? 4 : bar - o;
        // Active bars run from blue 128 with no green at o = 0 towards higher blue and green; with
        // bar = 100 and o = 96 this gives green 126 and blue 204. Inactive bars are greys from 128
        // upward.
        const uint32_t colour = active ? static_cast<uint32_t>((o * 132 / bar) << 8 | (128 + o * 80 / bar))
                                       : static_cast<uint32_t>(0x010101 * (128 + o * 64 / bar));
        fill_rect(x + 3 + o, y + 3, strip, 18, colour);
    }
    const Font& font = game.fonts.bold;
    // w - 52 keeps the title clear of the close box.
    draw_text_vcentered(font, x + 7, y + 3, 18, fit_title(font, title, w - 52), active ? 0xFFFFFF : 0xD4D0C8);

    const int bx = x + w - 21, by = y + 5;
    const bool pressed = game.input.left_held && mouse_in_rect(game.input, bx, by, 16, 14);
    pc_bevel(bx, by, 16, 14, pressed ? BevelSunken : BevelRaised);
    // A pressed close box moves its cross one pixel right and down.
    const int shift = pressed ? 1 : 0;
    // Each of six rows draws two 2-px dashes moving towards and past each other, which together
    // form the cross.
    for (int i = 0; i < 6; ++i) {
        fill_rect(bx + 4 + i + shift, by + 4 + i + shift, 2, 1, 0x000000);
        fill_rect(bx + 9 - i + shift, by + 4 + i + shift, 2, 1, 0x000000);
    }
}
