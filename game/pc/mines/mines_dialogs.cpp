// Minesweeper's dialogs over its window: the custom field, the new record's name and the champions.
// Each takes the clicks inside it and, while it is up, the keyboard.
#include "common/keys.h"
#include "game/pc/mines/mines_local.h"

#include <cstdio>

using namespace mines;

namespace {

// Each custom field takes at most 4 characters.
constexpr size_t kFieldDigits = 4;
// Outer height of an edit field; the edit box inside is inset 2 px on each side, leaving 17 px.
constexpr int kFieldH = 21;

void label(PcUi& ui, int x, int y, int h, std::string_view text) {
    ui.painter->text(PcFont::Normal, x, ui.painter->center_y(PcFont::Normal, y, h), text, pc_colour::black);
}

bool field(PcUi& ui, EditState& edit, std::string& text, size_t capacity, int x, int y, int w, bool focused,
           bool enabled) {
    pc_bevel(ui, x, y, w, kFieldH, Bevel::SunkenWhite);
    return pc_edit_box(ui, edit, text, capacity, x + 2, y + 2, w - 4, kFieldH - 4, 0, focused, enabled);
}

// A field's text with its caret at the end and all of it selected, as a dialog opens.
void select_all(EditState& edit, const std::string& text) {
    edit = EditState{};
    edit.caret = static_cast<int>(text.size());
    edit.anchor = 1;
}

// [Custom field]

void apply_custom(GameState& game) {
    MinesState& m = mines_state(game);
    // read_field takes the texts in the order rows, columns, mines, the order mines_open_dialog
    // fills them.
    m.settings.custom = read_field(m.custom_text[0], m.custom_text[1], m.custom_text[2]);
    m.settings.difficulty = kCustomLevel;
    mines_save(game, Saved::CustomField);
    m.dialog = MinesDialog::None;
    // The new game comes after the settings change, because it reads the field from them.
    mines_new_game(game);
}

void custom_dialog(GameState& game, const MinesRect& d, bool active) {
    PcUi& ui = game.pc.ui;
    MinesState& m = mines_state(game);
    static constexpr std::string_view kLabels[] = {"Высота:", "Ширина:", "Мины:"};
    // Three rows 28 px apart. Clicking a field, which makes pc_edit_box return true, moves the
    // focus to it.
    for (int i = 0; i < 3; ++i) {
        const size_t at = static_cast<size_t>(i);
        const int y = d.y + 32 + i * 28;
        label(ui, d.x + 14, y, kFieldH, kLabels[i]);
        if (field(ui, m.custom_edit[at], m.custom_text[at], kFieldDigits, d.x + 72, y, 50,
                  m.custom_focus == i, active))
            m.custom_focus = i;
    }
    if (pc_dialog_button(ui, d.x + d.w - 86, d.y + 32, 72, "OK", true, active)) apply_custom(game);
    // Cancel closes without touching the saved field.
    if (pc_dialog_button(ui, d.x + d.w - 86, d.y + 62, 72, "Отмена", true, active))
        m.dialog = MinesDialog::None;
}

void custom_keys(GameState& game) {
    PcUi& ui = game.pc.ui;
    MinesState& m = mines_state(game);
    // Typed input is limited to digits before the focused field edits it.
    pc_digits_only(ui.in);
    const size_t at = static_cast<size_t>(m.custom_focus);
    const unsigned result = pc_edit_keys(ui, m.custom_edit[at], m.custom_text[at], kFieldDigits, 0);
    // A paste may bring anything: the fields keep their digits.
    std::erase_if(m.custom_text[at], [](char c) { return c < '0' || c > '9'; });
    if (result & EditTab) {
        // Tab cycles the focus 0 → 1 → 2 → 0 and selects the text of the field it lands on.
        m.custom_focus = (m.custom_focus + 1) % 3;
        const size_t next = static_cast<size_t>(m.custom_focus);
        select_all(m.custom_edit[next], m.custom_text[next]);
    }
    if (result & EditSubmit) apply_custom(game);
}

// [New record]

void store_record(GameState& game) {
    MinesState& m = mines_state(game);
    // Saves the name, then shows the champions so the new entry is visible.
    set_champion_name(m.settings.champions, m.record_level, m.record_name);
    mines_save(game, Saved::Champions);
    mines_open_dialog(game, MinesDialog::Champions);
}

void record_dialog(GameState& game, const MinesRect& d, bool active) {
    PcUi& ui = game.pc.ui;
    MinesState& m = mines_state(game);
    pc_text_wrapped(ui, PcFont::Normal, d.x + 12, d.y + 30, 206, 15, record_prompt(m.record_level),
                    pc_colour::black);
    // The only field, so it is always focused.
    field(ui, m.record_edit, m.record_name, kNameLimit, d.x + 30, d.y + 76, 170, true, active);
    if (pc_dialog_button(ui, d.x + (d.w - 75) / 2, d.y + d.h - 33, 75, "OK", true, active))
        store_record(game);
}

// [Champions]

void champions_dialog(GameState& game, const MinesRect& d, bool active) {
    PcUi& ui = game.pc.ui;
    MinesState& m = mines_state(game);
    const Champions& c = m.settings.champions;
    // One row per level, 20 px apart. The name is fitted to the width left after x + 174, less an
    // 8 px margin.
    for (int level = 0; level < kLevels; ++level) {
        const int y = d.y + 34 + level * 20;
        label(ui, d.x + 14, y, 18, level_name(level));
        char time[24];
        std::snprintf(time, sizeof time, "%d сек.", c.time[static_cast<size_t>(level)]);
        label(ui, d.x + 112, y, 18, time);
        label(ui, d.x + 174, y, 18,
              pc_fit_text(*ui.painter, PcFont::Normal, c.name[static_cast<size_t>(level)], d.w - 174 - 8));
    }
    const int by = d.y + d.h - 33;
    if (pc_dialog_button(ui, d.x + 14, by, 130, "Сброс результатов", true, active)) {
        // Saved at once so the reset outlasts the run.
        reset_champions(m.settings.champions);
        mines_save(game, Saved::Champions);
    }
    if (pc_dialog_button(ui, d.x + d.w - 89, by, 75, "OK", true, active)) m.dialog = MinesDialog::None;
}

} // namespace

void mines_open_dialog(GameState& game, MinesDialog dialog) {
    MinesState& m = mines_state(game);
    m.dialog = dialog;
    // Opening any dialog closes the game menu.
    m.menu_open = 0;
    if (dialog == MinesDialog::Custom) {
        const Field& f = m.settings.custom;
        m.custom_text = {std::to_string(f.rows), std::to_string(f.columns), std::to_string(f.mines)};
        m.custom_focus = 0;
        for (size_t i = 0; i < 3; ++i) select_all(m.custom_edit[i], m.custom_text[i]);
    } else if (dialog == MinesDialog::Record) {
        // Relies on record_level having been set to the level just won.
        m.record_name = m.settings.champions.name[static_cast<size_t>(m.record_level)];
        select_all(m.record_edit, m.record_name);
    }
}

MinesRect mines_dialog_rect(const GameState& game) {
    const MinesState& m = game.pc.mines;
    int w = 0, h = 0;
    switch (m.dialog) {
        case MinesDialog::Custom:
            w = 220, h = 132;
            break;
        case MinesDialog::Record:
            w = 230, h = 140;
            break;
        case MinesDialog::Champions:
            w = 260, h = 150;
            break;
        case MinesDialog::None:
            return {};
    }
    const MinesRect r = mines_window_rect(m.game.field);
    // Centred on the window, and may overhang a narrow one: the 220 px custom dialog over a 170 px
    // window starts 25 px left of it.
    return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}

void mines_dialog_frame(GameState& game, bool active) {
    PcUi& ui = game.pc.ui;
    MinesState& m = mines_state(game);
    // Indexed by the MinesDialog value, so the order must follow the enum: None, Custom,
    // Champions, Record.
    static constexpr std::string_view kTitles[] = {"", "Особое поле", "Чемпионы по Сапёру", "Сапёр"};
    const MinesRect d = mines_dialog_rect(game);
    pc_window_frame(ui, d.x, d.y, d.w, d.h, kTitles[static_cast<int>(m.dialog)], active);
    if (active && pc_close_box_clicked(ui, d.x, d.y, d.w)) {
        // The new record's name is stored however the dialog closes.
        if (m.dialog == MinesDialog::Record)
            store_record(game);
        else
            m.dialog = MinesDialog::None;
        return;
    }
    switch (m.dialog) {
        case MinesDialog::Custom:
            custom_dialog(game, d, active);
            break;
        case MinesDialog::Record:
            record_dialog(game, d, active);
            break;
        case MinesDialog::Champions:
            champions_dialog(game, d, active);
            break;
        case MinesDialog::None:
            break;
    }
    // Clicks inside the dialog are cleared after its controls have taken theirs, so later handlers
    // in the frame ignore them.
    if (d.contains(ui.in.x, ui.in.y)) ui.in.left_click = ui.in.right_click = false;
}

void mines_dialog_keys(GameState& game) {
    PcUi& ui = game.pc.ui;
    MinesState& m = mines_state(game);
    switch (m.dialog) {
        case MinesDialog::Custom:
            custom_keys(game);
            break;
        case MinesDialog::Record:
            // Enter in the name field stores the record, the same as OK.
            if (pc_edit_keys(ui, m.record_edit, m.record_name, kNameLimit, 0) & EditSubmit)
                store_record(game);
            break;
        case MinesDialog::Champions:
            if (ui.in.key(vk::Return)) m.dialog = MinesDialog::None;
            break;
        case MinesDialog::None:
            break;
    }
}
