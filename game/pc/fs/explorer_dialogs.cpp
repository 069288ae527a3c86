// Explorer's dialogs over the documents windows: the delete confirmation, Properties and
// "Открыть с помощью".
#include "common/keys.h"
#include "game/game_state.h"
#include "game/pc/fs/documents.h"
#include "game/pc/fs/explorer_local.h"
#include "game/pc/shell/shell_local.h"

using explorer::Rect;

namespace {

// The three dialogs are fixed rectangles, centred horizontally. The delete box is centred in the
// screen height above a 28-pixel strip, and the other two between the top and the taskbar.
// explorer_dialog_contains tests these same rectangles, so the hit test always matches what is
// drawn.
constexpr Rect kDelete{(kPcScreenW - 320) / 2, (kPcScreenH - 28 - 120) / 2, 320, 120};
constexpr Rect kProperties{(kPcScreenW - 320) / 2, (kPcTaskbarY - 250) / 2, 320, 250};
constexpr Rect kOpenWith{(kPcScreenW - 300) / 2, (kPcTaskbarY - 200) / 2, 300, 200};

// Dialog state lives on the DocsHost shared with the documents windows, not on ExplorerState, so
// it can be checked and drawn over both windows.
DocsHost& host(GameState& game) {
    return game.pc.docs.host;
}

// The dialog's clicks are its own; true when its close box took one.
bool dialog_frame(PcUi& ui, const Rect& r, std::string_view title) {
    pc_window_frame(ui, r.x, r.y, r.w, r.h, title, true);
    return pc_close_box_clicked(ui, r.x, r.y, r.w);
}

// Both clicks are cleared whenever the pointer is inside, so windows below never see them. Each
// dialog calls this after its own buttons and rows have read the click; calling it earlier would
// swallow them.
void consume_inside(PcUi& ui, const Rect& r) {
    if (r.contains(ui.in.x, ui.in.y)) ui.in.left_click = ui.in.right_click = false;
}

// The confirmation closes before the removal. A non-empty outcome message becomes an information
// box, as when a non-empty folder is refused. The relist then drops the removed entry and keeps
// the selection by name.
void delete_now(GameState& game) {
    DocsHost& h = host(game);
    h.confirm_delete = false;
    const pcfs::Outcome outcome = game.pc.disk.remove(h.delete_path);
    if (!outcome.message.empty()) docs_message(game, DocBox::Information, outcome.message);
    explorer_relist(game);
}

void delete_dialog(GameState& game) {
    PcUi& ui = game.pc.ui;
    DocsHost& h = host(game);
    const Rect& r = kDelete;
    const bool cancel = dialog_frame(ui, r, "Подтверждение удаления");
    const std::string name(pcfs::name_of(h.delete_path));
    // Folders and files get different warnings: a folder must be empty, and a file goes from the
    // real disk.
    const std::string text = h.delete_folder
                                 ? "Удалить папку «" + name + "»? Она должна быть пустой."
                                 : "Удалить «" + name + "»? Файл удалится и с твоего настоящего компьютера.";
    pc_text_wrapped(ui, PcFont::Normal, r.x + 14, r.y + 32, 292, 15, text, pc_colour::black);
    const bool yes = pc_button(ui, r.x + 68, r.y + 88, 84, 22, "Да", true);
    const bool no = pc_button(ui, r.x + 168, r.y + 88, 84, 22, "Нет", true);
    consume_inside(ui, r);
    // A "Да" click wins over "Нет" or the close box in the same frame; any of the three closes the
    // dialog.
    if (yes)
        delete_now(game);
    else if (no || cancel)
        h.confirm_delete = false;
}

// "Мои документы\Dialgrad Veve" and the folder below the root, shortened from the left behind "..".
std::string location_text(const PcPainter& p, std::string_view folder, int width) {
    // The full text is the fixed root followed by the folder, if any. When it is too wide, the
    // loop cuts from the left, shortest cut first, so the longest tail that fits behind ".." is
    // returned. A bare ".." is returned when no tail fits.
    const std::string full =
        std::string("Мои документы\\Dialgrad Veve") + (folder.empty() ? "" : "\\") + std::string(folder);
    if (pc_text_width(p, PcFont::Normal, full) <= width) return full;
    for (size_t cut = 1; cut < full.size(); ++cut) {
        const std::string shown = ".." + full.substr(cut);
        if (pc_text_width(p, PcFont::Normal, shown) <= width) return shown;
    }
    return "..";
}

// A folder always gets 15. A file keeps its pcfs icon only when that is 20, 21 or 22, and any
// other file gets 24.
int properties_icon(const pcfs::Entry& entry) {
    if (entry.folder) return 15;
    const int icon = pcfs::icon(entry);
    return icon == 20 || icon == 21 || icon == 22 ? icon : 24;
}

void properties_dialog(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    DocsHost& h = host(game);
    const Rect& r = kProperties;
    const pcfs::Entry& entry = h.properties_entry;
    const bool cancel =
        dialog_frame(ui, r, "Свойства: " + pc_fit_text(p, PcFont::Bold, entry.name, 260 - 80));
    pc_bevel(ui, r.x + 6, r.y + 46, 308, 164, Bevel::Raised);
    pc_tab(ui, r.x + 8, r.y + 46, 60, "Общие", true);
    pc_icon(ui, properties_icon(entry), r.x + 18, r.y + 56, true, false);
    p.text(PcFont::Normal, r.x + 64, r.y + 62, pc_fit_text(p, PcFont::Normal, entry.name, 240),
           pc_colour::black);
    p.fill(r.x + 14, r.y + 96, 292, 1, pc_colour::shadow);
    p.fill(r.x + 14, r.y + 97, 292, 1, pc_colour::white);
    // Each row call draws a label and a value fitted to 196 pixels, then moves down 20. The type
    // row is always drawn. Only real entries add location and size rows, and real folders add a
    // "Содержит" row, so at most four rows appear, from r.y + 106 to r.y + 166.
    int row_y = r.y + 106;
    const auto row = [&](std::string_view label, const std::string& value) {
        p.text(PcFont::Normal, r.x + 18, row_y, label, pc_colour::black);
        p.text(PcFont::Normal, r.x + 110, row_y, pc_fit_text(p, PcFont::Normal, value, 196),
               pc_colour::black);
        row_y += 20;
    };
    const bool real = entry.real();
    row("Тип:", pcfs::type_name(entry));
    if (real) {
        // A real folder with an empty path is the root itself, so its location is the root alone.
        // Anything else shows the folder holding its path.
        const std::string_view folder = entry.folder && h.properties_path.empty()
                                            ? std::string_view()
                                            : pcfs::folder_of(h.properties_path);
        row("Размещение:", location_text(p, folder, 190));
        if (entry.folder) {
            // These are the totals counted once in explorer_properties; nothing is recounted while
            // the dialog stays open.
            const plat::RootStats stats = h.properties_stats;
            row("Размер:", pcfs::size_text(stats.bytes) + " (" + std::to_string(stats.bytes) + " байт)");
            row("Содержит:",
                "Файлов: " + std::to_string(stats.files) + "; папок: " + std::to_string(stats.folders));
        } else {
            row("Размер:", pcfs::size_text(entry.size) + " (" + std::to_string(entry.size) + " байт)");
        }
    }
    const bool ok = pc_dialog_button(ui, r.x + 152, r.y + 217, 75, "OK", true, true);
    const bool cancel_button = pc_dialog_button(ui, r.x + 234, r.y + 217, 75, "Отмена", true, true);
    consume_inside(ui, r);
    // OK, "Отмена" and the close box all just close the dialog; Properties changes nothing.
    if (ok || cancel_button || cancel) h.properties = false;
}

// Names with these extensions make the browser the preselected choice when "Открыть с помощью"
// opens.
bool browser_first(std::string_view name) {
    for (const char* ext : {".htm", ".html", ".gif", ".jpg", ".jpeg", ".bmp"})
        if (pcfs::extension_is(name, ext)) return true;
    return false;
}

void open_with_now(GameState& game) {
    DocsHost& h = host(game);
    h.open_with = false;
    // Choice 0 hands the path to Notepad. Any other choice only opens the browser program, and the
    // path is not passed to it.
    if (h.open_with_choice == 0)
        notepad_open_file(game, h.open_with_path);
    else
        shell_open_program(game, Program::Browser); // the page arrives with the browser
}

void open_with_dialog(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    DocsHost& h = host(game);
    const Rect& r = kOpenWith;
    const bool cancel = dialog_frame(ui, r, "Открыть с помощью");
    pc_text_wrapped(ui, PcFont::Normal, r.x + 12, r.y + 30, 276, 15,
                    "Выберите программу, с помощью которой следует открыть этот файл:", pc_colour::black);
    pc_bevel(ui, r.x + 12, r.y + 62, 276, 46, Bevel::SunkenWhite);
    // kPrograms and kIcons are indexed in parallel by open_with_choice: 0 is Notepad, 1 the
    // browser.
    static constexpr std::string_view kPrograms[] = {"Блокнот", "Интернет Обозреватель"};
    static constexpr int kIcons[] = {6, 3};
    for (int i = 0; i < 2; ++i) {
        const int y = r.y + 64 + i * 20;
        // The click selects a row before it is drawn, so the highlight moves in the same frame. It
        // is then consumed so consume_inside and the buttons below ignore it.
        if (ui.in.left_click && ui.in.in(r.x + 14, y, 272, 20)) {
            ui.in.left_click = false;
            h.open_with_choice = i;
        }
        const bool chosen = h.open_with_choice == i;
        if (chosen) p.fill(r.x + 14, y, 272, 20, pc_colour::select);
        pc_icon(ui, kIcons[i], r.x + 18, y + 2, false, false);
        p.text(PcFont::Normal, r.x + 40, p.center_y(PcFont::Normal, y, 20), kPrograms[i],
               chosen ? pc_colour::white : pc_colour::black);
    }
    const bool ok = pc_dialog_button(ui, r.x + 132, r.y + 167, 75, "OK", true, true);
    const bool cancel_button = pc_dialog_button(ui, r.x + 214, r.y + 167, 75, "Отмена", true, true);
    consume_inside(ui, r);
    // OK wins over cancelling in the same frame.
    if (ok)
        open_with_now(game);
    else if (cancel || cancel_button)
        h.open_with = false;
}

} // namespace

// Only a valid selection of a real entry can be confirmed; invented entries return without a
// dialog. The path is joined from the current place now, so later changes to the selection do not
// change what gets deleted.
void explorer_confirm_delete(GameState& game) {
    const ExplorerState& ex = game.pc.docs.explorer;
    if (ex.selected < 0 || ex.selected >= static_cast<int>(ex.entries.size())) return;
    const pcfs::Entry& entry = ex.entries[static_cast<size_t>(ex.selected)];
    if (!entry.real()) return;
    DocsHost& h = host(game);
    h.confirm_delete = true;
    h.delete_path = pcfs::join(ex.place.path, entry.name);
    h.delete_folder = entry.folder;
}

void explorer_properties(GameState& game, const pcfs::Entry& entry, const std::string& path) {
    DocsHost& h = host(game);
    h.properties = true;
    h.properties_entry = entry;
    h.properties_path = path;
    // A folder's content is counted once, when the dialog opens.
    h.properties_stats = entry.real() && entry.folder ? game.pc.disk.folder_stats(path) : plat::RootStats{};
}

void explorer_open_with(GameState& game, const std::string& path) {
    DocsHost& h = host(game);
    h.open_with = true;
    h.open_with_path = path;
    // The preselection follows browser_first: 1 for the listed web and picture extensions,
    // otherwise 0.
    h.open_with_choice = browser_first(pcfs::name_of(path)) ? 1 : 0;
}

bool explorer_dialog_up(const GameState& game) {
    const DocsHost& h = game.pc.docs.host;
    return h.confirm_delete || h.properties || h.open_with;
}

bool explorer_dialog_contains(const GameState& game, int x, int y) {
    const DocsHost& h = game.pc.docs.host;
    return (h.confirm_delete && kDelete.contains(x, y)) || (h.properties && kProperties.contains(x, y)) ||
           (h.open_with && kOpenWith.contains(x, y));
}

// Only one dialog runs per frame, in this priority: delete, then Properties, then "Открыть с
// помощью". If several flags are set, the others wait until the first closes.
void explorer_dialogs(GameState& game) {
    const DocsHost& h = host(game);
    if (h.confirm_delete)
        delete_dialog(game);
    else if (h.properties)
        properties_dialog(game);
    else if (h.open_with)
        open_with_dialog(game);
}

// Any open dialog takes the whole keyboard, even when the key does nothing. Return closes
// Properties and accepts "Открыть с помощью", but leaves the delete confirmation untouched.
bool explorer_dialog_keys(GameState& game) {
    PcUi& ui = game.pc.ui;
    DocsHost& h = host(game);
    if (!explorer_dialog_up(game)) return false;
    if (ui.in.key(vk::Return)) {
        if (h.properties)
            h.properties = false;
        else if (h.open_with)
            open_with_now(game);
    }
    return true;
}

// Esc closes the delete confirmation on its own. Otherwise it closes both Properties and "Открыть
// с помощью", and returns false only when neither is up.
bool explorer_dialog_escape(GameState& game) {
    DocsHost& h = host(game);
    if (h.confirm_delete) {
        h.confirm_delete = false;
        return true;
    }
    if (!h.properties && !h.open_with) return false;
    h.properties = h.open_with = false;
    return true;
}
