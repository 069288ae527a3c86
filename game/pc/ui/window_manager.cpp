/*
 * Holds the shared state logic of the PC desktop: text measuring, image shrinking, per-frame
 * resets, window stacking and hit testing, the modal message and wheel routing. ui.stack lists
 * window kinds from back to front, so its last slot is on top, and both pc_top_kind and
 * pc_window_at walk it from the end. pc_begin_frame must run before a frame's widgets, which then
 * set popup and pointer state again. pc_show_message fills fixed buffers that pc_modal_title and
 * pc_modal_text read back as null-terminated text.
 */
#include "game/pc/ui/pc_ui.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies at most N - 1 bytes and always writes the terminator, so a 40-byte buffer keeps 39
// characters of a longer title.
template <size_t N>
void copy_cut(std::array<char, N>& out, std::string_view text) {
    const size_t n = std::min(text.size(), N - 1);
    std::memcpy(out.data(), text.data(), n);
    out[n] = 0;
}

} // namespace

// Each byte is one character, and its width comes from the font's table indexed by the unsigned
// byte value.
int pc_text_width(const PcPainter& painter, PcFont font, std::string_view text) {
    const auto& advance = painter.advance(font);
    int width = 0;
    for (char c : text) width += advance[static_cast<uint8_t>(c)];
    return width;
}

uint32_t pc_new_image_id() {
    static uint32_t last = 0;
    return ++last;
}

// Returns an empty image when nothing needs shrinking or max_side is not positive. Otherwise step
// is the ceiling of longest over max_side: 100 x 60 with max_side 32 gives step 4 and a 25 x 15
// result, each pixel the average of a 4 x 4 block.
PcImage pc_image_shrunk(const PcImage& image, int max_side) {
    const int longest = std::max(image.width, image.height);
    if (longest <= max_side || max_side <= 0) return {};
    const int step = (longest + max_side - 1) / max_side;
    PcImage out;
    out.width = std::max(1, image.width / step);
    out.height = std::max(1, image.height / step);
    out.id = pc_new_image_id();
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    const auto at = [](int x, int y, int width) {
        return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int sum[4] = {};
            for (int dy = 0; dy < step; ++dy)
                for (int dx = 0; dx < step; ++dx) {
                    const size_t from = at(x * step + dx, y * step + dy, image.width);
                    for (int c = 0; c < 4; ++c) sum[c] += image.rgba[from + static_cast<size_t>(c)];
                }
            const size_t to = at(x, y, out.width);
            for (int c = 0; c < 4; ++c)
                out.rgba[to + static_cast<size_t>(c)] = static_cast<uint8_t>(sum[c] / (step * step));
        }
    return out;
}

void pc_begin_frame(PcUi& ui) {
    // The previous frame's popup flag is kept before it is cleared for widgets to set again.
    ui.popup_open_last = ui.popup_open;
    ui.popup_open = false;
    ui.pointer = PcUi::Pointer::arrow;
    ui.pointer_picture = nullptr;
}

void pc_play(PcUi& ui, int sound, float volume) {
    if (ui.host) ui.host->play(sound, volume);
}

void pc_bring_to_front(PcUi& ui, int kind) {
    const auto it = std::find(ui.stack.begin(), ui.stack.end(), kind);
    if (it == ui.stack.end()) return;
    // Rotating moves the kind to the last slot and keeps the others in order, so it becomes the
    // top window.
    std::rotate(it, it + 1, ui.stack.end());
}

int pc_top_kind(const PcUi& ui, const PcWindows& windows) {
    for (int slot = kWindowKinds - 1; slot >= 0; --slot)
        if (windows.is_open(ui.stack[slot])) return ui.stack[slot];
    return -1;
}

int pc_window_at(const PcUi& ui, const PcWindows& windows, int x, int y, bool blocked) {
    // Nothing is hit while input is blocked, a modal is up, or the point is below the desktop
    // area.
    if (blocked || ui.modal != ModalKind::None || y > kPcDesktopBottom) return -1;
    for (int slot = kWindowKinds - 1; slot >= 0; --slot) {
        const int kind = ui.stack[slot];
        if (windows.is_open(kind) && windows.contains(kind, x, y)) return kind;
    }
    return -1;
}

void pc_show_message(PcUi& ui, std::string_view title, std::string_view text) {
    ui.modal = ModalKind::Message;
    copy_cut(ui.modal_title, title);
    copy_cut(ui.modal_text, text);
}

std::string_view pc_modal_title(const PcUi& ui) {
    return ui.modal_title.data();
}

std::string_view pc_modal_text(const PcUi& ui) {
    return ui.modal_text.data();
}

int pc_wheel_for(PcUi& ui, int target) {
    // Only the current target gets the notches, and reading clears them, so a second call gets 0.
    if (target != ui.wheel_target) return 0;
    const int notches = ui.in.wheel;
    ui.in.wheel = 0;
    return notches;
}
