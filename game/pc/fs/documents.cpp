// The documents windows' host: Explorer and Notepad as one window kind, one in front of the other,
// with the message box they share.
#include "game/pc/fs/documents.h"

#include "common/keys.h"
#include "game/game_state.h"
#include "game/pc/apps.h"

#include <algorithm>

namespace {

// Box width, text wrap width and line height, shared by box_rect and message_box so the hit area
// matches the drawn box.
constexpr int kBoxW = 320, kBoxWrap = 292, kBoxLine = 15;

bool visible(const GameState& game, DocWindow window) {
    return window == DocWindow::Explorer ? explorer_is_open(game) : notepad_is_open(game);
}

bool window_contains(const GameState& game, DocWindow window, int x, int y) {
    return window == DocWindow::Explorer ? explorer_contains(game, x, y) : notepad_contains(game, x, y);
}

DocWindow other(DocWindow window) {
    return window == DocWindow::Explorer ? DocWindow::Notepad : DocWindow::Explorer;
}

// The window at the point, the front one first.
std::optional<DocWindow> window_at(const GameState& game, int x, int y) {
    const DocWindow front = game.pc.docs.host.front;
    for (DocWindow window : {front, other(front)})
        if (visible(game, window) && window_contains(game, window, x, y)) return window;
    return std::nullopt;
}

explorer::Rect box_rect(const GameState& game) {
    const DocsHost& host = game.pc.docs.host;
    const int lines =
        std::max(1, pc_text_line_count(*game.pc.ui.painter, PcFont::Normal, host.box_text, kBoxWrap));
    // At least one line, plus 80 for the title, margins and button row. The box is centred on the
    // screen horizontally and above the taskbar vertically; three lines give a height of 125.
    const int h = lines * kBoxLine + 80;
    return {(kPcScreenW - kBoxW) / 2, (kPcTaskbarY - h) / 2, kBoxW, h};
}

// The message box; its buttons answer Notepad's prompts.
void message_box(GameState& game) {
    PcUi& ui = game.pc.ui;
    DocsHost& host = game.pc.docs.host;
    const explorer::Rect r = box_rect(game);
    const bool information = host.box == DocBox::Information;
    pc_window_frame(ui, r.x, r.y, r.w, r.h, information ? "Шиндоус 2000" : "Блокнот", true);
    const int lines = pc_text_wrapped(ui, PcFont::Normal, r.x + 14, r.y + 32, kBoxWrap, kBoxLine,
                                      host.box_text, pc_colour::black);
    // The button row sits below the wrapped text, even when the text is empty.
    const int by = r.y + std::max(lines, 1) * kBoxLine + 48;
    std::optional<DocAnswer> answer;
    // The close box answers Cancel. For the two prompts that is forwarded to Notepad; other boxes
    // are just dismissed.
    bool closed = pc_close_box_clicked(ui, r.x, r.y, r.w);
    if (closed) answer = DocAnswer::Cancel;
    switch (host.box) {
        case DocBox::SavePrompt:
            if (pc_button(ui, r.x + 12, by, 96, 22, "Да", true)) answer = DocAnswer::Yes;
            if (pc_button(ui, r.x + 112, by, 96, 22, "Нет", true)) answer = DocAnswer::No;
            if (pc_button(ui, r.x + 212, by, 96, 22, "Отмена", true)) answer = DocAnswer::Cancel;
            break;
        case DocBox::ReplacePrompt:
            if (pc_button(ui, r.x + 68, by, 84, 22, "Да", true)) answer = DocAnswer::Yes;
            if (pc_button(ui, r.x + 168, by, 84, 22, "Нет", true)) answer = DocAnswer::No;
            break;
        default:
            // Only Information and Error-style boxes, the ones with a single OK button, also close
            // on Return.
            if (pc_button(ui, r.x + 118, by, 84, 22, "OK", true) || ui.in.key(vk::Return)) closed = true;
            break;
    }
    // Clicks inside the box are its own.
    if (r.contains(ui.in.x, ui.in.y)) ui.in.left_click = ui.in.right_click = false;
    // The kind is kept because host.box is reset first. Any box set by notepad_prompt_answer
    // therefore stays up.
    const DocBox kind = host.box;
    if (!closed && !answer) return;
    host.box = DocBox::None;
    if (answer && (kind == DocBox::SavePrompt || kind == DocBox::ReplacePrompt))
        notepad_prompt_answer(game, *answer);
}

// [The row of the table of programs]

bool is_open(const GameState& game) {
    return explorer_is_open(game) || notepad_is_open(game);
}

bool contains(const GameState& game, int x, int y) {
    // The message box and the Explorer dialogs are hit-tested before the windows, since they are
    // drawn over them.
    if (game.pc.docs.host.box != DocBox::None && box_rect(game).contains(x, y)) return true;
    if (explorer_dialog_contains(game, x, y)) return true;
    return window_at(game, x, y).has_value();
}

int target_at(const GameState& game, int x, int y) {
    std::optional<DocWindow> window;
    // A negative x means there is no point, so the front window is used if visible, otherwise the
    // other one.
    if (x >= 0) window = window_at(game, x, y);
    if (!window) {
        const DocWindow front = game.pc.docs.host.front;
        window = visible(game, front) ? front : other(front);
    }
    return *window == DocWindow::Explorer ? TargetExplorer : TargetNotepad;
}

void frame(GameState& game, bool active) {
    PcUi& ui = game.pc.ui;
    DocsHost& host = game.pc.docs.host;
    // A copy of this frame's input, so clicks can be withheld from some callers and restored for
    // others.
    const PcInput input = ui.in;
    const bool dialog = docs_dialog_up(game);
    // A click raises the window under it before drawing, unless a dialog is up.
    if (!dialog && (input.left_click || input.right_click))
        if (const auto window = window_at(game, input.x, input.y)) host.front = *window;
    // The back window without input, then the front one; the dialogs over both take the clicks.
    ui.in.left_click = ui.in.right_click = false;
    const auto draw = [&](DocWindow window, bool front) {
        if (window == DocWindow::Explorer)
            explorer_frame(game, front && active && !dialog);
        else
            notepad_frame(game, front && active && !dialog);
    };
    // The back window never gets clicks and is drawn first, so the front one is drawn over it.
    draw(other(host.front), false);
    if (!dialog) {
        ui.in.left_click = input.left_click;
        ui.in.right_click = input.right_click;
    }
    draw(host.front, true);
    // The dialogs get the clicks only while one is up; otherwise the front window has used them
    // and they are dropped.
    ui.in.left_click = input.left_click;
    ui.in.right_click = input.right_click;
    if (!dialog) ui.in.left_click = ui.in.right_click = false;
    explorer_dialogs(game);
    if (host.box != DocBox::None) message_box(game);
    // Nothing drawn after the documents host sees this frame's clicks.
    ui.in.left_click = ui.in.right_click = false;
}

void keys(GameState& game) {
    PcUi& ui = game.pc.ui;
    // No keys reach the windows while the message box is up, or when explorer_dialog_keys returns
    // true.
    if (game.pc.docs.host.box != DocBox::None || explorer_dialog_keys(game)) return;
    // Keys follow ui.target, which target_at and docs_bring_front set.
    if (ui.target == TargetNotepad)
        notepad_keys(game);
    else
        explorer_keys(game);
}

bool escape(GameState& game) {
    DocsHost& host = game.pc.docs.host;
    // Escape dismisses the message box first, answering either prompt with Cancel.
    if (host.box != DocBox::None) {
        const DocBox kind = host.box;
        host.box = DocBox::None;
        if (kind == DocBox::SavePrompt || kind == DocBox::ReplacePrompt)
            notepad_prompt_answer(game, DocAnswer::Cancel);
        return true;
    }
    // Then the first handler in this order that returns true ends the chain.
    return explorer_dialog_escape(game) || notepad_escape(game) || explorer_escape(game);
}

bool text_focus(const GameState& game) {
    return explorer_renaming(game) || notepad_is_open(game);
}

bool pressed(const GameState& game, DocWindow window) {
    // Pressed only when the window is visible, in front within the host, and the documents kind is
    // on top of the stack (its last slot).
    return visible(game, window) && game.pc.docs.host.front == window &&
           game.pc.ui.stack[kPcKinds - 1] == KindDocuments;
}

// Instance 0 is Explorer and 1 is Notepad, the numbering task_click reads back.
void task_buttons(const GameState& game, std::vector<TaskButton>& out) {
    const DocsState& docs = game.pc.docs;
    if (docs.explorer.open)
        out.push_back({KindDocuments, 0, 10, explorer_task_label(game), pressed(game, DocWindow::Explorer)});
    if (docs.notepad.open)
        out.push_back({KindDocuments, 1, 6, notepad_title(game), pressed(game, DocWindow::Notepad)});
}

void task_click(GameState& game, const TaskButton& button) {
    DocsState& docs = game.pc.docs;
    const DocWindow window = button.instance == 0 ? DocWindow::Explorer : DocWindow::Notepad;
    bool& minimised = window == DocWindow::Explorer ? docs.explorer.minimised : docs.notepad.minimised;
    // Clicking a pressed button minimises its window; any other click restores it and puts it in
    // front within the host.
    if (button.pressed) {
        minimised = true;
        return;
    }
    minimised = false;
    docs.host.front = window;
}

// The functions must be listed in the order of PcApp's members.
constexpr PcApp kRow{is_open, contains, target_at, frame, keys, escape, text_focus, task_buttons, task_click};

} // namespace

const PcApp& documents_app() {
    return kRow;
}

void docs_message(GameState& game, DocBox kind, std::string_view text) {
    DocsHost& host = game.pc.docs.host;
    host.box = kind;
    // At most 159 bytes of the text are kept.
    host.box_text.assign(text.substr(0, 159));
    // The Enter that led here does not also close the box.
    game.pc.ui.in.pressed[vk::Return] = false;
    // Error boxes play the error sound and the others the notice sound.
    pc_play(game.pc.ui, kind == DocBox::Error ? pc_sound::error : pc_sound::notice, 0.3f);
}

bool docs_dialog_up(const GameState& game) {
    // True while the message box or an Explorer dialog is up; frame then keeps clicks from both
    // windows.
    return game.pc.docs.host.box != DocBox::None || explorer_dialog_up(game);
}

// Raises the documents kind among the programs and points keyboard input at the same window.
void docs_bring_front(GameState& game, DocWindow window) {
    game.pc.docs.host.front = window;
    pc_bring_to_front(game.pc.ui, KindDocuments);
    game.pc.ui.target = window == DocWindow::Explorer ? TargetExplorer : TargetNotepad;
}
