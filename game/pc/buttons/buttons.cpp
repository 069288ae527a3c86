// The button maker's session: the picture built with the system's text output, saving it as a GIF,
// and the row in the table of programs. The window is drawn in buttons_window.cpp.
//
// Index: [Text output] [Commands] [Row] [Public]
#include "game/pc/buttons/buttons.h"

#include "game/pc/apps.h"
#include "game/pc/buttons/buttons_local.h"
#include "game/pc/encoders/save_gif.h"
#include "game/pc/fs/fs_rules.h"
#include "platform/platform.h"

#include <cstdio>

namespace button_maker {

namespace {

// The sound played, at volume 0.3, only after a GIF has been written.
constexpr int kSavedSound = 36;
constexpr int kGifColours = 64;
// Messages are cut to this many bytes by set_message, below the 160-byte buffer that save formats
// them into.
constexpr size_t kMessageLimit = 119;
// Used both as the window frame's title and as the task button's label.
constexpr char kTitle[] = "Кнопкодел 2000";

// [Text output]

// A font made for one measurement or drawing and let go after it.
class ScopedFont {
  public:
    // A handle equal to plat::kNoFont is never passed to font_destroy.
    explicit ScopedFont(const buttons::FontChoice& f)
        : handle_(plat::font_create(f.face, f.size, f.bold, false)) {}
    ~ScopedFont() {
        if (handle_ != plat::kNoFont) plat::font_destroy(handle_);
    }
    // Copying is deleted, so each handle is destroyed exactly once.
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;
    plat::FontHandle get() const { return handle_; }

  private:
    plat::FontHandle handle_;
};

// Each measure or draw creates and destroys its own font. fit_font_size measures once per size it
// tries, so a caption that shrinks from 12 to 8 makes five fonts.
class SystemText final : public buttons::TextOutput {
  public:
    buttons::TextExtent measure(const buttons::FontChoice& font, std::string_view text) override {
        const ScopedFont made(font);
        // The height comes from the font's metrics rather than from the text, so every caption at
        // one size gets the same line height.
        return {plat::font_text_width(made.get(), text), plat::font_metrics(made.get()).height};
    }
    void draw(const buttons::FontChoice& font, std::string_view text, int x, int y, uint32_t colour,
              buttons::Canvas& canvas) override {
        const ScopedFont made(font);
        // Draws straight into the canvas's pixel vector, with the canvas width and height as the
        // target's bounds.
        plat::font_draw_text(made.get(), text, x, y, colour,
                             {canvas.pixels.data(), canvas.width, canvas.height});
    }
};

void set_message(ButtonMakerState& b, std::string_view text) {
    // substr clamps to the text's length, so shorter text is kept whole.
    b.message.assign(text.substr(0, kMessageLimit));
}

} // namespace

// [Commands]

void rebuild(GameState& game) {
    ButtonMakerState& b = state(game);
    buttons::Design& d = b.design;
    // A caption that differs from the last build's forces a build even when dirty was not set. A
    // clean design returns at once, so calling this every frame costs nothing while nothing
    // changes.
    if (d.caption != b.built_caption) d.dirty = true;
    if (!d.dirty) return;
    SystemText text;
    // compose may reset the painted overlay when the size changed, and it records used_size.
    const buttons::Canvas canvas = buttons::compose(d, text);
    // The same pixels that save writes to the GIF.
    b.picture = buttons::encoder_pixels(canvas);
    // The preview keeps its id while its size stays, so that a painter updates what it made of it.
    PcImage& image = b.preview;
    // An id of 0 means no image has been made yet. A new size gets a fresh id with revision 0,
    // while the same size only bumps the revision.
    if (image.id == 0 || image.width != canvas.width || image.height != canvas.height) {
        image.width = canvas.width;
        image.height = canvas.height;
        image.id = pc_new_image_id();
        image.revision = 0;
    } else {
        ++image.revision;
    }
    // Each encoder pixel is 0xFFBBGGRR, so shifting by 0, 8, 16 and 24 yields R, G, B, A. For
    // example, canvas 0x3060D0 becomes 0xFFD06030 and then the bytes 30 60 D0 FF.
    image.rgba.resize(b.picture.size() * 4);
    for (size_t i = 0; i < b.picture.size(); ++i)
        for (size_t k = 0; k < 4; ++k) image.rgba[i * 4 + k] = static_cast<uint8_t>(b.picture[i] >> (8 * k));
    b.built_caption = d.caption;
    // Cleared last, after the preview and built_caption agree with the design.
    d.dirty = false;
}

void save(GameState& game) {
    ButtonMakerState& b = state(game);
    // Saves the last build as it stands. It does not rebuild, so the pixel count is checked
    // against the chosen size below.
    const buttons::SizePreset& size = b.design.preset();
    const std::string folder = std::string(pcfs::kPicturesFolder) + "\\";
    // Probes the disk for prefix1.gif upward and takes the first name that does not exist, so no
    // file is overwritten.
    const std::optional<std::string> name = buttons::next_free_name(
        size.prefix, [&](const std::string& file) { return game.pc.disk.exists(folder + file); });
    char text[160];
    if (!name) {
        std::snprintf(text, sizeof text, "В «Картинках» уже %d файлов %s: удали лишние.",
                      buttons::kLastNumber, size.prefix);
        set_message(b, text);
        return;
    }
    // The || short-circuits, so save_gif is never called when the last build's pixel count differs
    // from the chosen size.
    if (b.picture.size() != static_cast<size_t>(size.width) * static_cast<size_t>(size.height) ||
        !save_gif(game.pc.disk.root(), folder + *name, b.picture.data(), size.width, size.height,
                  kGifColours)) {
        set_message(b, "Не удалось сохранить.");
        return;
    }
    std::snprintf(text, sizeof text, "Сохранено: Картинки\\%s (%d x %d)", name->c_str(), size.width,
                  size.height);
    set_message(b, text);
    pc_play(game.pc.ui, kSavedSound, 0.3f);
}

} // namespace button_maker

namespace {

using namespace button_maker;

// [Row]

bool row_is_open(const GameState& game) {
    return state(game).shown && !state(game).minimised;
}

// Half-open bounds: x runs from kX up to but not including kX + kW.
bool row_contains(const GameState& game, int x, int y) {
    return row_is_open(game) && x >= kX && x < kX + kW && y >= kY && y < kY + kH;
}

void row_frame(GameState& game, bool active) {
    if (!row_is_open(game)) return;
    PcUi& ui = game.pc.ui;
    ButtonMakerState& b = state(game);
    // Rebuilt before drawing, so the preview and the saved pixels follow any change made on the
    // previous frame.
    rebuild(game);
    pc_window_frame(ui, kX, kY, kW, kH, kTitle, active);
    // Minimising or closing returns before draw_body, so the body is not drawn on that frame, and
    // caption focus is dropped either way.
    if (pc_minimise_box(ui, kX + kW - 39, kY + 5, active)) {
        b.minimised = true;
        b.caption_focused = false;
        return;
    }
    // The close box is honoured only in the active window.
    if (active && pc_close_box_clicked(ui, kX, kY, kW)) {
        b.shown = false;
        b.caption_focused = false;
        return;
    }
    draw_body(game, active);
}

void row_keys(GameState& game) {
    ButtonMakerState& b = state(game);
    if (!row_is_open(game) || !b.caption_focused) return;
    const unsigned result =
        pc_edit_keys(game.pc.ui, b.caption_edit, b.design.caption, buttons::kCaptionLimit, 0);
    // Any edit marks the design dirty. Enter or Esc drops focus, but the text is kept.
    if (result & EditChanged) b.design.dirty = true;
    if (result & (EditSubmit | EditEscape)) b.caption_focused = false;
}

// Esc ends the caption's focus, and the player stays at the desk.
bool row_escape(GameState& game) {
    ButtonMakerState& b = state(game);
    // Returns false when the window is closed or the caption is not focused, which leaves Esc to
    // other handlers.
    if (!row_is_open(game) || !b.caption_focused) return false;
    b.caption_focused = false;
    return true;
}

bool row_text_focus(const GameState& game) {
    return row_is_open(game) && state(game).caption_focused;
}

void row_task_buttons(const GameState& game, std::vector<TaskButton>& out) {
    // A minimised window keeps its task button. The button shows pressed only when the window is
    // open and its kind is last in the stack.
    if (!state(game).shown) return;
    out.push_back({KindButtonMaker, 0, 12, kTitle,
                   row_is_open(game) && game.pc.ui.stack[kPcKinds - 1] == KindButtonMaker});
}

void row_task_click(GameState& game, const TaskButton& button) {
    // Clicking a pressed button minimises the window, and clicking an unpressed one restores it.
    state(game).minimised = button.pressed;
}

const PcApp kRow{row_is_open, row_contains,   nullptr,          row_frame,     row_keys,
                 row_escape,  row_text_focus, row_task_buttons, row_task_click};

} // namespace

// [Public]

const PcApp& buttonmaker_app() {
    return kRow;
}

void buttonmaker_open(GameState& game) {
    ButtonMakerState& b = state(game);
    b.message.clear();
    b.shown = true;
    b.minimised = false;
    // Only the window's flags and message are reset; the design, the overlay and the caption
    // persist between openings.
    b.design.dirty = true;
}
