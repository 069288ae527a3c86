// Notepad's window: title boxes, menu bar, the text area with its scroll bars, the status bar, the
// keys, loading and saving through the documents root, and the save prompt.
//
// Index: [Settings] [Document] [Saving] [Commands] [Menus] [Text area] [Public]
#include "game/pc/notepad/notepad.h"

#include "common/keys.h"
#include "game/game_state.h"
#include "game/pc/fs/documents.h"
#include "game/pc/notepad/notepad_local.h"
#include "game/pc/shell/shell.h"

#include <algorithm>
#include <cmath>
#include <utility>

using explorer::Rect;

namespace {

// Shown as the document's name in the title bar and in prompts whenever the path is empty; such a
// document saves through Save As.
constexpr const char* kUnnamed = "Безымянный";
// Reported by notepad_write whenever the documents root is empty or the save fails.
constexpr const char* kSaveFailed = "Не удалось сохранить файл: диск защищён от записи или переполнен.";
// The settings file section that holds the face, size and wrap keys.
constexpr const char* kSection = "notepad";
// Point sizes, indexed by np.size; notepad_line_height turns them into pixel line heights.
constexpr int kPoints[kNotepadSizes] = {8, 10, 12, 14, 16};
// The text's left and top in the window, and its clip width.
constexpr int kTextX = 8, kTextY = 45, kTextW = 428;
// draw_line cuts every line to this many characters, and a line feed past the cut gets no
// highlight.
constexpr int kMaxDrawn = 399; // characters of one display line
// The caret shows for the first half of each 2 × kBlink cycle, counted from caret_shown_at, so it
// is solid right after it moves.
constexpr double kBlink = 0.5;

// Notepad's state lives inside the documents host state; both overloads only return that member.
NotepadState& state(GameState& game) {
    return game.pc.docs.notepad;
}
const NotepadState& state(const GameState& game) {
    return game.pc.docs.notepad;
}

// [Settings]

void read_settings(GameState& game) {
    NotepadState& np = state(game);
    // Settings are read once per state; later calls return at once, so values changed in memory,
    // such as by toggle_wrap, are not read back over.
    if (np.settings_read) return;
    np.settings_read = true;
    const std::string& file = game.app.settings_path;
    const int face = plat::ini_get_int(file, kSection, "face", 0);
    const int size = plat::ini_get_int(file, kSection, "size", 1);
    // A stored value out of range falls back to the default: a size of 7 becomes 1, a face of -2
    // becomes 0.
    np.face = face >= 0 && face < kNotepadFaces ? face : 0;
    np.size = size >= 0 && size < kNotepadSizes ? size : 1;
    // A missing key reads as 1, so wrapping is on by default; any non-zero value turns it on.
    np.wrap = plat::ini_get_int(file, kSection, "wrap", 1) != 0;
}

// Flips wrapping for the session and stores it at once as "1" or "0" in the settings file.
void toggle_wrap(GameState& game) {
    NotepadState& np = state(game);
    np.wrap = !np.wrap;
    // Wrapped text has no horizontal scroll, and unwrapped text starts again at its left edge.
    np.scroll.x = 0;
    np.seen_caret = -1; // show the caret in the new layout
    plat::ini_set(game.app.settings_path, kSection, "wrap", np.wrap ? "1" : "0");
}

// [Document]

void reset_view(NotepadState& np) {
    // Puts the view at the top, stops any drag, and makes the next text_area frame run
    // follow_caret, because seen_caret no longer matches the caret.
    np.scroll = {};
    np.seen_caret = -1;
    np.dragging = false;
}

void new_document(NotepadState& np) {
    // Empties the text and clears the path, so the title shows kUnnamed and Save opens Save As;
    // settings and open dialogs are left as they are.
    notepad::reset(np.doc, {});
    np.path.clear();
    reset_view(np);
}

// Reads the settings if not yet read, opens or restores the window and brings it in front of the
// other document windows.
void show(GameState& game) {
    NotepadState& np = state(game);
    read_settings(game);
    np.open = true;
    np.minimised = false;
    docs_bring_front(game, DocWindow::Notepad);
}

// Drops the document without asking; Close reaches this through notepad_continue, after
// ask_to_save or the save prompt has dealt with modified text.
void close_window(GameState& game) {
    NotepadState& np = state(game);
    np.open = np.minimised = false;
    np.menu_open = 0;
    np.dialog = NotepadDialog::None;
    np.file.kind = NotepadFileKind::None;
    new_document(np);
}

// Loads a file as the document. A file longer than the text can hold comes in cut and unnamed, so
// that saving it cannot cut the file itself.
void load_now(GameState& game, const std::string& path) {
    // On any failure the message names only the file and the current document is left as it was.
    NotepadState& np = state(game);
    const std::string& root = game.pc.disk.root();
    std::string bytes;
    uint64_t full_size = 0;
    // At most kFileReadLimit bytes are read; full_size receives the file's real size so a cut can
    // be detected.
    if (root.empty() || !plat::root_load(root, path, bytes, notepad::kFileReadLimit, &full_size)) {
        docs_message(game, DocBox::Error, notepad_not_found(pcfs::name_of(path)));
        return;
    }
    // The third argument tells the loader the file was longer than what was read; its result says
    // the text was cut.
    const bool cut = notepad::load(np.doc, bytes, full_size > bytes.size());
    // A cut text is left unnamed, so Save goes through Save As and cannot overwrite the longer
    // file with its first part.
    np.path = cut ? std::string() : path;
    // A file dialog that started this load is closed.
    np.file.kind = NotepadFileKind::None;
    reset_view(np);
    show(game);
    if (cut)
        docs_message(game, DocBox::Information,
                     notepad_message("Файл «", pcfs::name_of(path),
                                     "» слишком велик: открыты первые 32 000 байт. Сохраните текст под "
                                     "другим именем."));
}

// [Saving]

// Asks whether to save modified text before going on with `after`; unmodified text goes on at once.
void ask_to_save(GameState& game, NotepadAfter after, const std::string& path = {}) {
    // after and after_path are stored even for unmodified text, because notepad_continue reads
    // them to know what to do next.
    NotepadState& np = state(game);
    np.after = after;
    np.after_path = path;
    // Unmodified text skips the question: the pending step runs at once.
    if (!np.doc.modified) {
        notepad_continue(game);
        return;
    }
    // The question takes over the window, so menus, the dialog and the file dialog are closed and
    // the window is shown in front.
    np.menu_open = 0;
    np.dialog = NotepadDialog::None;
    np.file.kind = NotepadFileKind::None;
    show(game);
    // Marks the open message box as this window's save question, so notepad_prompt_answer knows
    // how to read the reply.
    np.prompt = NotepadPrompt::Save;
    docs_message(game, DocBox::SavePrompt,
                 notepad_message("Текст в файле ", notepad_document_name(game),
                                 " был изменён.\n\nСохранить изменения?"));
}

// Saves under the document's path; an unnamed document opens Save As. True when saved now.
bool save(GameState& game) {
    // Returns false both when Save As was opened instead and when writing failed.
    NotepadState& np = state(game);
    if (np.path.empty()) {
        notepad_file_open(game, NotepadFileKind::SaveAs);
        return false;
    }
    return notepad_write(game, np.path);
}

// [Commands]

void insert_time(GameState& game) {
    // The minute comes from the hour's fraction: at 13.75 the hour is 13 and 825 % 60 gives 45.
    const float hour = clock_hour(game);
    const CalendarDate date = calendar(clock_day(game));
    notepad::insert_time(state(game).doc, static_cast<int>(hour), static_cast<int>(hour * 60) % 60, date.day,
                         date.month, date.year);
}

// Carries out one command, whether it came from a key through press_key or from a menu item;
// Command::None does nothing.
void run(GameState& game, notepad::Command command) {
    PcUi& ui = game.pc.ui;
    NotepadState& np = state(game);
    notepad::Document& doc = np.doc;
    switch (command) {
        case notepad::Command::Save:
            save(game);
            break;
        case notepad::Command::Copy:
        // Copy and Cut put text on the clipboard only when something is selected; Cut then removes
        // the selection through notepad::cut.
        case notepad::Command::Cut:
            // The toolkit turns line feeds into CR LF on the clipboard.
            if (doc.has_selection()) pc_clipboard_copy(ui, doc.selected());
            if (command == notepad::Command::Cut) notepad::cut(doc);
            break;
        case notepad::Command::Paste:
            // At most kMaxText characters are taken from the clipboard.
            notepad::paste(doc, pc_clipboard_paste(ui, notepad::kMaxText));
            break;
        case notepad::Command::InsertTime:
            insert_time(game);
            break;
        case notepad::Command::Find:
            notepad_open_dialog(game, NotepadDialog::Find);
            break;
        case notepad::Command::Replace:
            notepad_open_dialog(game, NotepadDialog::Replace);
            break;
        case notepad::Command::GoTo:
            notepad_open_dialog(game, NotepadDialog::GoTo);
            break;
        case notepad::Command::New:
            new_document(np);
            break;
        case notepad::Command::Open:
            notepad_file_open(game, NotepadFileKind::Open);
            break;
        case notepad::Command::FindNext:
            notepad_find_next(game, np.down);
            break;
        case notepad::Command::None:
            break;
    }
}

// [Menus]

constexpr std::string_view kMenuTitles[] = {"Файл", "Правка", "Формат", "Справка"};
// Drop-down widths, in the same order as the menu titles.
constexpr int kMenuWidths[] = {200, 210, 180, 170};

void menu_choice(GameState& game, int menu, int item) {
    NotepadState& np = state(game);
    // Each item has the code menu × 100 + item: Edit is menu 1 and its sixth entry "Удалить" is
    // item 5, so 105; separators such as 4, 101 or 301 fall to default.
    switch (menu * 100 + item) {
        case 0:
            // New and Exit go through ask_to_save, so modified text is asked about before it is
            // lost.
            ask_to_save(game, NotepadAfter::New);
            break;
        case 1:
            run(game, notepad::Command::Open);
            break;
        case 2:
            run(game, notepad::Command::Save);
            break;
        case 3:
            notepad_file_open(game, NotepadFileKind::SaveAs);
            break;
        case 5:
            ask_to_save(game, NotepadAfter::Close);
            break;
        case 100:
            notepad::undo(np.doc);
            break;
        case 102:
            run(game, notepad::Command::Cut);
            break;
        case 103:
            run(game, notepad::Command::Copy);
            break;
        case 104:
            run(game, notepad::Command::Paste);
            break;
        case 105:
            notepad::delete_forward(np.doc);
            break;
        case 107:
            run(game, notepad::Command::Find);
            break;
        case 108:
            run(game, notepad::Command::FindNext);
            break;
        case 109:
            run(game, notepad::Command::Replace);
            break;
        case 110:
            run(game, notepad::Command::GoTo);
            break;
        case 112:
            notepad::select_all(np.doc);
            break;
        case 113:
            run(game, notepad::Command::InsertTime);
            break;
        case 200:
            toggle_wrap(game);
            break;
        case 201:
            notepad_open_dialog(game, NotepadDialog::Font);
            break;
        case 300:
            shell_open_help(game);
            break;
        case 302:
            docs_message(game, DocBox::Information,
                         "Блокнот\nШиндоус 2000\n\nЭтот продукт лицензирован для: пользователь");
            break;
        default:
            break;
    }
}

void menu_drop(GameState& game, int x, int y, bool active) {
    PcUi& ui = game.pc.ui;
    NotepadState& np = state(game);
    // menu_open counts from 1, with 0 meaning no menu, so the index is one less; the caller only
    // calls this with a menu open.
    const int menu = np.menu_open - 1;
    const int w = kMenuWidths[menu];
    // pc_drop_menu clears open when the menu should close; chosen stays -1 unless an item was
    // picked.
    bool open = true;
    int chosen = -1;
    switch (menu) {
        case 0: {
            static constexpr std::string_view items[] = {"Создать\tCtrl+N",
                                                         "Открыть...\tCtrl+O",
                                                         "Сохранить\tCtrl+S",
                                                         "Сохранить как...",
                                                         "",
                                                         "Выход"};
            chosen = pc_drop_menu(ui, x, y, w, items, 6, nullptr, open, active);
            break;
        }
        case 1: {
            static constexpr std::string_view items[] = {
                "Отменить\tCtrl+Z",   "", "Вырезать\tCtrl+X",     "Копировать\tCtrl+C", "Вставить\tCtrl+V",
                "Удалить\tDel",       "", "Найти...\tCtrl+F",     "Найти далее\tF3",    "Заменить...\tCtrl+H",
                "Перейти...\tCtrl+G", "", "Выделить всё\tCtrl+A", "Время и дата\tF5"};
            // Each disabled flag matches the item at the same index: Undo needs a saved undo step,
            // Cut, Copy and Delete need a selection, Paste needs clipboard text, and Find Next
            // needs a search text.
            const bool none = !np.doc.has_selection();
            const bool disabled[] = {!np.doc.undo_saved,
                                     false,
                                     none,
                                     none,
                                     !pc_clipboard_has_text(ui),
                                     none,
                                     false,
                                     false,
                                     np.find_text.empty(),
                                     false,
                                     false,
                                     false,
                                     false,
                                     false};
            chosen = pc_drop_menu(ui, x, y, w, items, 14, nullptr, open, active, disabled);
            break;
        }
        case 2: {
            static constexpr std::string_view items[] = {"Перенос по словам", "Шрифт..."};
            // The word-wrap item shows a check mark while wrapping is on.
            const bool checks[] = {np.wrap, false};
            chosen = pc_drop_menu(ui, x, y, w, items, 2, checks, open, active);
            break;
        }
        // Menu index 3, the help menu.
        default: {
            static constexpr std::string_view items[] = {"Вызов справки", "", "О программе"};
            chosen = pc_drop_menu(ui, x, y, w, items, 3, nullptr, open, active);
            break;
        }
    }
    // The menu is closed before the choice runs, so a choice that opens a dialog or prompt is not
    // drawn under a stale menu.
    if (!open) np.menu_open = 0;
    if (chosen >= 0) menu_choice(game, menu, chosen);
}

void title_boxes(GameState& game, const Rect& r, bool active) {
    PcUi& ui = game.pc.ui;
    NotepadState& np = state(game);
    // Minimising also closes the menu; notepad_is_open is then false and notepad_frame stops
    // drawing the window.
    if (pc_minimise_box(ui, r.x + 421, r.y + 5, active)) {
        np.minimised = true;
        np.menu_open = 0;
    }
    // The close box works only in the active window and goes through ask_to_save, so modified text
    // is asked about first.
    if (active && pc_close_box_clicked(ui, r.x, r.y, r.w)) {
        pc_play(ui, pc_sound::click, 0.4f);
        ask_to_save(game, NotepadAfter::Close);
    }
}

// [Text area]

struct TextView {
    // Layout of the text for one frame, built in text_area and shared by mouse and the drawing
    // helpers.
    Rect r;
    PcFont font;
    // The painter's width table for the current font, kept by reference and used only during the
    // frame.
    const notepad::Advance& advance;
    // visible is how many whole lines fit: more when wrapping, since there is no horizontal scroll
    // bar.
    int line_height, visible;
    int left, top; // where the first visible line starts, before horizontal scrolling
};

// The text under the pointer: a click takes the row it is on; a drag beyond the text's top or bottom
// reaches one line past it, and following the caret scrolls there.
void mouse(GameState& game, const TextView& v) {
    PcUi& ui = game.pc.ui;
    NotepadState& np = state(game);
    const int first = np.scroll.first_line;
    // The clickable text ends at the horizontal scroll bar's top (286) when not wrapping, and
    // lower (302) when there is no such bar.
    const int bottom = v.r.y + (np.wrap ? 302 : 286);
    // Turns a screen x into a text x by taking off the left margin and adding the horizontal
    // scroll.
    const auto position = [&](int line, int px) {
        return notepad::position_at(np.doc.text, np.lines, v.advance, line, px - v.left + np.scroll.x);
    };
    // The click is taken here so no later code in the frame acts on it too.
    if (ui.in.left_click && ui.in.in(v.r.x + 6, v.r.y + 43, 430, bottom - v.r.y - 43)) {
        ui.in.left_click = false;
        // With a 14-pixel line, a click 30 pixels below the text's top is row 2; the clamp sends
        // clicks below the last whole row to that row.
        const int row = std::clamp((ui.in.y - v.top) / v.line_height, 0, v.visible - 1);
        notepad::click(np.doc, position(first + row, ui.in.x), ui.in.shift);
        // A drag starts with every click and lasts while the left button stays held.
        np.dragging = true;
        return;
    }
    if (!np.dragging) return;
    if (!ui.in.left_held) {
        np.dragging = false;
        return;
    }
    // Above the text the drag reaches the line before the first visible one, below it the line
    // after the last, so follow_caret scrolls the view a line per frame.
    int line = first + (ui.in.y - v.top) / v.line_height;
    if (ui.in.y < v.top) line = first - 1;
    if (ui.in.y >= v.top + v.visible * v.line_height) line = first + v.visible;
    // The clamp keeps the line inside the text's lines at both ends.
    notepad::drag_to(np.doc, position(std::clamp(line, 0, np.lines.count() - 1), ui.in.x));
}

// The characters [from, to) of a line with tabs as eight spaces, white on navy when selected.
void draw_run(PcPainter& p, const TextView& v, std::string_view text, int& x, int y, bool selected) {
    // Only the displayed string gets tabs widened; the width and the caret's advance come from the
    // raw text through notepad::text_width, so they match notepad's own measure.
    if (text.empty()) return;
    std::string shown;
    for (char c : text) {
        if (c == '\t')
            shown.append(8, ' ');
        else
            shown.push_back(c);
    }
    const int w = notepad::text_width(v.advance, text);
    // Selected characters get the navy fill first, then white text on top.
    if (selected) p.fill(x, y, w, v.line_height, pc_colour::select);
    p.text(v.font, x, y, shown, selected ? pc_colour::white : pc_colour::black);
    // x moves past the run, so draw_line's three runs follow one another.
    x += w;
}

// Draws one laid-out line as unselected, selected and unselected runs.
void draw_line(PcPainter& p, const NotepadState& np, const TextView& v, int line) {
    const std::string_view text = np.doc.text;
    // A line runs from its start to the next line's start, or to the end of the text for the last
    // line.
    const int from = np.lines.start[static_cast<size_t>(line)];
    int to = line + 1 < np.lines.count() ? np.lines.start[static_cast<size_t>(line + 1)]
                                         : static_cast<int>(text.size());
    // A line ends at its line feed (the last line of a full table may hold several).
    const size_t feed = text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)).find('\n');
    if (feed != std::string_view::npos) to = from + static_cast<int>(feed);
    // The line end counts only when the feed falls inside the drawn characters.
    const bool ends_with_feed = feed != std::string_view::npos && to - from <= kMaxDrawn;
    // Longer lines are drawn only up to kMaxDrawn characters.
    to = std::min(to, from + kMaxDrawn);
    const bool any = np.doc.has_selection();
    const int sel_from = any ? std::clamp(np.doc.selection_start(), from, to) : to;
    const int sel_to = any ? std::clamp(np.doc.selection_end(), from, to) : to;
    // Horizontal scroll shifts the whole line left.
    int x = v.left - np.scroll.x;
    const int y = v.top + (line - np.scroll.first_line) * v.line_height;
    const auto part = [&](int a, int b) {
        return text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
    };
    draw_run(p, v, part(from, sel_from), x, y, false);
    draw_run(p, v, part(sel_from, sel_to), x, y, true);
    draw_run(p, v, part(sel_to, to), x, y, false);
    // A selected line end shows as one space of highlight.
    if (ends_with_feed && any && np.doc.selection_start() <= to && to < np.doc.selection_end())
        p.fill(x, y, v.advance[' '], v.line_height, pc_colour::select);
}

// Lays out the text, handles the pointer, keeps the caret in view, draws the scroll bars, the
// visible lines and the blinking caret.
void text_area(GameState& game, const Rect& r, bool active) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    NotepadState& np = state(game);
    const PcFont font = notepad_text_font(np);
    const int line_height = notepad_line_height(np.size);
    const TextView v{r,
                     font,
                     p.advance(font),
                     line_height,
                     notepad::visible_lines(np.wrap, line_height),
                     r.x + kTextX,
                     r.y + kTextY};
    // Lines are rebuilt every frame, so edits and changes of font or wrapping show at once.
    notepad::build_lines(np.doc.text, v.advance, np.wrap, np.lines);
    pc_bevel(ui, r.x + 6, r.y + 43, 448, 261, Bevel::SunkenWhite);
    // Only the active window takes pointer input.
    if (active) mouse(game, v);
    // The view follows the caret only when the caret moved or the length changed, so scrolling by
    // wheel or bar is not undone the next frame; the blink restarts then too.
    if (np.doc.caret != np.seen_caret || np.doc.text.size() != np.seen_length) {
        notepad::follow_caret(np.scroll, np.doc, np.lines, v.advance, v.visible, np.wrap);
        np.seen_caret = np.doc.caret;
        np.seen_length = np.doc.text.size();
        np.caret_shown_at = ui.in.time;
    }
    // The wheel is applied after following the caret; each notch moves three lines.
    if (active) np.scroll.first_line -= 3 * pc_wheel_for(ui, TargetNotepad);
    const int count = np.lines.count();
    // With 50 lines and 17 visible the first line stays within 0 to 33; a text shorter than the
    // view stays at 0.
    np.scroll.first_line = std::clamp(np.scroll.first_line, 0, std::max(0, count - v.visible));
    // The vertical bar is shorter when the horizontal bar is shown beneath it.
    pc_scroll_bar(ui, np.scroll.first_line, true, r.x + 436, r.y + 45, np.wrap ? 257 : 241, count, v.visible,
                  1, active);
    if (np.wrap) {
        np.scroll.x = 0;
    } else {
        // The horizontal range is the widest line plus 20 pixels, paged by kWrapWidth and stepped
        // 8 pixels.
        pc_scroll_bar(ui, np.scroll.x, false, r.x + 8, r.y + 286, 428, np.lines.widest + 20,
                      notepad::kWrapWidth, 8, active);
        // Fills the corner square where the two scroll bars meet.
        p.fill(r.x + 436, r.y + 286, 16, 16, pc_colour::face);
    }

    // Clipping keeps text off the scroll bars and the frame; the clip is 16 pixels shorter when
    // the horizontal bar is shown.
    p.clip(r.x + kTextX, r.y + kTextY, kTextW, np.wrap ? 253 : 237);
    // last is one past the final visible line, never past the text's end.
    const int last = std::min(count, np.scroll.first_line + v.visible);
    for (int line = np.scroll.first_line; line < last; ++line) draw_line(p, np, v, line);
    // The caret is hidden while a menu, dialog or file dialog is up.
    const bool quiet =
        np.menu_open == 0 && np.dialog == NotepadDialog::None && np.file.kind == NotepadFileKind::None;
    const int caret_line = np.lines.line_of(np.doc.caret);
    // The caret, one pixel wide, shows only in the active, quiet window, with no selection, in the
    // blink's on phase, and on a visible line.
    if (active && quiet && !np.doc.has_selection() &&
        std::fmod(ui.in.time - np.caret_shown_at, 2 * kBlink) < kBlink &&
        caret_line >= np.scroll.first_line && caret_line < last) {
        const int x = v.left - np.scroll.x + notepad::caret_x(np.doc.text, np.lines, v.advance, np.doc.caret);
        p.fill(x, v.top + (caret_line - np.scroll.first_line) * line_height, 1, line_height,
               pc_colour::black);
    }
    p.unclip();
}

// The line and column, from notepad::status, are drawn right-aligned 12 pixels inside the window's
// right edge.
void status_bar(GameState& game, const Rect& r) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    const int y = r.y + 306;
    pc_bevel(ui, r.x + 4, y, 452, 20, Bevel::Sunken);
    const notepad::Status s = notepad::status(state(game).doc);
    const std::string text = "Стр " + std::to_string(s.line) + ", стлб " + std::to_string(s.column);
    p.text(PcFont::Normal, r.x + r.w - 12 - pc_text_width(p, PcFont::Normal, text),
           p.center_y(PcFont::Normal, y, 20), text, pc_colour::black);
}

} // namespace

// [Shared]

Rect notepad_rect() {
    // On any screen at least 486 × 376 the 460 × 330 window sits at (26, 18); a smaller screen
    // moves it up and left by the shortfall.
    return {std::min(kPcScreenW, 486) - 460, std::min(kPcScreenH, 376) - 358, 460, 330};
}

PcFont notepad_text_font(const NotepadState& np) {
    return pc_notepad_font(np.face, np.size);
}

// Points become pixels at 96 per 72 plus one: size 1 is 10 points, 960 / 72 = 13, so 14 pixels;
// size 0 gives 11.
int notepad_line_height(int size) {
    return kPoints[std::clamp(size, 0, kNotepadSizes - 1)] * 96 / 72 + 1;
}

// Shortens the name so the message fits kMaxMessage bytes: with room for 10 bytes, a 14-byte name
// keeps 7 and gains "..."; with room of 3 or less only "..." is left.
std::string notepad_message(std::string_view before, std::string_view name, std::string_view after) {
    const size_t room = pcfs::kMaxMessage - std::min(pcfs::kMaxMessage, before.size() + after.size());
    std::string shown(name);
    if (shown.size() > room) shown = std::string(name.substr(0, room > 3 ? room - 3 : 0)) + "...";
    return std::string(before) + shown + std::string(after);
}

// The not-found message for a file, with its name shortened to fit.
std::string notepad_not_found(std::string_view name) {
    return notepad_message("", name, "\nФайл не найден.\nПроверьте правильность указанного имени файла.");
}

// Writes the text with CR LF line ends; on failure the pending step is cancelled, so a failed save
// never goes on to close or replace the text.
bool notepad_write(GameState& game, const std::string& path) {
    NotepadState& np = state(game);
    const std::string& root = game.pc.disk.root();
    if (root.empty() || !plat::root_save(root, path, notepad::with_crlf(np.doc.text))) {
        np.after = NotepadAfter::None;
        docs_message(game, DocBox::Error, kSaveFailed);
        return false;
    }
    // On success the text counts as saved and the path becomes its name, which is how Save As
    // names a document.
    np.doc.modified = false;
    np.path = path;
    explorer_refresh(game);
    return true;
}

// The pending step is cleared before it runs, so nothing it calls can run it again; Load also
// takes and clears its path.
void notepad_continue(GameState& game) {
    NotepadState& np = state(game);
    switch (std::exchange(np.after, NotepadAfter::None)) {
        case NotepadAfter::New:
            new_document(np);
            break;
        case NotepadAfter::Close:
            close_window(game);
            break;
        case NotepadAfter::Load:
            load_now(game, std::exchange(np.after_path, {}));
            break;
        case NotepadAfter::None:
            break;
    }
}

// [Public]

void notepad_new(GameState& game) {
    // An open window keeps its current text; only a closed one starts with an empty document.
    NotepadState& np = state(game);
    if (!np.open) new_document(np);
    show(game);
}

// With the window open, the current text is asked about before the file replaces it; otherwise the
// file loads at once.
void notepad_open_file(GameState& game, const std::string& path) {
    read_settings(game);
    if (state(game).open)
        ask_to_save(game, NotepadAfter::Load, path);
    else
        load_now(game, path);
}

// A minimised window counts as closed for frames, keys and hit tests.
bool notepad_is_open(const GameState& game) {
    return state(game).open && !state(game).minimised;
}

// True only for a point inside the shown, unminimised window.
bool notepad_contains(const GameState& game, int x, int y) {
    return notepad_is_open(game) && notepad_rect().contains(x, y);
}

// Draws the whole window for one frame and shares out this frame's clicks between the text,
// dialogs, file dialog and menus.
void notepad_frame(GameState& game, bool active) {
    NotepadState& np = state(game);
    if (!notepad_is_open(game)) return;
    read_settings(game);
    PcUi& ui = game.pc.ui;
    const Rect r = notepad_rect();
    pc_window_frame(ui, r.x, r.y, r.w, r.h, notepad_title(game), active);
    title_boxes(game, r, active);
    // The title boxes may have minimised the window, or closed it when nothing was unsaved.
    if (!notepad_is_open(game)) return;
    const bool file_up = np.file.kind != NotepadFileKind::None;
    int title_x = r.x + 4;
    // The menu bar stays inactive while the file dialog is up; title_x receives the x of the open
    // menu's title.
    pc_menu_bar(ui, r.x + 4, r.y + 23, kMenuTitles, 4, np.menu_open, active && !file_up, &title_x);
    // An open menu takes every click, the file dialog every click in the window, and a dialog those
    // inside it: the text under them sees none.
    const PcInput input = ui.in;
    const bool menu_up = np.menu_open != 0;
    const bool over_dialog =
        np.dialog != NotepadDialog::None && notepad_dialog_rect(np.dialog).contains(ui.in.x, ui.in.y);
    if (menu_up || file_up || over_dialog) ui.in.left_click = ui.in.right_click = false;
    text_area(game, r, active && !file_up);
    status_bar(game, r);
    // With no menu open, clicks go back for the dialog and the file dialog.
    if (!menu_up) {
        ui.in.left_click = input.left_click;
        ui.in.right_click = input.right_click;
    }
    notepad_dialog_frame(game, active && !file_up);
    notepad_file_frame(game, active);
    // With a menu open, its drop-down is drawn last, on top, and alone gets the clicks.
    if (menu_up) {
        ui.in.left_click = input.left_click;
        ui.in.right_click = input.right_click;
        if (np.menu_open != 0) menu_drop(game, title_x, r.y + 23 + 19, active);
    }
    // Any other click inside the window is its own.
    if (r.contains(ui.in.x, ui.in.y)) ui.in.left_click = ui.in.right_click = false;
}

// Keys go to the file dialog first, else the dialog; while a menu is open the text gets none.
void notepad_keys(GameState& game) {
    NotepadState& np = state(game);
    if (!notepad_is_open(game)) return;
    read_settings(game);
    if (np.file.kind != NotepadFileKind::None) {
        notepad_file_keys(game);
        return;
    }
    if (np.dialog != NotepadDialog::None) {
        notepad_dialog_keys(game);
        return;
    }
    if (np.menu_open != 0) return;
    const PcInput& in = game.pc.ui.in;
    const PcFont font = notepad_text_font(np);
    // The view uses the same font widths and visible line count as the drawing, so keys such as
    // Page Down move by what is seen.
    const notepad::View view{game.pc.ui.painter->advance(font), np.wrap,
                             notepad::visible_lines(np.wrap, notepad_line_height(np.size))};
    static constexpr int kKeys[] = {'S',      'A',      'C',       'X',        'V',      'Z',
                                    'F',      'H',      'G',       'N',        'O',      vk::F3,
                                    vk::F5,   vk::Left, vk::Right, vk::Up,     vk::Down, vk::Prior,
                                    vk::Next, vk::Home, vk::End,   vk::Delete, vk::Back};
    for (int key : kKeys) {
        if (!in.key(key)) continue;
        // press_key edits the document or returns a command, which run carries out.
        run(game, notepad::press_key(np.doc, {key, in.shift, in.ctrl}, view));
        // A command that opened a dialog or asked something takes the rest of the frame's keys.
        if (np.dialog != NotepadDialog::None || np.file.kind != NotepadFileKind::None ||
            game.pc.docs.host.box != DocBox::None)
            return;
    }
    // Typed characters go in after the command keys; the Ctrl flag goes with them.
    notepad::type_chars(np.doc, in.chars(), in.ctrl);
}

// Escape closes the topmost layer: the file dialog, then the dialog, then the menu; false when
// none is up.
bool notepad_escape(GameState& game) {
    NotepadState& np = state(game);
    if (np.file.kind != NotepadFileKind::None) {
        notepad_file_cancel(game);
        return true;
    }
    if (np.dialog != NotepadDialog::None) {
        np.dialog = NotepadDialog::None;
        return true;
    }
    if (np.menu_open == 0) return false;
    np.menu_open = 0;
    return true;
}

// Only the file name part of the path is shown.
std::string notepad_document_name(const GameState& game) {
    const std::string& path = state(game).path;
    return path.empty() ? std::string(kUnnamed) : std::string(pcfs::name_of(path));
}

std::string notepad_title(const GameState& game) {
    return notepad_document_name(game) + " — Блокнот";
}

// The prompt is cleared first; a Replace prompt goes on only on Yes, and answers to anything but
// the save question are ignored.
void notepad_prompt_answer(GameState& game, DocAnswer answer) {
    NotepadState& np = state(game);
    const NotepadPrompt prompt = std::exchange(np.prompt, NotepadPrompt::None);
    if (prompt == NotepadPrompt::Replace) {
        if (answer == DocAnswer::Yes) notepad_file_replace(game);
        return;
    }
    if (prompt != NotepadPrompt::Save) return;
    switch (answer) {
        case DocAnswer::Yes:
            // An unnamed document goes on once Save As has saved it.
            if (save(game)) notepad_continue(game);
            break;
        case DocAnswer::No:
            notepad_continue(game);
            break;
        case DocAnswer::Cancel:
            // Cancel drops the pending step, so the text stays as it is.
            np.after = NotepadAfter::None;
            break;
    }
}

// Text in a closed window never counts as unsaved.
bool notepad_has_unsaved(const GameState& game) {
    return state(game).open && state(game).doc.modified;
}

// Like ask_to_save with Close, but it does nothing when there is nothing to save, and the message
// puts the name in quotes.
void notepad_ask_save(GameState& game) {
    NotepadState& np = state(game);
    if (!notepad_has_unsaved(game)) return;
    np.menu_open = 0;
    np.dialog = NotepadDialog::None;
    np.file.kind = NotepadFileKind::None;
    show(game);
    np.after = NotepadAfter::Close;
    np.prompt = NotepadPrompt::Save;
    docs_message(game, DocBox::SavePrompt,
                 notepad_message("Текст в файле «", notepad_document_name(game),
                                 "» был изменён. Сохранить изменения?"));
}

// True while the save question is showing, or while a step waits on Save As or on its replace
// prompt.
bool notepad_prompt_showing(const GameState& game) {
    const NotepadState& np = state(game);
    const DocBox box = game.pc.docs.host.box;
    const bool asking = np.prompt == NotepadPrompt::Save && box == DocBox::SavePrompt;
    // "Да" on an unnamed document: the question stays open until Save As saves or is cancelled.
    const bool saving = np.after != NotepadAfter::None &&
                        (np.file.kind == NotepadFileKind::SaveAs ||
                         (np.prompt == NotepadPrompt::Replace && box == DocBox::ReplacePrompt));
    return asking || saving;
}
