// The button maker's window: the size row, the enlarged picture painted on with the mouse, the
// colour slots and swatches, the background and bevel choices, the caption row with its font and
// size, the toggles and tools, saving, the hint and the status line.
//
// Index: [Widgets] [Rows] [Body]
#include "game/pc/buttons/buttons_local.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>

namespace button_maker {

namespace {

using buttons::Design;

// Colours this window adds to the shared palette: the light grey inside a button whose setting is
// on, the grey of a label that cannot be used, the grey behind the enlarged picture, and the dark
// red for the caption size when the caption had to shrink.
constexpr uint32_t kPressedFace = 0xE0E0E0, kDisabledLabel = 0x808080, kPreviewGrey = 0x808080,
                   kUsedSizeRed = 0xA00000;
// The caption field's box is shared by caption_row and by draw_body's focus test, so moving the
// field means changing only these values. kRowH is the height of every row button and of the band
// labels are centred in.
constexpr int kCaptionX = 54, kCaptionY = 240, kCaptionW = 200, kRowH = 20;

// [Widgets]

void label(PcUi& ui, int x, int y, std::string_view text) {
    // Centred in a kRowH band starting at y, so a label lines up with buttons drawn at the same y.
    ui.painter->text(PcFont::Normal, x, ui.painter->center_y(PcFont::Normal, y, kRowH), text,
                     pc_colour::black);
}

// A raised button, sunken while held or while its setting is on (then light grey inside), its label
// grey when it cannot be used. True when clicked.
bool button(PcUi& ui, int x, int y, int w, int h, std::string_view text, bool input, bool pressed = false,
            bool usable = true) {
    PcPainter& p = *ui.painter;
    // A button that cannot be used never counts as under the mouse, so it neither looks held nor
    // reports a click.
    const bool over = input && usable && ui.in.in(x, y, w, h);
    // down is 0 or 1 because it both picks the bevel and shifts the label one pixel right and
    // down, so a held button's text looks pushed in.
    const int down = pressed || (over && ui.in.left_held) ? 1 : 0;
    pc_bevel(ui, x, y, w, h, down ? Bevel::Sunken : Bevel::Raised);
    if (pressed) p.fill(x + 2, y + 2, w - 4, h - 4, kPressedFace);
    // Centring example: with w 62 and a text 40 wide, the label starts 11 px in, or 12 while held.
    p.text(PcFont::Normal, x + (w - pc_text_width(p, PcFont::Normal, text)) / 2 + down,
           p.center_y(PcFont::Normal, y, h) + down, text, usable ? pc_colour::black : kDisabledLabel);
    if (!over || !ui.in.left_click) return false;
    // Clearing the click consumes it, so no widget drawn later in the frame acts on the same
    // press.
    ui.in.left_click = false;
    pc_play(ui, pc_sound::click, 0.4f);
    return true;
}

// A row of buttons choosing one value; the current one is drawn pressed. True when one was clicked.
template <typename T>
bool choice(PcUi& ui, const int (&xs)[3], const int (&ws)[3], int y, const std::string_view (&labels)[3],
            T& value, bool input) {
    // Every one of the three buttons is drawn even after one reports a click. The value is
    // compared with the button's index, so T's values 0, 1 and 2 must follow the order of the
    // labels.
    bool chosen = false;
    for (int i = 0; i < 3; ++i)
        if (button(ui, xs[i], y, ws[i], kRowH, labels[i], input, static_cast<int>(value) == i)) {
            value = static_cast<T>(i);
            chosen = true;
        }
    return chosen;
}

// [Rows]

void size_row(Design& d, PcUi& ui, bool input) {
    // Size buttons sit at 66 + 66·i and are 62 wide, leaving 4 px gaps; the third starts at x 198.
    // Clicking the size already chosen still marks the design dirty.
    label(ui, 12, 28, "Размер:");
    for (int i = 0; i < static_cast<int>(buttons::kSizes.size()); ++i)
        if (button(ui, 66 + 66 * i, 28, 62, kRowH, buttons::kSizes[static_cast<size_t>(i)].label, input,
                   d.size == i)) {
            d.size = i;
            d.dirty = true;
        }
}

// The sunken box with the picture enlarged, and painting on it while the left button is held.
void preview(ButtonMakerState& b, PcUi& ui, bool input) {
    PcPainter& p = *ui.painter;
    Design& d = b.design;
    // A sunken box 496×100 with its grey inside inset 2 px on each side.
    pc_bevel(ui, 8, 54, 496, 100, Bevel::Sunken);
    p.fill(10, 56, 492, 96, kPreviewGrey);
    const buttons::SizePreset& size = d.preset();
    const buttons::Point origin = buttons::preview_origin(size);
    const int z = buttons::zoom(size.width);
    // The picture is drawn only when its pixels match the chosen preset. After a size change,
    // until b.preview is rebuilt at the new size, the box shows plain grey rather than a stale
    // picture at the wrong zoom.
    if (b.preview.width == size.width && b.preview.height == size.height)
        p.image(b.preview, origin.x, origin.y, size.width * z, size.height * z);
    // Painting follows left_held, not left_click, so dragging paints a cell every frame. With no
    // tool chosen the picture only shows.
    if (!input || d.tool == buttons::Tool::None || !ui.in.left_held) return;
    if (const std::optional<buttons::Point> cell = buttons::cell_at(size, ui.in.x, ui.in.y)) {
        buttons::paint(d, *cell);
        // A press outside every cell paints nothing and leaves the click for others; one on a cell
        // is consumed.
        ui.in.left_click = false;
    }
}

void colour_rows(Design& d, PcUi& ui, bool input) {
    PcPainter& p = *ui.painter;
    // The label order gives each slot index its meaning here; SlotPencil must match the "Карандаш"
    // entry.
    static constexpr std::string_view kSlotLabels[buttons::kSlots] = {"Фон 1", "Фон 2", "Текст", "Рамка",
                                                                      "Карандаш"};
    label(ui, 12, 158, "Цвет:");
    for (int k = 0; k < buttons::kSlots; ++k) {
        // Slot buttons step 90 px and are 86 wide. Under each, a 4 px strip at y 182 shows that
        // slot's current colour. Choosing a slot changes nothing in the picture, so it does not
        // mark the design dirty.
        const int x = 54 + 90 * k;
        if (button(ui, x, 158, 86, kRowH, kSlotLabels[k], input, d.slot == k)) d.slot = k;
        p.fill(x + 3, 182, 80, 4, d.colours[static_cast<size_t>(k)]);
    }
    for (int k = 0; k < static_cast<int>(buttons::kSwatches.size()); ++k) {
        const int x = 54 + 23 * k;
        pc_bevel(ui, x, 190, 21, 18, Bevel::Sunken);
        p.fill(x + 2, 192, 17, 14, buttons::kSwatches[static_cast<size_t>(k)]);
        // A swatch reacts to a click, not a hold, and writes its colour into whichever slot is
        // selected.
        if (input && ui.in.left_click && ui.in.in(x, 190, 21, 18)) {
            ui.in.left_click = false;
            d.colours[static_cast<size_t>(d.slot)] = buttons::kSwatches[static_cast<size_t>(k)];
            d.dirty = true;
            pc_play(ui, pc_sound::click, 0.3f);
        }
    }
}

void fill_and_bevel_row(Design& d, PcUi& ui, bool input) {
    label(ui, 12, 214, "Фон:");
    static constexpr int kFillX[3] = {54, 120, 196}, kFillW[3] = {64, 74, 74};
    static constexpr std::string_view kFills[3] = {"Заливка", "Градиент |", "Градиент -"};
    // Both rows go through choice, so d.fill and d.relief hold the index of the pressed label: 0
    // for "Заливка", 2 for "Градиент -".
    if (choice(ui, kFillX, kFillW, 214, kFills, d.fill, input)) d.dirty = true;
    label(ui, 278, 214, "Фаска:");
    static constexpr int kBevelX[3] = {322, 364, 436}, kBevelW[3] = {40, 70, 68};
    static constexpr std::string_view kBevels[3] = {"нет", "выпукл.", "вдавл."};
    if (choice(ui, kBevelX, kBevelW, 214, kBevels, d.relief, input)) d.dirty = true;
}

void caption_row(ButtonMakerState& b, PcUi& ui, bool input) {
    PcPainter& p = *ui.painter;
    Design& d = b.design;
    label(ui, 12, kCaptionY, "Текст:");
    pc_bevel(ui, kCaptionX, kCaptionY, kCaptionW, kRowH, Bevel::SunkenWhite);
    // The click is read before pc_edit_box runs. Focus is taken only when the edit box returns
    // true during a frame that began with a left click.
    const bool left = input && ui.in.left_click;
    if (pc_edit_box(ui, b.caption_edit, d.caption, buttons::kCaptionLimit, kCaptionX + 2, kCaptionY + 2,
                    kCaptionW - 4, kRowH - 4, 0, b.caption_focused, input) &&
        left)
        b.caption_focused = true;

    if (button(ui, 260, kCaptionY, 104, kRowH, buttons::kFaces[static_cast<size_t>(d.face)], input)) {
        // Cycles through the faces and wraps: with three faces, face 2 goes back to 0.
        d.face = (d.face + 1) % static_cast<int>(buttons::kFaces.size());
        d.dirty = true;
    }
    // Each of "-" and "+" is unusable at its limit, so font_size stays within
    // kMinFontSize..kMaxFontSize.
    if (button(ui, 368, kCaptionY, 22, kRowH, "-", input, false, d.font_size > buttons::kMinFontSize)) {
        --d.font_size;
        d.dirty = true;
    }
    // The size the caption really has when it had to shrink, in dark red.
    const bool shrunk = !d.caption.empty() && d.used_size < d.font_size;
    // When a non-empty caption was shrunk to fit, the number shows the size actually used. For
    // example, font_size 14 with used_size 11 shows a red "11".
    const std::string number = std::to_string(shrunk ? d.used_size : d.font_size);
    // The number is centred on x 402, between the "-" button (368–390) and the "+" button
    // (414–436).
    p.text(PcFont::Normal, 402 - pc_text_width(p, PcFont::Normal, number) / 2,
           p.center_y(PcFont::Normal, kCaptionY, kRowH), number, shrunk ? kUsedSizeRed : pc_colour::black);
    if (button(ui, 414, kCaptionY, 22, kRowH, "+", input, false, d.font_size < buttons::kMaxFontSize)) {
        ++d.font_size;
        d.dirty = true;
    }
}

void toggles_and_tools(Design& d, PcUi& ui, bool input) {
    using buttons::Tool;
    // Each tuple holds a pointer to its setting, so one loop draws and flips all three. "Жирн."
    // sits at the end of the caption row, the others on the tools row.
    for (auto [x, y, w, text, on] :
         {std::tuple{440, kCaptionY, 64, "Жирн.", &d.bold}, std::tuple{54, 266, 70, "Тень", &d.shadow},
          std::tuple{126, 266, 70, "Рамка", &d.frame}})
        if (button(ui, x, y, w, kRowH, text, input, *on)) {
            *on = !*on;
            d.dirty = true;
        }
    if (button(ui, 208, 266, 90, kRowH, "Карандаш", input, d.tool == Tool::Pencil)) {
        // There is a single tool field, so choosing the pencil drops the eraser and the other way
        // round. Pressing the active tool again leaves no tool chosen.
        d.tool = d.tool == Tool::Pencil ? Tool::None : Tool::Pencil;
        // Choosing the pencil also selects the pencil's colour slot, so the next swatch click sets
        // the colour it paints with.
        if (d.tool == Tool::Pencil) d.slot = buttons::SlotPencil;
    }
    if (button(ui, 300, 266, 64, kRowH, "Ластик", input, d.tool == Tool::Eraser))
        d.tool = d.tool == Tool::Eraser ? Tool::None : Tool::Eraser;
    if (button(ui, 366, 266, 70, kRowH, "Стереть", input)) {
        // "Стереть" zeroes the painted layer but keeps the current tool.
        std::ranges::fill(d.overlay, 0u);
        d.dirty = true;
    }
}

} // namespace

// [Body]

void draw_body(GameState& game, bool input) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    ButtonMakerState& b = state(game);
    Design& d = b.design;
    // A click anywhere in the window but on the caption field takes the keyboard from the caption.
    if (input && ui.in.left_click && ui.in.in(kX, kY, kW, kH) &&
        !ui.in.in(kCaptionX, kCaptionY, kCaptionW, kRowH))
        b.caption_focused = false;

    size_row(d, ui, input);
    preview(b, ui, input);
    colour_rows(d, ui, input);
    fill_and_bevel_row(d, ui, input);
    caption_row(b, ui, input);
    toggles_and_tools(d, ui, input);
    // Saving goes through save(game), not through the design alone.
    if (button(ui, 12, 296, 140, 26, "Сохранить GIF", input)) save(game);

    const bool drawing = d.tool != buttons::Tool::None;
    // The hint depends on the tool: painting instructions while a tool is on, otherwise where
    // saved pictures go.
    pc_text_wrapped(ui, PcFont::Normal, 160, 294, 340, 14,
                    drawing ? "Рисуй мышкой прямо по картинке, клетка = пиксель."
                            : "Готовые кнопки и баннеры — в «Картинках». Оттуда — на страницу и по FTP.",
                    pc_colour::muted);
    pc_bevel(ui, 8, 325, 496, 19, Bevel::Sunken);
    const std::string_view status =
        b.message.empty() ? std::string_view("Выбери размер, цвета и надпись. Сохраняется в «Картинки».")
                          : std::string_view(b.message);
    // The status is cut to 488 px, so a long message fits inside the 496 px sunken strip.
    p.text(PcFont::Normal, 12, p.center_y(PcFont::Normal, 325, 19),
           pc_fit_text(p, PcFont::Normal, status, 488), pc_colour::black);

    // Runs last: any click left inside the window is consumed, so whatever lies beneath it does
    // not receive it.
    if (ui.in.in(kX, kY, kW, kH)) ui.in.left_click = ui.in.right_click = false;
}

} // namespace button_maker
