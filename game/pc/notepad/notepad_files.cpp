// Notepad's Open and Save As dialog over the documents folder. Every folder it shows is the root or
// one reached from it through listed folders and the up button, and every name the player types is
// checked before it is used, so no path it hands on leaves the root.
#include "game/game_state.h"
#include "game/pc/fs/documents.h"
#include "game/pc/notepad/notepad_local.h"

#include <algorithm>
#include <limits>

using explorer::Rect;

namespace {

// Runs Notepad's Open and Save As dialog. notepad_file_open picks the starting folder and lists
// it. notepad_file_frame then draws the folder row, the file list and the name and type rows each
// frame, and notepad_file_keys feeds the name field. Every chosen name goes through confirm, which
// checks it and then enters a folder, opens a file or saves, adding .txt to a Save As name without
// an extension. Saving over another existing file asks first and keeps the path in replace_path
// for notepad_file_replace, while cancelling also clears the pending NotepadAfter action.
constexpr size_t kMaxListed = 120, kNameCapacity = 120;
constexpr int kRows = 7, kRowH = 17;
// Two clicks on the same row less than half a second apart count as a double click.
constexpr double kDoubleClick = 0.5;

NotepadState& state(GameState& game) {
    return game.pc.docs.notepad;
}
NotepadFileDialog& dialog(GameState& game) {
    return game.pc.docs.notepad.file;
}

// Fixed at 400 by 270, 30 px right of and 20 px below the window's top-left corner.
Rect dialog_rect() {
    const Rect r = notepad_rect();
    return {r.x + 30, r.y + 20, 400, 270};
}

// Folders and, by the filter, .txt files or all files; hidden ones left out; folders first, then by
// name; at most kMaxListed.
void list_folder(GameState& game) {
    NotepadFileDialog& fd = dialog(game);
    fd.entries.clear();
    // Selection, scroll and double-click tracking are reset so no old index points into the new
    // list.
    fd.selected = -1;
    fd.first_row = 0;
    fd.last_click_entry = -1;
    std::vector<plat::RootEntry> listing;
    const std::string& root = game.pc.disk.root();
    // An empty root or a failed listing leaves the list empty.
    if (root.empty() || !plat::root_list(root, fd.folder, listing, std::numeric_limits<size_t>::max()))
        return;
    for (const plat::RootEntry& e : listing) {
        // Names longer than kMaxNameBytes are left out along with hidden ones.
        if (e.hidden || e.name.starts_with('.') || e.name.size() > pcfs::kMaxNameBytes) continue;
        if (!e.folder && !fd.all_files && !pcfs::extension_is(e.name, ".txt")) continue;
        fd.entries.push_back(
            {e.name, e.folder, static_cast<uint32_t>(e.size), pcfs::kItemNone, -1, e.write_time});
    }
    // The whole folder is read and sorted before the cut, so the 120 entries kept are the first in
    // sort order, not the first the listing returned.
    pcfs::sort_entries(fd.entries, pcfs::SortBy::Name);
    if (fd.entries.size() > kMaxListed) fd.entries.resize(kMaxListed);
}

void set_name(NotepadFileDialog& fd, std::string_view name) {
    // Cut to kNameCapacity bytes. The caret goes to the end with no selection.
    fd.name.assign(name.substr(0, kNameCapacity));
    fd.name_edit = EditState{};
    fd.name_edit.caret = static_cast<int>(fd.name.size());
}

void enter(GameState& game, std::string folder) {
    NotepadFileDialog& fd = dialog(game);
    fd.folder = std::move(folder);
    // Entering a folder clears the name field.
    set_name(fd, {});
    list_folder(game);
}

void save_as(GameState& game, const std::string& path) {
    // A failed write leaves the dialog open so another name can be tried. Only after a successful
    // write is it closed and notepad_continue called.
    if (!notepad_write(game, path)) return;
    dialog(game).kind = NotepadFileKind::None;
    notepad_continue(game);
}

// A typed name names one entry of the dialog's folder: no separators or other characters a name
// cannot hold, not "." or "..", and a path the root accepts.
bool usable(const NotepadFileDialog& fd, const std::string& name) {
    // Checked on the joined path, so the root's own rules on full paths apply too.
    return name != "." && name != ".." && !pcfs::has_forbidden_char(name) &&
           plat::root_path_valid(pcfs::join(fd.folder, name));
}

void refuse(GameState& game, const std::string& name) {
    // In the Open dialog every rejected name is reported as not found. Save As tells forbidden
    // characters apart from other refusals and quotes at most 100 bytes of the name.
    if (dialog(game).kind != NotepadFileKind::SaveAs)
        docs_message(game, DocBox::Error, notepad_not_found(name));
    else if (pcfs::has_forbidden_char(name))
        docs_message(game, DocBox::Error, pcfs::kMsgForbiddenChar);
    else
        docs_message(game, DocBox::Error,
                     std::string("«").append(name, 0, 100).append("» нельзя сделать именем файла."));
}

// The name field confirmed: a folder is entered, a file opened or saved.
void confirm(GameState& game) {
    NotepadFileDialog& fd = dialog(game);
    // A copy, because .txt may be appended below.
    std::string name = fd.name;
    // An empty name is ignored without any message.
    if (name.empty()) return;
    const std::string& root = game.pc.disk.root();
    if (root.empty() || !usable(fd, name)) {
        refuse(game, name);
        return;
    }
    std::string path = pcfs::join(fd.folder, name);
    plat::RootEntry entry;
    // An existing folder is entered in both dialogs, so typing a folder's name moves into it.
    bool exists = plat::root_stat(root, path, entry);
    if (exists && entry.folder) {
        enter(game, path);
        return;
    }
    if (fd.kind == NotepadFileKind::Open) {
        if (!exists) {
            docs_message(game, DocBox::Error, notepad_not_found(name));
            return;
        }
        // The dialog is closed before notepad_open_file, which may in turn ask to save modified
        // text.
        fd.kind = NotepadFileKind::None;
        notepad_open_file(game, path);
        return;
    }
    // "notes" becomes "notes.txt", while "notes.md" is kept as it is. The longer name is checked
    // again, and a folder called "notes.txt" is entered instead of written.
    if (pcfs::extension(name).empty()) {
        name += ".txt";
        if (!usable(fd, name)) {
            refuse(game, name);
            return;
        }
        path = pcfs::join(fd.folder, name);
        exists = plat::root_stat(root, path, entry);
        if (exists && entry.folder) {
            enter(game, path);
            return;
        }
    }
    // Saving over the document's own file needs no question.
    if (!exists || path == state(game).path) {
        save_as(game, path);
        return;
    }
    // The save waits on the Replace prompt; notepad_file_replace writes to replace_path.
    fd.replace_path = path;
    state(game).prompt = NotepadPrompt::Replace;
    docs_message(game, DocBox::ReplacePrompt, notepad_message("", name, " уже существует.\nЗаменить?"));
}

void folder_row(GameState& game, const Rect& d, bool active) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    NotepadFileDialog& fd = dialog(game);
    p.text(PcFont::Normal, d.x + 12, p.center_y(PcFont::Normal, d.y + 30, 22), "Папка:", pc_colour::black);
    pc_bevel(ui, d.x + 60, d.y + 30, 252, 22, Bevel::SunkenWhite);
    pcfs::Entry folder;
    folder.folder = true;
    pc_icon(ui, pcfs::icon(folder), d.x + 64, d.y + 33, false, false);
    // The root is shown under a fixed label, any other folder by the last part of its path.
    const std::string_view shown =
        fd.folder.empty() ? std::string_view("Dialgrad Veve") : pcfs::name_of(fd.folder);
    p.text(PcFont::Normal, d.x + 84, p.center_y(PcFont::Normal, d.y + 30, 22),
           pc_fit_text(p, PcFont::Normal, shown, 222), pc_colour::black);

    // Up: grey and inert at the root.
    const int bx = d.x + 318, by = d.y + 30;
    const bool at_root = fd.folder.empty();
    const bool over = active && !at_root && ui.in.in(bx, by, 34, 22);
    // While held, the button sinks and its arrow shifts 1 px right and down.
    const int down = over && ui.in.left_held ? 1 : 0;
    pc_bevel(ui, bx, by, 34, 22, down ? Bevel::Sunken : Bevel::Raised);
    const int cx = bx + 17 + down, cy = by + 9 + down;
    const auto arrow = [&](int x, int y, uint32_t colour) {
        pc_arrow(ui, x, y, Arrow::Up, colour);
        p.fill(x - 1, y + 2, 3, 5, colour);
    };
    // At the root the arrow is drawn twice, white 1 px down-right under a shadow-coloured one, as
    // a disabled arrow.
    if (at_root) {
        arrow(cx + 1, cy + 1, pc_colour::white);
        arrow(cx, cy, pc_colour::shadow);
    } else {
        arrow(cx, cy, pc_colour::black);
    }
    if (over && ui.in.left_click) {
        ui.in.left_click = false;
        pc_play(ui, pc_sound::click, 0.4f);
        // folder_of gives the parent folder. over is false at the root, so this never runs there.
        enter(game, std::string(pcfs::folder_of(fd.folder)));
    }
}

void list_click(GameState& game, int index) {
    NotepadFileDialog& fd = dialog(game);
    // A copy, because enter and confirm can rebuild entries and leave a reference dangling.
    const pcfs::Entry entry = fd.entries[static_cast<size_t>(index)];
    const double now = game.pc.ui.in.time;
    if (index == fd.last_click_entry && now - fd.last_click_time < kDoubleClick) {
        // Cleared so a third quick click starts a new double click instead of completing another.
        fd.last_click_entry = -1;
        if (entry.folder) {
            enter(game, pcfs::join(fd.folder, entry.name));
        } else {
            set_name(fd, entry.name);
            // A double-clicked file goes through confirm, like the Open or Save button.
            confirm(game);
        }
        return;
    }
    fd.selected = index;
    fd.last_click_entry = index;
    fd.last_click_time = now;
    // A single click on a folder only selects it and leaves the name field alone.
    if (!entry.folder) set_name(fd, entry.name);
}

void file_list(GameState& game, const Rect& d, bool active) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    NotepadFileDialog& fd = dialog(game);
    const int x = d.x + 12, y = d.y + 60, w = 376, h = 124;
    const int count = static_cast<int>(fd.entries.size());
    const bool bar = count > kRows;
    pc_bevel(ui, x, y, w, h, Bevel::SunkenWhite);
    // Three rows per wheel step. A positive wheel value scrolls toward the top.
    if (active && ui.in.in(x, y, w, h)) fd.first_row -= 3 * pc_wheel_for(ui, TargetNotepad);
    // With 10 entries and 7 rows, first_row stays between 0 and 3. With 7 or fewer entries it
    // stays 0.
    fd.first_row = std::clamp(fd.first_row, 0, std::max(0, count - kRows));
    if (bar) pc_scroll_bar(ui, fd.first_row, true, x + w - 18, y + 2, h - 4, count, kRows, 1, active);
    const int row_w = w - 4 - (bar ? 16 : 0);
    // The click area leaves out the scroll bar, which takes 16 px of width when shown.
    if (active && ui.in.left_click && ui.in.in(x + 2, y + 2, row_w, kRows * kRowH)) {
        ui.in.left_click = false;
        // A click 40 px below the list's first row lands in row 2 (40 / 17), plus first_row.
        const int index = fd.first_row + (ui.in.y - y - 2) / kRowH;
        // Clicks in the empty space below the last entry are ignored.
        if (index < count) list_click(game, index);
    }
    const int last = std::min(count, fd.first_row + kRows);
    for (int i = fd.first_row; i < last; ++i) {
        const pcfs::Entry& entry = fd.entries[static_cast<size_t>(i)];
        const int ry = y + 2 + (i - fd.first_row) * kRowH;
        pc_icon(ui, pcfs::icon(entry), x + 4, ry, false, false);
        const std::string name = pc_fit_text(p, PcFont::Normal, entry.name, row_w - 28);
        const bool selected = i == fd.selected;
        if (selected)
            p.fill(x + 22, ry, pc_text_width(p, PcFont::Normal, name) + 4, kRowH, pc_colour::select);
        p.text(PcFont::Normal, x + 24, p.center_y(PcFont::Normal, ry, kRowH), name,
               selected ? pc_colour::white : pc_colour::black);
    }
}

void name_rows(GameState& game, const Rect& d, bool active) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    NotepadFileDialog& fd = dialog(game);
    p.text(PcFont::Normal, d.x + 12, p.center_y(PcFont::Normal, d.y + 198, 21),
           "Имя файла:", pc_colour::black);
    notepad_field(ui, fd.name_edit, fd.name, kNameCapacity, d.x + 96, d.y + 198, 196, true, active);
    p.text(PcFont::Normal, d.x + 12, p.center_y(PcFont::Normal, d.y + 230, 21),
           "Тип файлов:", pc_colour::black);
    const int bx = d.x + 96, by = d.y + 230;
    pc_bevel(ui, bx, by, 196, 21, Bevel::SunkenWhite);
    p.text(PcFont::Normal, bx + 4, p.center_y(PcFont::Normal, by, 21),
           fd.all_files ? "Все файлы (*.*)" : "Текстовые документы (*.txt)", pc_colour::black);
    pc_bevel(ui, bx + 196 - 18, by + 2, 16, 17, Bevel::Raised);
    pc_arrow(ui, bx + 196 - 10, by + 10, Arrow::Down, pc_colour::black);
    // A click anywhere on the type box switches between the two filters and relists the folder.
    if (active && ui.in.left_click && ui.in.in(bx, by, 196, 21)) {
        ui.in.left_click = false;
        pc_play(ui, pc_sound::click, 0.4f);
        fd.all_files = !fd.all_files;
        list_folder(game);
    }
}

} // namespace

void notepad_file_open(GameState& game, NotepadFileKind kind) {
    NotepadState& np = state(game);
    NotepadFileDialog& fd = np.file;
    np.menu_open = 0;
    // Opening the file dialog also closes the menu and any search or font dialog.
    np.dialog = NotepadDialog::None;
    fd.kind = kind;
    // The folder last used while it is still there; at first "Мои сайты", or the root without it.
    if (!fd.folder_used || !game.pc.disk.is_folder(fd.folder))
        fd.folder = game.pc.disk.is_folder(pcfs::kSitesFolder) ? pcfs::kSitesFolder : "";
    fd.folder_used = true;
    // Save As starts with the current document's name. Open, and an unnamed document, start with
    // an empty field.
    set_name(fd, kind == NotepadFileKind::SaveAs && !np.path.empty() ? pcfs::name_of(np.path)
                                                                     : std::string_view());
    list_folder(game);
}

void notepad_file_frame(GameState& game, bool active) {
    PcUi& ui = game.pc.ui;
    NotepadFileDialog& fd = dialog(game);
    if (fd.kind == NotepadFileKind::None) return;
    const Rect d = dialog_rect();
    const bool open = fd.kind == NotepadFileKind::Open;
    pc_window_frame(ui, d.x, d.y, d.w, d.h, open ? "Открыть" : "Сохранить как", active);
    // The close box acts as Cancel, which also drops any pending NotepadAfter action.
    if (active && pc_close_box_clicked(ui, d.x, d.y, d.w)) {
        notepad_file_cancel(game);
        return;
    }
    folder_row(game, d, active);
    file_list(game, d, active);
    name_rows(game, d, active);
    if (pc_dialog_button(ui, d.x + 300, d.y + 197, 88, open ? "Открыть" : "Сохранить", true, active))
        confirm(game);
    else if (pc_dialog_button(ui, d.x + 300, d.y + 229, 88, "Отмена", true, active))
        notepad_file_cancel(game);
    // Clicks inside the dialog are consumed after its controls, so nothing handled later this
    // frame gets them.
    if (d.contains(ui.in.x, ui.in.y)) ui.in.left_click = ui.in.right_click = false;
}

void notepad_file_keys(GameState& game) {
    PcUi& ui = game.pc.ui;
    NotepadFileDialog& fd = dialog(game);
    // Characters a name cannot hold never reach the field.
    ui.in.typed_count = pcfs::drop_forbidden_chars(ui.in.typed.data(), ui.in.typed_count);
    // Return confirms, like the Open or Save button.
    if (pc_edit_keys(ui, fd.name_edit, fd.name, kNameCapacity, 0) & EditSubmit) confirm(game);
}

void notepad_file_cancel(GameState& game) {
    dialog(game).kind = NotepadFileKind::None;
    // Dropping after means a New, Close or Load that waited on this save does not go ahead.
    state(game).after = NotepadAfter::None;
}

void notepad_file_replace(GameState& game) {
    NotepadFileDialog& fd = dialog(game);
    // Does nothing unless the dialog is still Save As; it writes to the path the prompt asked
    // about.
    if (fd.kind == NotepadFileKind::SaveAs) save_as(game, fd.replace_path);
}
