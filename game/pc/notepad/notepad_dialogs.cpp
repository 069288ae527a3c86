// Notepad's dialogs over its window: Find, Replace, Go to and Font. Each takes the clicks inside it
// and, while it is up, the keyboard.
#include "common/keys.h"
#include "game/game_state.h"
#include "game/pc/fs/documents.h"
#include "game/pc/notepad/notepad_local.h"

#include <algorithm>

using explorer::Rect;

namespace {

// Draws Notepad's Find, Replace, Go to and Font dialogs over its window and turns their controls
// and keys into changes to NotepadState and the document. notepad_open_dialog prepares a dialog's
// fields when it is chosen. notepad_dialog_frame then draws it each frame at the rect from
// notepad_dialog_rect, hands it to the matching drawer and swallows the clicks that land on it,
// while notepad_dialog_keys sends the keyboard to the focused field. Searches run through
// notepad_find_next and the notepad:: search functions, and a failed search shows an error box.
// The Font dialog edits font_face and font_size, and only OK or Return copies them into face and
// size and writes them to settings.ini.
constexpr size_t kSearchCapacity = 63;
constexpr int kFieldH = 21, kButtonW = 88, kListRow = 17;
// Indexed by face number, the same index kept in face and font_face and handed to pc_notepad_font.
constexpr std::string_view kFaces[kNotepadFaces] = {"Lucida Console", "Courier New", "Tahoma",
                                                    "Times New Roman"};
// Indexed by size number, so NotepadState's default size of 1 shows as "10".
constexpr std::string_view kSizes[kNotepadSizes] = {"8", "10", "12", "14", "16"};

NotepadState& state(GameState& game) {
    return game.pc.docs.notepad;
}

// Centres the text vertically in a row h high starting at y.
void label(PcUi& ui, int x, int y, int h, std::string_view text) {
    ui.painter->text(PcFont::Normal, x, ui.painter->center_y(PcFont::Normal, y, h), text, pc_colour::black);
}

// A white list of rows 17 high with `chosen` in navy; returns the row clicked or -1.
int pick_list(PcUi& ui, int x, int y, int w, int h, const std::string_view* rows, int count, int chosen,
              bool enabled) {
    PcPainter& p = *ui.painter;
    pc_bevel(ui, x, y, w, h, Bevel::SunkenWhite);
    int picked = -1;
    for (int i = 0; i < count; ++i) {
        const int ry = y + 2 + i * kListRow;
        // A click on a row is consumed so nothing behind the list also takes it. Row i starts at y
        // + 2 + i * 17, so for a list at y = 44 row 2 starts at 80. With enabled false the rows
        // are still drawn but never picked.
        if (enabled && ui.in.left_click && ui.in.in(x + 2, ry, w - 4, kListRow)) {
            ui.in.left_click = false;
            picked = i;
        }
        if (i == chosen) p.fill(x + 2, ry, w - 4, kListRow, pc_colour::select);
        p.text(PcFont::Normal, x + 5, p.center_y(PcFont::Normal, ry, kListRow), rows[i],
               i == chosen ? pc_colour::white : pc_colour::black);
    }
    return picked;
}

// Direction is passed in rather than read from np.down because Replace always searches downward
// whatever Find's radio buttons say.
notepad::Search search(const NotepadState& np, bool down) {
    return {np.find_text, np.match_case, down};
}

// The error box names the text that was searched for.
void not_found(GameState& game) {
    docs_message(game, DocBox::Error, notepad::not_found_message(state(game).find_text));
}

// notepad::go_to_line decides whether the typed number is a line of the document. On failure the
// dialog stays open behind the error, so the number can be corrected.
void go_to(GameState& game) {
    NotepadState& np = state(game);
    if (notepad::go_to_line(np.doc, np.line_text))
        np.dialog = NotepadDialog::None;
    else
        docs_message(game, DocBox::Error, notepad::kLineOutOfRange);
}

void apply_font(GameState& game) {
    NotepadState& np = state(game);
    np.face = np.font_face;
    np.size = np.font_size;
    np.dialog = NotepadDialog::None;
    np.seen_caret = -1; // show the caret in the new layout
    // Both choices are saved as index numbers in the notepad section, so the next read of
    // settings.ini restores them.
    plat::ini_set(game.app.settings_path, "notepad", "face", std::to_string(np.face));
    plat::ini_set(game.app.settings_path, "notepad", "size", std::to_string(np.size));
}

void find_dialog(GameState& game, const Rect& d, bool active) {
    PcUi& ui = game.pc.ui;
    NotepadState& np = state(game);
    label(ui, d.x + 10, d.y + 30, kFieldH, "Что:");
    // The only field here, so it always has focus. Its text is shared with the Replace dialog's
    // "Что:" field.
    notepad_field(ui, np.find_edit, np.find_text, kSearchCapacity, d.x + 50, d.y + 30, 186, true, active);
    // Disabled while the find text is empty. It searches in the direction chosen below.
    if (pc_dialog_button(ui, d.x + 252, d.y + 30, kButtonW, "Найти далее", !np.find_text.empty(), active))
        notepad_find_next(game, np.down);
    if (pc_dialog_button(ui, d.x + 252, d.y + 58, kButtonW, "Отмена", true, active))
        np.dialog = NotepadDialog::None;
    if (pc_check_box(ui, d.x + 10, d.y + 100, "С учётом регистра", np.match_case, active))
        np.match_case = !np.match_case;
    pc_group_box(ui, d.x + 130, d.y + 54, 116, 42, "Направление");
    // Both radio buttons read the one bool down, so choosing one clears the other.
    if (pc_radio_button(ui, d.x + 138, d.y + 74, "Вверх", !np.down, active)) np.down = false;
    if (pc_radio_button(ui, d.x + 192, d.y + 74, "Вниз", np.down, active)) np.down = true;
}

void replace_dialog(GameState& game, const Rect& d, bool active) {
    PcUi& ui = game.pc.ui;
    NotepadState& np = state(game);
    label(ui, d.x + 10, d.y + 30, kFieldH, "Что:");
    // When notepad_field reports true, keyboard focus moves to that field; replace_focus is what
    // notepad_dialog_keys reads.
    if (notepad_field(ui, np.find_edit, np.find_text, kSearchCapacity, d.x + 50, d.y + 30, 186,
                      np.replace_focus == 0, active))
        np.replace_focus = 0;
    label(ui, d.x + 10, d.y + 58, kFieldH, "Чем:");
    if (notepad_field(ui, np.replace_edit, np.replace_text, kSearchCapacity, d.x + 50, d.y + 58, 186,
                      np.replace_focus == 1, active))
        np.replace_focus = 1;
    // All three search buttons stay disabled until there is something to look for.
    const bool can = !np.find_text.empty();
    if (pc_dialog_button(ui, d.x + 252, d.y + 30, kButtonW, "Найти далее", can, active))
        notepad_find_next(game, true);
    // The && runs notepad::replace only when the button was pressed, and the not-found box appears
    // only when that replace returns false.
    if (pc_dialog_button(ui, d.x + 252, d.y + 57, kButtonW, "Заменить", can, active) &&
        !notepad::replace(np.doc, search(np, true), np.replace_text))
        not_found(game);
    // Its result is ignored, so replacing all with no match shows no message.
    if (pc_dialog_button(ui, d.x + 252, d.y + 84, kButtonW, "Заменить все", can, active))
        notepad::replace_all(np.doc, search(np, true), np.replace_text);
    if (pc_dialog_button(ui, d.x + 252, d.y + 111, kButtonW, "Отмена", true, active))
        np.dialog = NotepadDialog::None;
    if (pc_check_box(ui, d.x + 10, d.y + 120, "С учётом регистра", np.match_case, active))
        np.match_case = !np.match_case;
}

void go_to_dialog(GameState& game, const Rect& d, bool active) {
    PcUi& ui = game.pc.ui;
    NotepadState& np = state(game);
    label(ui, d.x + 10, d.y + 30, kFieldH, "Номер строки:");
    // The field holds at most kLineDigits characters. notepad_dialog_keys keeps it to digits.
    notepad_field(ui, np.line_edit, np.line_text, notepad::kLineDigits, d.x + 110, d.y + 30, 120, true,
                  active);
    // OK goes through go_to, which may leave the dialog open if the number is out of range.
    if (pc_dialog_button(ui, d.x + 84, d.y + 66, 75, "OK", true, active))
        go_to(game);
    else if (pc_dialog_button(ui, d.x + 166, d.y + 66, 75, "Отмена", true, active))
        np.dialog = NotepadDialog::None;
}

void font_dialog(GameState& game, const Rect& d, bool active) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    NotepadState& np = state(game);
    label(ui, d.x + 10, d.y + 26, 16, "Шрифт:");
    // Clicks only move font_face; the window's font changes when apply_font runs.
    if (const int row =
            pick_list(ui, d.x + 10, d.y + 44, 186, 72, kFaces, kNotepadFaces, np.font_face, active);
        row >= 0)
        np.font_face = row;
    label(ui, d.x + 206, d.y + 26, 16, "Размер:");
    if (const int row =
            pick_list(ui, d.x + 206, d.y + 44, 66, 88, kSizes, kNotepadSizes, np.font_size, active);
        row >= 0)
        np.font_size = row;
    const Rect group{d.x + 10, d.y + 136, 310, 44};
    pc_group_box(ui, group.x, group.y, group.w, group.h, "Образец");
    constexpr std::string_view kSample = "АаБбЯя AaBbYyZz";
    // The sample is drawn in the font being chosen, not the one in use.
    const PcFont font = pc_notepad_font(np.font_face, np.font_size);
    // The clip keeps a large font inside the group frame. The inner area starts 13 px down, below
    // the caption, and is 29 px high. A line height of 20 would centre the sample 4 px into it.
    p.clip(group.x + 2, group.y + 13, group.w - 4, group.h - 15);
    p.text(font, group.x + (group.w - pc_text_width(p, font, kSample)) / 2,
           group.y + 13 + (group.h - 15 - notepad_line_height(np.font_size)) / 2, kSample, pc_colour::black);
    p.unclip();
    if (pc_dialog_button(ui, d.x + 166, d.y + 184, 75, "OK", true, active))
        apply_font(game);
    else if (pc_dialog_button(ui, d.x + 248, d.y + 184, 75, "Отмена", true, active))
        np.dialog = NotepadDialog::None;
}

// A field's edit state with its whole text selected, so that typing replaces it.
void select_field(EditState& edit, const std::string& text) {
    // Resetting first drops any earlier caret, selection or scroll left from the last time the
    // dialog was open.
    edit = EditState{};
    edit.caret = static_cast<int>(text.size());
    edit.anchor = text.empty() ? 0 : 1;
}

} // namespace

// Draws a sunken white frame kFieldH (21) high with the edit box inset 2 px inside it, so the box
// is 17 px high. It returns what pc_edit_box returns; the text never grows past capacity.
bool notepad_field(PcUi& ui, EditState& edit, std::string& text, size_t capacity, int x, int y, int w,
                   bool focused, bool enabled) {
    pc_bevel(ui, x, y, w, kFieldH, Bevel::SunkenWhite);
    return pc_edit_box(ui, edit, text, capacity, x + 2, y + 2, w - 4, kFieldH - 4, 0, focused, enabled);
}

// Each dialog has a fixed size. It is centred across Notepad's window and sits 60 px below its
// top; for a 600 px wide window, Find starts 125 px in. None gives an empty rect.
Rect notepad_dialog_rect(NotepadDialog dialog) {
    int w = 0, h = 0;
    switch (dialog) {
        case NotepadDialog::Find:
            w = 350, h = 124;
            break;
        case NotepadDialog::Replace:
            w = 350, h = 150;
            break;
        case NotepadDialog::GoTo:
            w = 250, h = 100;
            break;
        case NotepadDialog::Font:
            w = 330, h = 214;
            break;
        case NotepadDialog::None:
            return {};
    }
    const Rect r = notepad_rect();
    return {r.x + (r.w - w) / 2, r.y + 60, w, h};
}

// Replaces any open dialog and closes the menu bar.
void notepad_open_dialog(GameState& game, NotepadDialog dialog) {
    NotepadState& np = state(game);
    np.dialog = dialog;
    np.menu_open = 0;
    switch (dialog) {
        case NotepadDialog::Find:
        // Find and Replace share find_text, so both reselect their fields, and focus starts on
        // "Что:".
        case NotepadDialog::Replace:
            np.replace_focus = 0;
            select_field(np.find_edit, np.find_text);
            select_field(np.replace_edit, np.replace_text);
            break;
        case NotepadDialog::GoTo:
            np.line_text.clear();
            np.line_edit = EditState{};
            break;
        case NotepadDialog::Font:
            // The Font dialog starts from the font in use, so Cancel leaves face and size
            // untouched.
            np.font_face = np.face;
            np.font_size = np.size;
            break;
        case NotepadDialog::None:
            break;
    }
}

void notepad_dialog_frame(GameState& game, bool active) {
    PcUi& ui = game.pc.ui;
    NotepadState& np = state(game);
    if (np.dialog == NotepadDialog::None) return;
    // Indexed by the NotepadDialog value, so this list must follow the enum's order from None to
    // Font.
    static constexpr std::string_view kTitles[] = {"", "Найти", "Заменить", "Переход на строку", "Шрифт"};
    const Rect d = notepad_dialog_rect(np.dialog);
    pc_window_frame(ui, d.x, d.y, d.w, d.h, kTitles[static_cast<int>(np.dialog)], active);
    // The close box is checked before the contents, and the early return means the contents are
    // not drawn or handled that frame.
    if (active && pc_close_box_clicked(ui, d.x, d.y, d.w)) {
        np.dialog = NotepadDialog::None;
        return;
    }
    switch (np.dialog) {
        case NotepadDialog::Find:
            find_dialog(game, d, active);
            break;
        case NotepadDialog::Replace:
            replace_dialog(game, d, active);
            break;
        case NotepadDialog::GoTo:
            go_to_dialog(game, d, active);
            break;
        case NotepadDialog::Font:
            font_dialog(game, d, active);
            break;
        case NotepadDialog::None:
            break;
    }
    // Runs after the dialog's own controls, so clicks inside it are used by them and nothing
    // handled later this frame gets them.
    if (d.contains(ui.in.x, ui.in.y)) ui.in.left_click = ui.in.right_click = false;
}

void notepad_dialog_keys(GameState& game) {
    PcUi& ui = game.pc.ui;
    NotepadState& np = state(game);
    switch (np.dialog) {
        case NotepadDialog::Find:
            // Return in the field searches again in the chosen direction. An empty text does
            // nothing.
            if ((pc_edit_keys(ui, np.find_edit, np.find_text, kSearchCapacity, 0) & EditSubmit) &&
                !np.find_text.empty())
                notepad_find_next(game, np.down);
            break;
        case NotepadDialog::Replace: {
            const bool what = np.replace_focus == 0;
            const unsigned result = pc_edit_keys(ui, what ? np.find_edit : np.replace_edit,
                                                 what ? np.find_text : np.replace_text, kSearchCapacity, 0);
            // Tab swaps focus between the two fields.
            if (result & EditTab) np.replace_focus = what ? 1 : 0;
            // Return searches downward, like the "Найти далее" button, whichever field has focus.
            if ((result & EditSubmit) && !np.find_text.empty()) notepad_find_next(game, true);
            break;
        }
        case NotepadDialog::GoTo: {
            // Typed characters are filtered to digits before the edit box sees them.
            pc_digits_only(ui.in);
            const unsigned result = pc_edit_keys(ui, np.line_edit, np.line_text, notepad::kLineDigits, 0);
            notepad::keep_line_digits(np.line_text); // a paste may bring anything
            if (result & EditSubmit) go_to(game);
            break;
        }
        case NotepadDialog::Font:
            if (ui.in.key(vk::Return)) apply_font(game);
            break;
        case NotepadDialog::None:
            break;
    }
}

// Called while the find text is empty, it opens the Find dialog instead of searching.
void notepad_find_next(GameState& game, bool down) {
    NotepadState& np = state(game);
    if (np.find_text.empty()) {
        notepad_open_dialog(game, NotepadDialog::Find);
        return;
    }
    if (!notepad::find_next(np.doc, search(np, down))) not_found(game);
}
