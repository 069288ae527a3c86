#include "game/pc/shell/widgets.h"

#include "game/render/gl_state.h"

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
    fill_rect(x, y, w, h, style == BevelSunkenWhite ? 0xFFFFFF : 0xC0C0C0);
    if (style == BevelRaised) {
        ring(x, y, w, h, 0xFFFFFF, 0x000000);
        ring(x + 1, y + 1, w - 2, h - 2, 0xDFDFDF, 0x808080);
    } else {
        ring(x, y, w, h, 0x808080, 0xFFFFFF);
        ring(x + 1, y + 1, w - 2, h - 2, 0x000000, 0xDFDFDF);
    }
}
