// The compressor's window: the picture list, the two previews with their sizes and the saving, the
// format's options, the save button and the status line. Every change of a setting recompresses.
//
// Index: [List] [Previews] [Settings] [Body]
#include "game/pc/squeeze/squeeze_local.h"
#include "game/pc/squeeze/squeeze_rules.h"

#include <algorithm>
#include <string>

namespace squeeze {

namespace {

// The list box. Its rows start 2 pixels below the top, at kRowY, inside the sunken border.
constexpr int kListX = 24, kListY = 56, kListW = 110, kListH = 200;
// 13 rows of 15 pixels end at 58 + 195 = 253, inside the box, which ends at 256.
constexpr int kRowY = 58, kRowH = 15, kRows = 13;
// Panels match the 170 x 150 size that preview_rect centres in.
constexpr int kBeforeX = 140, kAfterX = 318, kPanelY = 56, kPanelW = 170, kPanelH = 150;
constexpr int kSettingsY = 272;
constexpr uint32_t kGrey = 0x808080, kDarkGrey = 0x404040;
constexpr char kEmpty[] = "Пусто. Положи картинки в папку «Картинки» в «Моих документах».";
constexpr char kHint[] = "Выбери картинку слева. Сохраняется рядом: имя_s.gif / имя_s.jpg";

// [List]

void list(GameState& game, bool input) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    SqueezeState& s = state(game);
    p.text(PcFont::Bold, kListX, 40, "Картинки:", pc_colour::black);
    pc_bevel(ui, kListX, kListY, kListW, kListH, Bevel::SunkenWhite);
    if (s.pictures.empty()) {
        pc_text_wrapped(ui, PcFont::Normal, kListX + 5, kRowY + 2, 100, kRowH, kEmpty, kGrey);
        return;
    }
    // Rows beyond the thirteenth are reached with the wheel.
    const int count = static_cast<int>(s.pictures.size());
    // The wheel acts only while the pointer is over the list, and each notch moves three rows.
    if (ui.in.in(kListX, kListY, kListW, kListH)) s.first_row -= pc_wheel_for(ui, TargetCompressor) * 3;
    // The first row is kept so the last page stays full: with 20 pictures it is at most 7, and
    // with 13 or fewer it is 0. The clamp also repairs the value after the list shrinks.
    s.first_row = std::clamp(s.first_row, 0, std::max(0, count - kRows));
    int clicked = -1;
    // Clipping 2 pixels inside the border keeps labels and the highlight within the box.
    p.clip(kListX + 2, kListY + 2, kListW - 4, kListH - 4);
    for (int r = 0; r < kRows && s.first_row + r < count; ++r) {
        const int i = s.first_row + r, y = kRowY + r * kRowH;
        const bool lit = i == s.selected;
        if (lit) p.fill(kListX + 2, y, kListW - 4, kRowH, pc_colour::select);
        p.text(PcFont::Normal, kListX + 4, p.center_y(PcFont::Normal, y, kRowH),
               list_label(s.pictures[static_cast<size_t>(i)]), lit ? pc_colour::white : pc_colour::black);
        // Only the clicked index is noted here. The choice is made after the rows are drawn and
        // the clip is released.
        if (input && ui.in.left_click && ui.in.in(kListX + 2, y, kListW - 4, kRowH)) clicked = i;
    }
    p.unclip();
    if (clicked < 0) return;
    // The click is consumed so widgets drawn later in the same frame do not also act on it.
    ui.in.left_click = false;
    choose(game, clicked);
}

// [Previews]

void preview(PcUi& ui, int x, std::string_view caption, const PcImage& image, int64_t size, int width,
             int height) {
    PcPainter& p = *ui.painter;
    pc_bevel(ui, x, kPanelY, kPanelW, kPanelH, Bevel::Sunken);
    p.fill(x + 2, kPanelY + 2, kPanelW - 4, kPanelH - 4, kGrey);
    // With no preview image, only the grey panel is drawn. The size comes from the picture's width
    // and height, so both panels keep the source's proportions.
    if (image.width > 0) {
        const PreviewRect r = preview_rect(width, height);
        p.image(image, x + r.x, kPanelY + r.y, r.w, r.h);
    }
    // A zero size prints the bare caption, for example "Стало:".
    p.text(PcFont::Bold, x, kPanelY + kPanelH + 2, size_caption(caption, size), pc_colour::black);
}

void previews(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    const SqueezeState& s = state(game);
    preview(ui, kBeforeX, "Было", s.source_preview, s.source_size, s.width, s.height);
    preview(ui, kAfterX, "Стало", s.result_preview, static_cast<int64_t>(s.result.size()), s.width, s.height);
    // The saving and dimensions are shown only for a decoded picture with a known source size.
    if (s.pixels.empty() || s.source_size <= 0) return;
    const Saving result = saving(static_cast<int64_t>(s.result.size()), s.source_size);
    p.text(PcFont::Bold, kAfterX, 224, result.text, result.colour);
    p.text(PcFont::Normal, kBeforeX, 224, std::to_string(s.width) + " x " + std::to_string(s.height),
           kDarkGrey);
}

// [Settings]

void label(PcPainter& p, int x, int y, int h, std::string_view text) {
    // center_y places the text vertically in an h-high box.
    p.text(PcFont::Normal, x, p.center_y(PcFont::Normal, y, h), text, pc_colour::black);
}

// Sets a setting; a change recompresses.
template <typename T>
void change(GameState& game, T& setting, T value) {
    // An unchanged value returns early, so repeated or clamped presses (such as "+" at 100) do not
    // recompress.
    if (setting == value) return;
    setting = value;
    compress(game);
}

void jpeg_settings(GameState& game, bool input) {
    PcUi& ui = game.pc.ui;
    SqueezeState& s = state(game);
    label(*ui.painter, kBeforeX, kSettingsY, 20, "Качество: " + std::to_string(s.quality));
    // The hit area, 222 to 431 and 270 to 293, is wider than the 200-pixel track so both ends are
    // reachable. Because it tests a held button, a press and a drag both set the quality.
    if (input && ui.in.left_held && ui.in.in(222, 270, 210, 24)) {
        ui.in.left_click = false;
        change(game, s.quality, quality_at(ui.in.x));
    }
    pc_bevel(ui, 226, 280, 200, 6, Bevel::Sunken);
    // The thumb is drawn after any change, so it shows this frame's quality.
    pc_bevel(ui, quality_thumb_x(s.quality), 273, 8, 20, Bevel::Raised);
    if (pc_button(ui, 432, kSettingsY, 22, 20, "-", input))
        change(game, s.quality, std::max(kMinQuality, s.quality - 5));
    if (pc_button(ui, 456, kSettingsY, 22, 20, "+", input))
        change(game, s.quality, std::min(kMaxQuality, s.quality + 5));
}

void gif_settings(GameState& game, bool input) {
    PcUi& ui = game.pc.ui;
    SqueezeState& s = state(game);
    // Index 5, the 8-colour step.
    constexpr int kLastStep = static_cast<int>(std::size(kColourCounts)) - 1;
    label(*ui.painter, kBeforeX, kSettingsY, 20, "Цветов: " + std::to_string(kColourCounts[s.colour_step]));
    // "-" moves to a higher index, which means fewer colours. It is disabled at 8 colours, and "+"
    // is disabled at 256.
    if (pc_button(ui, 226, kSettingsY, 22, 20, "-", input, s.colour_step < kLastStep))
        change(game, s.colour_step, s.colour_step + 1);
    if (pc_button(ui, 250, kSettingsY, 22, 20, "+", input, s.colour_step > 0))
        change(game, s.colour_step, s.colour_step - 1);
    if (pc_button(ui, 286, kSettingsY, 140, 20, s.dither ? "Сглаживание: да" : "Сглаживание: нет", input))
        change(game, s.dither, !s.dither);
}

void settings(GameState& game, bool input) {
    PcUi& ui = game.pc.ui;
    SqueezeState& s = state(game);
    label(*ui.painter, kBeforeX, 246, 12, "Формат:");
    if (pc_radio_button(ui, 192, 246, "GIF", s.format == SqueezeFormat::Gif, input))
        change(game, s.format, SqueezeFormat::Gif);
    if (pc_radio_button(ui, 244, 246, "JPEG", s.format == SqueezeFormat::Jpeg, input))
        change(game, s.format, SqueezeFormat::Jpeg);
    // Only the chosen format's controls are drawn and take input.
    if (s.format == SqueezeFormat::Jpeg)
        jpeg_settings(game, input);
    else
        gif_settings(game, input);
}

} // namespace

// [Body]

void draw_body(GameState& game, bool input) {
    PcUi& ui = game.pc.ui;
    SqueezeState& s = state(game);
    // The list runs first, so a picture chosen this frame is already loaded when the previews are
    // drawn.
    list(game, input);
    previews(game);
    settings(game, input);
    // Disabled while there is no result, as after a refused picture.
    if (pc_button(ui, kListX, 266, kListW, 24, "Сохранить", input, !s.result.empty())) save(game);
    pc_bevel(ui, 20, 321, 472, 19, Bevel::Sunken);
    PcPainter& p = *ui.painter;
    // The message, or the hint when the message is empty, is cut to fit 464 pixels inside the
    // 472-wide status bar.
    p.text(PcFont::Normal, 24, p.center_y(PcFont::Normal, 321, 19),
           pc_fit_text(p, PcFont::Normal, s.message.empty() ? kHint : s.message, 464), pc_colour::black);
}

} // namespace squeeze
