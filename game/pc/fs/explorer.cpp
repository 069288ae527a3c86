// Explorer's window: title bar boxes, menu bar, toolbar, address, the content in three views with
// renaming in place, the status bar, the create menu, the context menus and the keys.
#include "game/pc/fs/explorer.h"

#include "common/keys.h"
#include "game/game_state.h"
#include "game/pc/fs/documents.h"
#include "game/pc/fs/explorer_local.h"
#include "game/pc/shell/shell_local.h"

#include <algorithm>
#include <array>

using explorer::Rect;
using explorer::View;
using pcfs::Entry;
using pcfs::Location;
using pcfs::Place;

namespace {

// The current real folder's listing is read again once this many seconds of world running time
// have passed since the last read; auto_refresh makes the check.
constexpr double kRefreshSeconds = 1.5;
// kMenuW and kSubmenuW are the context menu and submenu widths in pixels; kRenameCapacity is the
// size limit passed to the rename edit box, both when drawing it and when feeding it keys.
constexpr int kMenuW = 190, kSubmenuW = 130, kRenameCapacity = 120;

// Explorer's state sits inside the documents state, next to Notepad's and the host's; both
// overloads reach it there.
ExplorerState& state(GameState& game) {
    return game.pc.docs.explorer;
}
const ExplorerState& state(const GameState& game) {
    return game.pc.docs.explorer;
}

// The window rectangle depends only on the maximised flag, so drawing and hit tests recompute it
// from that flag each time.
Rect window(const ExplorerState& ex) {
    return explorer::window_rect(ex.maximised);
}

// Null when nothing is selected (-1) or when the index lies past the listing, so callers can test
// the pointer instead of checking the index themselves.
const Entry* selected_entry(const ExplorerState& ex) {
    return ex.selected >= 0 && ex.selected < static_cast<int>(ex.entries.size())
               ? &ex.entries[static_cast<size_t>(ex.selected)]
               : nullptr;
}

// Only a Real place is a folder on the actual disk. Create, delete, rename, paste and the
// clipboard all check this first, because the other places list fixed items.
bool real_folder(const ExplorerState& ex) {
    return ex.place.location == Location::Real;
}

// The path of an entry of the current real folder.
std::string entry_path(const ExplorerState& ex, const Entry& entry) {
    // Meaningful only in a Real place: it joins the place's path with the entry's name.
    return pcfs::join(ex.place.path, entry.name);
}

// Files Notepad may edit: real entries that are not folders and end in .htm, .html or .txt.
bool editable(const Entry& entry) {
    return entry.real() && !entry.folder &&
           (pcfs::extension_is(entry.name, ".htm") || pcfs::extension_is(entry.name, ".html") ||
            pcfs::extension_is(entry.name, ".txt"));
}

// Real picture files. These get thumbnails and the wallpaper item, and opening them starts the
// browser.
bool picture(const Entry& entry) {
    return entry.real() && !entry.folder &&
           (pcfs::extension_is(entry.name, ".gif") || pcfs::extension_is(entry.name, ".jpg") ||
            pcfs::extension_is(entry.name, ".jpeg") || pcfs::extension_is(entry.name, ".bmp"));
}

// Plain messages all go through the host's Information box.
void info(GameState& game, std::string_view text) {
    docs_message(game, DocBox::Information, text);
}

// A disk operation can report a message, a sound, both or neither. Each part is shown only if
// present, so a quiet failure shows nothing.
void show_failure(GameState& game, const pcfs::Outcome& outcome) {
    if (!outcome.message.empty()) info(game, outcome.message);
    if (outcome.sound) pc_play(game.pc.ui, pc_sound::notice, 0.2f);
}

// Rereads the current place in the current sort order. It then reselects, by name, the entry equal
// to keep, so a selection survives a relist even when its index changes; an empty keep, or a name
// that has gone, leaves nothing selected. It stamps refreshed_at and clamps the scroll row,
// because the new listing may be shorter.
void list_place(GameState& game, std::string_view keep) {
    ExplorerState& ex = state(game);
    ex.entries = game.pc.disk.list(ex.place, ex.sort);
    // Cleared first because the old index may now point at a different entry.
    ex.selected = -1;
    if (!keep.empty())
        for (size_t i = 0; i < ex.entries.size(); ++i)
            if (ex.entries[i].name == keep) ex.selected = static_cast<int>(i);
    ex.refreshed_at = game.world.running_time;
    const Rect r = window(ex);
    ex.first_row = explorer::clamp_first_row(explorer::grid(ex.view, r.w, r.h), ex.first_row,
                                             static_cast<int>(ex.entries.size()));
}

// Moving to a place closes the menus and the create menu, cancels any rename without committing
// it, and forgets the pending double click. All of these hold indices into the old listing. The
// new place is then listed from its top with no selection.
void go_to(GameState& game, Place place) {
    ExplorerState& ex = state(game);
    ex.place = std::move(place);
    ex.menu = ExplorerMenu::None;
    ex.menu_open = 0;
    ex.create_menu = false;
    ex.renaming = -1;
    ex.first_row = 0;
    ex.last_click_entry = -1;
    list_place(game, {});
}

// Showing the window also un-minimises it and puts Explorer in front of Notepad through the host.
void show(GameState& game) {
    ExplorerState& ex = state(game);
    ex.open = true;
    ex.minimised = false;
    docs_bring_front(game, DocWindow::Explorer);
}

// Ignored for an index outside the listing and outside real folders. The name is copied into
// rename_text, and the edit state for that string is reset. The caret is then placed at
// rename_selection_end, which takes the name and whether it is a folder.
void start_rename(GameState& game, int index) {
    ExplorerState& ex = state(game);
    if (index < 0 || index >= static_cast<int>(ex.entries.size()) || !real_folder(ex)) return;
    const Entry& entry = ex.entries[static_cast<size_t>(index)];
    ex.selected = ex.renaming = index;
    ex.rename_text = entry.name;
    // The edit state is found by the address of rename_text. rename_box and explorer_keys ask for
    // the same slot with the same pointer, so all three share one caret and selection.
    EditState& edit = pc_edit_slot(game.pc.ui, &ex.rename_text, static_cast<int>(ex.rename_text.size()));
    edit = EditState{};
    edit.caret = explorer::rename_selection_end(entry.name, entry.folder);
    edit.anchor = 1; // the selection runs from the start of the name
    // shown_at takes the UI clock's time at which the box appeared.
    edit.shown_at = game.pc.ui.in.time;
}

// The old name is copied and renaming is cleared before the disk call, so the box closes whatever
// the outcome. Only a change relists, and the entry is then reselected under the name the disk
// reports in outcome.name.
void commit_rename(GameState& game) {
    ExplorerState& ex = state(game);
    if (ex.renaming < 0) return;
    const std::string current = ex.entries[static_cast<size_t>(ex.renaming)].name;
    ex.renaming = -1;
    const pcfs::Outcome outcome = game.pc.disk.rename(ex.place.path, current, ex.rename_text);
    show_failure(game, outcome);
    if (outcome.changed) list_place(game, outcome.name);
}

// This deletes nothing itself. It only raises the host's delete confirmation, and only for a
// selected entry in a real folder.
void delete_selection(GameState& game) {
    const ExplorerState& ex = state(game);
    if (real_folder(ex) && selected_entry(ex)) explorer_confirm_delete(game);
}

// Creates a new item of the given kind in the real folder and closes the create menu in any case.
// On success the new item is selected by its reported name. With rename set it goes straight into
// renaming, as the context menu's Create does; the toolbar's create menu passes false.
void create(GameState& game, pcfs::NewItem what, bool rename) {
    ExplorerState& ex = state(game);
    ex.create_menu = false;
    if (!real_folder(ex)) return;
    const pcfs::Outcome outcome = game.pc.disk.create(ex.place.path, what);
    show_failure(game, outcome);
    if (!outcome.changed) return;
    list_place(game, outcome.name);
    // ex.selected was just set by list_place. If the new name was not found it is -1, and
    // start_rename returns without doing anything.
    if (rename) start_rename(game, ex.selected);
}

// Pastes the disk's clipboard into the current real folder. It relists even when nothing changed,
// keeping the selection by name, and shows any failure.
void paste(GameState& game) {
    ExplorerState& ex = state(game);
    if (!real_folder(ex)) return;
    show_failure(game, game.pc.disk.paste(ex.place.path));
    // The selected name is read here, before list_place clears the selection.
    list_place(game, selected_entry(ex) ? selected_entry(ex)->name : std::string());
}

// Only a selected real entry in a real folder reaches the disk's clipboard, by its full path; the
// flag chooses cut or copy.
void put_on_clipboard(GameState& game, bool cut) {
    const ExplorerState& ex = state(game);
    const Entry* entry = selected_entry(ex);
    if (!entry || !entry->real() || !real_folder(ex)) return;
    if (cut)
        game.pc.disk.cut(entry_path(ex, *entry));
    else
        game.pc.disk.copy(entry_path(ex, *entry));
}

// The desktop is the top of the tree, so Up does nothing there. Elsewhere pcfs::up gives the
// parent place, and go_to lists it afresh.
void go_up(GameState& game) {
    const ExplorerState& ex = state(game);
    if (ex.place.location == Location::Desktop) return;
    go_to(game, pcfs::up(ex.place));
}

// A new view means a new grid shape, so the scroll returns to the first row instead of being
// clamped.
void set_view(GameState& game, View view) {
    ExplorerState& ex = state(game);
    ex.view = view;
    ex.first_row = 0;
}

// [Opening]

void open_fixed(GameState& game, const Entry& entry) {
    // A fixed item does one of three things: it moves Explorer to another place, shows a message,
    // or starts a program. Item numbers without an explicit case fall through to the program table
    // below.
    switch (entry.item) {
        case pcfs::kItemMyDocuments:
            go_to(game, {Location::Real, ""});
            return;
        case pcfs::kItemMyComputer:
            go_to(game, {Location::Computer, ""});
            return;
        case pcfs::kItemDriveC:
            go_to(game, {Location::DriveC, ""});
            return;
        case pcfs::kItemControlPanel:
            go_to(game, {Location::ControlPanel, ""});
            return;
        case pcfs::kItemProgramFiles:
            go_to(game, {Location::ProgramFiles, ""});
            return;
        case pcfs::kItemWinnt:
            info(game, "Эта папка содержит файлы, нужные для работы Шиндоус 2000. Изменять их не нужно.");
            return;
        case pcfs::kItemDriveA:
            info(game, "Нет доступа к A:\\. Устройство не готово: в дисководе нет дискеты.");
            return;
        case pcfs::kItemDriveD:
            info(game, "Нет доступа к D:\\. Устройство не готово: в дисководе нет компакт-диска.");
            return;
        case pcfs::kItemRecycleBin:
            info(game, "Корзина пуста.");
            return;
        case pcfs::kItemBrowser:
            shell_open_program(game, Program::Browser);
            return;
        case pcfs::kItemDateTime:
            info(game, "Дата и время: щёлкни по часам на панели задач.");
            return;
        case pcfs::kItemModems:
            // The text depends on game.life.modem: 2 and 1 each pick their own message, and any
            // other value picks the third.
            info(game, game.life.modem == 2
                           ? "Модемы: «Hayes compatible 56K External» на COM1 — работает нормально."
                       : game.life.modem == 1
                           ? "Модемы: не найдены. Модем в коробке — подключи его к COM1."
                           : "Модемы: не установлены. Модем продаётся в магазине «Бит и Байт».");
            return;
        case pcfs::kItemDisplay:
            info(game, "Экран: 640x480, 256 цветов. Монитор DialTron 14\".");
            return;
        case pcfs::kItemSound:
            info(game, "Звук: Sound Blaster 16 — работает нормально.");
            return;
        default:
            break;
    }
    // Indexed by the item's offset from kItemFirstProgram. For example, kItemFirstProgram + 1
    // opens Notepad and kItemFirstProgram + 6 opens Dialup.
    static constexpr Program kPrograms[] = {Program::Browser,    Program::Notepad,     Program::MyDocuments,
                                            Program::Compressor, Program::ButtonMaker, Program::Minesweeper,
                                            Program::Dialup};
    const int program = entry.item - pcfs::kItemFirstProgram;
    // Item numbers outside the table open nothing.
    if (program >= 0 && program < static_cast<int>(std::size(kPrograms)))
        shell_open_program(game, kPrograms[program]);
}

// Folders are entered in place. .txt files go to Notepad, pages and pictures start the browser,
// and .exe files and unknown extensions only get an explaining message. The order matters, because
// a folder is tested before any extension.
void open_real(GameState& game, const Entry& entry, const std::string& path) {
    if (entry.folder) {
        go_to(game, {Location::Real, path});
    } else if (pcfs::extension_is(entry.name, ".txt")) {
        notepad_open_file(game, path);
    } else if (pcfs::extension_is(entry.name, ".htm") || pcfs::extension_is(entry.name, ".html") ||
               picture(entry)) {
        shell_open_program(game, Program::Browser); // the page arrives with the browser
    } else if (pcfs::extension_is(entry.name, ".exe")) {
        info(game, "Эта программа для Шиндоус 2000 устанавливается из «Загрузок» после скачивания.");
    } else {
        info(game,
             "«" + entry.name + "»: такие файлы Шиндоус 2000 открывать не умеет. Картинки — GIF, JPG, BMP.");
    }
}

// The entry is copied rather than referenced, because opening a folder relists through go_to and
// would invalidate a reference into entries.
void open_entry(GameState& game, int index) {
    const ExplorerState& ex = state(game);
    if (index < 0 || index >= static_cast<int>(ex.entries.size())) return;
    const Entry entry = ex.entries[static_cast<size_t>(index)];
    if (entry.real())
        open_real(game, entry, entry_path(ex, entry));
    else
        open_fixed(game, entry);
}

// Opens the selected file in Notepad if it is editable and in a real folder. This is the only way
// .htm and .html files reach Notepad, since opening them starts the browser.
void edit_selection(GameState& game) {
    const ExplorerState& ex = state(game);
    if (const Entry* entry = selected_entry(ex); entry && editable(*entry) && real_folder(ex))
        notepad_open_file(game, entry_path(ex, *entry));
}

// [Title bar, menus, toolbar]

void title_boxes(GameState& game, const Rect& r, bool active) {
    PcUi& ui = game.pc.ui;
    ExplorerState& ex = state(game);
    const int y = r.y + 5;
    if (pc_minimise_box(ui, r.x + r.w - 55, y, active)) ex.minimised = true;
    const int x = r.x + r.w - 39;
    pc_bevel(ui, x, y, 16, 14, Bevel::Raised);
    ui.painter->fill(x + 3, y + 2, 9, 9, pc_colour::black);
    ui.painter->fill(x + 4, y + 4, 7, 6, pc_colour::face);
    if (active && ui.in.left_click && ui.in.in(x, y, 16, 14)) {
        ui.in.left_click = false;
        pc_play(ui, pc_sound::click, 0.4f);
        ex.maximised = !ex.maximised;
    }
    // Closing also clears maximised, so the next opening starts at normal size.
    if (active && pc_close_box_clicked(ui, r.x, r.y, r.w)) {
        pc_play(ui, pc_sound::click, 0.4f);
        ex.open = false;
        ex.maximised = false;
    }
}

// Parallel to kMenuWidths: menu n has the title kMenuTitles[n] and a dropdown kMenuWidths[n]
// pixels wide.
constexpr std::string_view kMenuTitles[] = {"Файл", "Правка", "Вид", "Справка"};
constexpr int kMenuWidths[] = {170, 170, 190, 170};

// The menu and item are packed as menu*10+item. For example, View (2) and its sixth row, Refresh
// (5), give 25. The separator rows (File's 4 and View's 3) and any unlisted pair reach the default
// and do nothing.
void menu_choice(GameState& game, int menu, int item) {
    ExplorerState& ex = state(game);
    switch (menu * 10 + item) {
        case 0: // Файл: Создать
            ex.create_menu = real_folder(ex);
            break;
        case 1:
            open_entry(game, ex.selected);
            break;
        case 2:
            edit_selection(game);
            break;
        case 3:
        // File's Delete (0*10+3) and Edit's Delete (1*10+0) run the same code.
        case 10: // Правка: Удалить
            delete_selection(game);
            break;
        case 5:
            ex.open = false;
            ex.maximised = false;
            break;
        case 11:
            ex.selected = -1;
            break;
        case 20:
        case 21:
        case 22:
            // View rows 0 to 2 map directly onto the View enum's values.
            set_view(game, static_cast<View>(item));
            break;
        case 24:
            go_up(game);
            break;
        case 25:
            list_place(game, selected_entry(ex) ? selected_entry(ex)->name : std::string());
            break;
        case 30:
            shell_open_help(game);
            break;
        case 31:
            info(game, "Проводник Шиндоус 2000. Папка «Мои документы\\Dialgrad Veve» — настоящая папка на "
                       "твоём ПК.");
            break;
        default:
            break;
    }
}

// menu_open counts from 1, with 0 meaning closed, so menu is the zero-based index. Each dropdown
// greys the rows that need a selection, an editable file or a real folder. Dismissing the dropdown
// clears menu_open, and a chosen row goes to menu_choice.
void menu_drop(GameState& game, const Rect& r, int title_x, bool active) {
    ExplorerState& ex = state(game);
    const int menu = ex.menu_open - 1;
    const Entry* entry = selected_entry(ex);
    const bool real = real_folder(ex);
    const bool removable = entry && real;
    bool open = true;
    int chosen = -1;
    const int x = title_x, y = r.y + 23 + 19, w = kMenuWidths[menu];
    switch (menu) {
        case 0: {
            static constexpr std::string_view items[] = {"Создать",      "Открыть", "Изменить",
                                                         "Удалить\tDel", "",        "Закрыть"};
            // The greyed rows mirror the checks menu_choice's targets make themselves, such as
            // real_folder in create and delete_selection.
            const bool disabled[] = {!real,      !entry, !(entry && editable(*entry) && real),
                                     !removable, false,  false};
            chosen = pc_drop_menu(game.pc.ui, x, y, w, items, 6, nullptr, open, active, disabled);
            break;
        }
        case 1: {
            static constexpr std::string_view items[] = {"Удалить\tDel", "Снять выделение"};
            const bool disabled[] = {!removable, false};
            chosen = pc_drop_menu(game.pc.ui, x, y, w, items, 2, nullptr, open, active, disabled);
            break;
        }
        case 2: {
            static constexpr std::string_view items[] = {
                "Значки", "Таблица", "Эскизы", "", "Вверх на один уровень", "Обновить\tF5"};
            const bool checks[] = {ex.view == View::Icons,
                                   ex.view == View::Table,
                                   ex.view == View::Thumbnails,
                                   false,
                                   false,
                                   false};
            const bool disabled[] = {false, false, false, false, ex.place.location == Location::Desktop,
                                     false};
            chosen = pc_drop_menu(game.pc.ui, x, y, w, items, 6, checks, open, active, disabled);
            break;
        }
        // Any other index is the fourth menu, Help, which has no greyed rows.
        default: {
            static constexpr std::string_view items[] = {"Вызов справки", "О программе"};
            chosen = pc_drop_menu(game.pc.ui, x, y, w, items, 2, nullptr, open, active);
            break;
        }
    }
    // Closing comes before acting, so an action that opens something else does not leave this menu
    // open.
    if (!open) ex.menu_open = 0;
    if (chosen >= 0) menu_choice(game, menu, chosen);
}

void toolbar_separator(PcUi& ui, int x, int y) {
    ui.painter->fill(x, y + 2, 1, 18, pc_colour::shadow);
    ui.painter->fill(x + 1, y + 2, 1, 18, pc_colour::white);
}

// Buttons are laid out left to right. The lambda draws each one at the running x and advances x by
// its width plus 2, so a button's place depends on the labels before it.
void toolbar(GameState& game, const Rect& r, bool active) {
    PcUi& ui = game.pc.ui;
    ExplorerState& ex = state(game);
    const PcPainter& p = *ui.painter;
    const int y = r.y + 46;
    const bool real = real_folder(ex);
    const Entry* entry = selected_entry(ex);
    int x = r.x + 6;
    const auto button = [&](std::string_view label, bool available) {
        const bool clicked = pc_flat_button(ui, x, y, label, available, active);
        x += pc_flat_button_width(p, label) + 2;
        return clicked;
    };
    if (button("Вверх", ex.place.location != Location::Desktop)) go_up(game);
    toolbar_separator(ui, x + 2, y);
    x += 8;
    if (button("Создать", real)) ex.create_menu = !ex.create_menu;
    // The create dropdown opens under the Create button. Its left edge is recovered by stepping
    // back over that button's width and gap after the lambda has moved x past it.
    const int create_x = x - pc_flat_button_width(p, "Создать") - 2;
    if (button("Удалить", real && entry)) delete_selection(game);
    if (button("Открыть", entry != nullptr)) open_entry(game, ex.selected);
    toolbar_separator(ui, x + 2, y);
    x += 8;
    static constexpr std::string_view kViews[] = {"Вид: значки", "Вид: таблица", "Вид: эскизы"};
    // The view button cycles Icons, Table, Thumbnails and back again. For example, from Thumbnails
    // (2), (2+1)%3 gives Icons (0).
    if (button(kViews[static_cast<int>(ex.view)], true))
        set_view(game, static_cast<View>((static_cast<int>(ex.view) + 1) % 3));
    // Stored for create_menu, which draws the dropdown later in the same frame.
    ex.create_x = create_x;
}

void etched_line(PcUi& ui, int x, int y, int w) {
    ui.painter->fill(x, y, w, 1, pc_colour::shadow);
    ui.painter->fill(x, y + 1, w, 1, pc_colour::white);
}

// When the address is wider than the box, bytes are dropped from its front one at a time until the
// rest fits, so the end of the path stays visible.
void address_row(GameState& game, const Rect& r) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    const int y = r.y + 72;
    p.text(PcFont::Normal, r.x + 8, p.center_y(PcFont::Normal, y, 20), "Адрес", pc_colour::black);
    pc_bevel(ui, r.x + 50, y, r.w - 56, 20, Bevel::SunkenWhite);
    std::string shown = pcfs::address(state(game).place);
    size_t cut = 0;
    while (cut < shown.size() &&
           pc_text_width(p, PcFont::Normal, std::string_view(shown).substr(cut)) > r.w - 65)
        ++cut;
    p.text(PcFont::Normal, r.x + 54, p.center_y(PcFont::Normal, y, 20), std::string_view(shown).substr(cut),
           pc_colour::black);
}

// With a selection it shows the type, plus the size for real files that are not folders. Without
// one it shows the number of entries. In a real folder a grey note is also right-aligned on the
// same line.
void status_bar(GameState& game, const Rect& r) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    const ExplorerState& ex = state(game);
    const int y = r.y + r.h - 24;
    pc_bevel(ui, r.x + 4, y, r.w - 8, 20, Bevel::Sunken);
    std::string text;
    if (const Entry* entry = selected_entry(ex))
        text = entry->real() && !entry->folder ? pcfs::type_name(*entry) + ", " + pcfs::size_text(entry->size)
                                               : pcfs::type_name(*entry);
    else
        text = "Объектов: " + std::to_string(ex.entries.size());
    const int ty = p.center_y(PcFont::Normal, y, 20);
    p.text(PcFont::Normal, r.x + 9, ty, text, pc_colour::black);
    if (real_folder(ex)) {
        constexpr std::string_view kNote = "Это папка на твоём настоящем ПК";
        p.text(PcFont::Normal, r.x + r.w - 10 - pc_text_width(p, PcFont::Normal, kNote), ty, kNote, 0x606060);
    }
}

// Drawn only while create_menu is set, just under the toolbar at the saved create_x. A chosen row
// creates that item without going into renaming.
void create_menu(GameState& game, bool active) {
    ExplorerState& ex = state(game);
    if (!ex.create_menu) return;
    static constexpr std::string_view items[] = {"Папку", "Текстовый документ", "Страницу HTML"};
    bool open = true;
    const int chosen =
        pc_drop_menu(game.pc.ui, ex.create_x, window(ex).y + 68, 160, items, 3, nullptr, open, active);
    if (!open) ex.create_menu = false;
    if (chosen >= 0) create(game, static_cast<pcfs::NewItem>(chosen), false);
}

// [Content]

constexpr int kThumbnailSide = 128; // pictures are kept this small for their thumbnails

// Only real pictures in a real folder get a thumbnail. The picture store is asked for it below the
// disk's root, at kThumbnailSide and with the running time. Otherwise it returns null, and the
// thumbnail view draws the icon instead.
const PcImage* thumbnail(GameState& game, const Entry& entry) {
    const ExplorerState& ex = state(game);
    if (!picture(entry) || !real_folder(ex)) return nullptr;
    return game.pc.pictures.below_root(game.pc.disk.root(), entry_path(ex, entry), kThumbnailSide,
                                       game.world.running_time);
}

// A picture scaled to fit the box, keeping its proportions, centred.
void draw_fitted(PcPainter& p, const PcImage& image, int x, int y, int w, int h) {
    // The smaller ratio makes the whole picture fit. For example, a 128x64 picture in a 92x68 box
    // takes min(0.72, 1.06) and becomes 92x46, drawn 11 pixels below the box's top.
    const double scale =
        std::min(static_cast<double>(w) / image.width, static_cast<double>(h) / image.height);
    // Each side keeps at least one pixel, so a very thin picture still draws.
    const int dw = std::max(1, static_cast<int>(image.width * scale)),
              dh = std::max(1, static_cast<int>(image.height * scale));
    p.image(image, x + (w - dw) / 2, y + (h - dh) / 2, dw, dh);
}

// Only entries on visible rows are drawn, from first_row*columns up to
// (first_row+visible)*columns, capped at the count. With 4 columns, first_row 2 and 3 visible
// rows, that is entries 8 to 19. An entry being renamed loses its label, because rename_box draws
// the edit box there.
void draw_entries(GameState& game, const Rect& r, const explorer::Grid& g) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    ExplorerState& ex = state(game);
    const int count = static_cast<int>(ex.entries.size());
    const int first = ex.first_row * g.columns,
              last = std::min(count, (ex.first_row + g.visible) * g.columns);
    // When a scroll bar is shown it takes 16 pixels on the right, so the type column narrows by
    // that much.
    const bool bar = g.rows(count) > g.visible;
    for (int i = first; i < last; ++i) {
        const Entry& entry = ex.entries[static_cast<size_t>(i)];
        const bool selected = i == ex.selected;
        const int cx = r.x + g.cell_x(i), cy = r.y + g.cell_y(i, ex.first_row);
        const bool renaming = i == ex.renaming;
        switch (g.view) {
            case View::Icons:
                pc_icon(ui, pcfs::icon(entry), cx + 24, cy + 2, true, selected);
                if (!renaming) pc_icon_label(ui, cx + 40, cy + 36, 76, entry.name, selected, false);
                break;
            case View::Thumbnails:
                p.fill(cx, cy, 96, 72, selected ? pc_colour::select : 0xA0A0A0);
                p.fill(cx + 1, cy + 1, 94, 70, 0xF4F4F4);
                if (const PcImage* thumb = thumbnail(game, entry))
                    draw_fitted(p, *thumb, cx + 2, cy + 2, 92, 68);
                else
                    pc_icon(ui, pcfs::icon(entry), cx + 32, cy + 20, true, false);
                if (!renaming) pc_icon_label(ui, cx + 48, cy + 74, 94, entry.name, selected, false);
                break;
            case View::Table: {
                pc_icon(ui, pcfs::icon(entry), r.x + 11, cy, false, false);
                const std::string name = pc_fit_text(p, PcFont::Normal, entry.name, 172);
                const int ty = p.center_y(PcFont::Normal, cy, 16);
                if (selected && !renaming) {
                    const int w = pc_text_width(p, PcFont::Normal, name) + 4;
                    p.fill(r.x + 29, cy, w, 16, pc_colour::select);
                    pc_focus_rect(ui, r.x + 29, cy, w, 16);
                }
                if (!renaming)
                    p.text(PcFont::Normal, r.x + 31, ty, name,
                           selected ? pc_colour::white : pc_colour::black);
                if (entry.real() && !entry.folder) {
                    const std::string size = pcfs::size_text(entry.size);
                    p.text(PcFont::Normal, r.x + 274 - pc_text_width(p, PcFont::Normal, size), ty, size,
                           pc_colour::black);
                }
                // The type column starts at 283 and ends 8 pixels from the right edge, less 16
                // when the scroll bar is shown; its text is fitted to that width.
                const int type_w = r.w - 283 - 8 - (bar ? 16 : 0);
                p.text(PcFont::Normal, r.x + 283, ty,
                       pc_fit_text(p, PcFont::Normal, pcfs::type_name(entry), type_w), pc_colour::black);
                break;
            }
        }
    }
}

// Draws three raised column heads. The size head is right-aligned like the sizes below it, and the
// type head stretches to the right edge or the scroll bar but is never narrower than 0.
void table_header(GameState& game, const Rect& r, bool bar) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    const int y = r.y + 97, right = r.x + r.w - 8 - (bar ? 16 : 0);
    const auto header = [&](int x, int w, std::string_view label, bool right_aligned) {
        pc_bevel(ui, x, y, w, 18, Bevel::Raised);
        const int tx = right_aligned ? x + w - 4 - pc_text_width(p, PcFont::Normal, label) : x + 4;
        p.text(PcFont::Normal, tx, p.center_y(PcFont::Normal, y, 18), label, pc_colour::black);
    };
    header(r.x + 8, 200, "Имя", false);
    header(r.x + 208, 70, "Размер", true);
    header(r.x + 278, std::max(0, right - r.x - 278), "Тип", false);
}

// Nothing is drawn when the renamed entry is scrolled out of view. Otherwise a bordered edit box
// goes where that view puts the name: under the icon, under the thumbnail, or over the table's
// name column.
void rename_box(GameState& game, const Rect& r, const explorer::Grid& g) {
    PcUi& ui = game.pc.ui;
    ExplorerState& ex = state(game);
    if (ex.renaming < ex.first_row * g.columns || ex.renaming >= (ex.first_row + g.visible) * g.columns)
        return;
    const int cx = r.x + g.cell_x(ex.renaming), cy = r.y + g.cell_y(ex.renaming, ex.first_row);
    int x = cx + 2, y = cy + 36, w = 76;
    if (g.view == View::Thumbnails) {
        x = cx;
        y = cy + 74;
        w = 96;
    } else if (g.view == View::Table) {
        x = r.x + 28;
        y = cy;
        w = 180;
    }
    ui.painter->fill(x, y, w, 16, pc_colour::black);
    ui.painter->fill(x + 1, y + 1, w - 2, 14, pc_colour::white);
    // This is the same slot start_rename reset, found through rename_text's address.
    EditState& edit = pc_edit_slot(ui, &ex.rename_text, static_cast<int>(ex.rename_text.size()));
    pc_edit_box(ui, edit, ex.rename_text, kRenameCapacity, x + 1, y + 1, w - 2, 14, 0, true, true);
}

// Handles a left or right click inside the content area, but not while the create menu is up. A
// click on the entry being renamed is left to its edit box, and any other click first commits the
// rename. On empty space the selection is cleared and a right click opens the background menu. A
// right click on an entry selects it and opens the item menu. A second left click on the same
// entry within kDoubleClickSeconds opens it.
void content_clicks(GameState& game, const Rect& r, const explorer::Grid& g) {
    PcUi& ui = game.pc.ui;
    ExplorerState& ex = state(game);
    const Rect area{r.x + 6, r.y + 95, r.w - 12, r.h - 121};
    if (!(ui.in.left_click || ui.in.right_click) || !area.contains(ui.in.x, ui.in.y) || ex.create_menu)
        return;
    const int index =
        g.entry_at(ui.in.x - r.x, ui.in.y - r.y, ex.first_row, static_cast<int>(ex.entries.size()));
    if (index >= 0 && index == ex.renaming) return; // the edit box's own
    const bool right = ui.in.right_click;
    // Consumed here, so nothing drawn later in the frame acts on the same click.
    ui.in.left_click = ui.in.right_click = false;
    commit_rename(game);
    if (index < 0) {
        ex.selected = -1;
        if (right) explorer_open_context(game, ExplorerMenu::Background, -1);
        return;
    }
    if (right) {
        ex.selected = index;
        explorer_open_context(game, ExplorerMenu::Item, index);
        return;
    }
    const double now = ui.in.time;
    if (index == ex.last_click_entry && now - ex.last_click_time < explorer::kDoubleClickSeconds) {
        // Forgotten, so a third quick click starts a new pair instead of opening the entry again.
        ex.last_click_entry = -1;
        open_entry(game, index);
        return;
    }
    ex.selected = index;
    ex.last_click_entry = index;
    ex.last_click_time = now;
}

// Order matters within the frame. The wheel and the scroll bar move first_row before clicks are
// mapped to entries and before drawing, so hit tests and drawing use the same rows. Each wheel
// notch scrolls wheel_rows rows for the view, clamped to the listing.
void content(GameState& game, const Rect& r, bool active) {
    PcUi& ui = game.pc.ui;
    ExplorerState& ex = state(game);
    const explorer::Grid g = explorer::grid(ex.view, r.w, r.h);
    const int count = static_cast<int>(ex.entries.size());
    const bool bar = g.rows(count) > g.visible;
    pc_bevel(ui, r.x + 6, r.y + 95, r.w - 12, r.h - 121, Bevel::SunkenWhite);
    if (active) {
        const int notches = pc_wheel_for(ui, TargetExplorer);
        ex.first_row =
            explorer::clamp_first_row(g, ex.first_row - notches * explorer::wheel_rows(ex.view), count);
    }
    if (bar) {
        // In table view the scroll bar starts below the column heads.
        const int top = ex.view == View::Table ? r.y + 116 : r.y + 97;
        pc_scroll_bar(ui, ex.first_row, true, r.x + r.w - 24, top, r.y + r.h - 28 - top, g.rows(count),
                      g.visible, 1, active);
    }
    if (ex.view == View::Table) table_header(game, r, bar);
    if (active) content_clicks(game, r, g);
    // An empty listing draws only the note. Clicks were already handled above, so a right click in
    // an empty folder still opens the background menu.
    if (count == 0) {
        ui.painter->text(PcFont::Normal, r.x + 16, r.y + 105, "Эта папка пуста.", pc_colour::shadow);
        return;
    }
    // Clipping keeps partly visible rows and the rename box inside the sunken area.
    ui.painter->clip(r.x + 8, r.y + 97, r.w - 16 - (bar ? 16 : 0), r.h - 125);
    draw_entries(game, r, g);
    if (ex.renaming >= 0) rename_box(game, r, g);
    ui.painter->unclip();
}

// The listing is read again every 1.5 s, but not while something holds an entry by its place in
// it (renaming, a context menu), which a changed listing would move to another file.
void auto_refresh(GameState& game) {
    ExplorerState& ex = state(game);
    // A pending delete confirmation and an open create menu also hold off the refresh, as do
    // places other than real folders.
    if (!real_folder(ex) || game.pc.docs.host.confirm_delete || ex.create_menu || ex.renaming >= 0 ||
        ex.menu != ExplorerMenu::None)
        return;
    if (game.world.running_time - ex.refreshed_at < kRefreshSeconds) return;
    list_place(game, selected_entry(ex) ? selected_entry(ex)->name : std::string());
}

// [Context menus]

constexpr size_t kMaxContextItems = 16;

// Parallel lists: items[i] is the label drawn, and actions[i] is the ContextAction run when that
// row is chosen; an empty label is a separator.
struct ContextItems {
    std::vector<std::string_view> items;
    std::vector<int> actions; // what each item does (separators: -1)
};

enum ContextAction : int {
    ActOpen,
    ActEdit,
    ActOpenWith,
    ActWallpaper,
    ActCut,
    ActCopy,
    ActDelete,
    ActRename,
    ActProperties,
    ActView,
    ActSort,
    ActRefresh,
    ActPaste,
    ActCreate,
    ActFolderProperties,
};

// Rebuilt from the current menu kind, entry and folder each time the menu is opened, clicked or
// drawn. Row numbers therefore match across those calls only while the listing stays the same,
// which auto_refresh keeps by not relisting while a menu is up.
ContextItems context_items(GameState& game) {
    const ExplorerState& ex = state(game);
    ContextItems out;
    const auto add = [&](std::string_view label, int action) {
        out.items.push_back(label);
        out.actions.push_back(action);
    };
    if (ex.menu == ExplorerMenu::Item) {
        // menu_entry must index the listing here. explorer_open_context receives it from
        // content_clicks' hit test.
        const Entry& entry = ex.entries[static_cast<size_t>(ex.menu_entry)];
        add("Открыть", ActOpen);
        if (editable(entry) && real_folder(ex)) add("Изменить", ActEdit);
        // An editable file gives the largest item menu: Open, Edit, Open with, Cut, Copy, Delete,
        // Rename and Properties plus three separators, 11 rows. Pictures swap Edit for Wallpaper.
        if (entry.real() && !entry.folder) add("Открыть с помощью...", ActOpenWith);
        if (picture(entry)) add("Сделать фоновым рисунком", ActWallpaper);
        if (entry.real()) {
            add("", -1);
            add("Вырезать", ActCut);
            add("Копировать", ActCopy);
            add("", -1);
            add("Удалить", ActDelete);
            add("Переименовать", ActRename);
            add("", -1);
        }
        add("Свойства", ActProperties);
        return out;
    }
    // The background menu of a real folder offers View, Sort, Refresh, Paste, Create and folder
    // Properties. Other places get only View, Refresh and Properties.
    add("Вид", ActView);
    if (real_folder(ex)) {
        add("Упорядочить значки", ActSort);
        add("", -1);
        add("Обновить", ActRefresh);
        add("", -1);
        add("Вставить", ActPaste);
        add("", -1);
        add("Создать", ActCreate);
    } else {
        add("", -1);
        add("Обновить", ActRefresh);
    }
    add("", -1);
    add("Свойства", ActFolderProperties);
    return out;
}

// These three rows open a submenu instead of acting. The submenu's chosen row then arrives as sub
// in context_action.
bool has_submenu(int action) {
    return action == ActView || action == ActSort || action == ActCreate;
}

// Any other action gets the create items, which is what ActCreate needs. Their order matches
// pcfs::NewItem, as in create_menu.
std::vector<std::string_view> submenu_items(int action) {
    if (action == ActView) return {"Значки", "Таблица", "Эскизы"};
    if (action == ActSort) return {"по имени", "по типу", "по размеру", "по дате"};
    return {"Папку", "Текстовый документ", "Страницу HTML"};
}

// Closes the menu first, then acts on the entry it was opened for. ActEdit and ActDelete use the
// selection instead, which the right click that opened the item menu set to that same entry.
void context_action(GameState& game, int action, int sub) {
    ExplorerState& ex = state(game);
    const int index = ex.menu_entry;
    ex.menu = ExplorerMenu::None;
    // Null for the background menu, whose menu_entry is -1.
    const Entry* entry = index >= 0 && index < static_cast<int>(ex.entries.size())
                             ? &ex.entries[static_cast<size_t>(index)]
                             : nullptr;
    switch (action) {
        case ActOpen:
            open_entry(game, index);
            break;
        case ActEdit:
            edit_selection(game);
            break;
        case ActOpenWith:
            if (entry) explorer_open_with(game, entry_path(ex, *entry));
            break;
        case ActWallpaper:
            if (entry && shell_set_wallpaper(game, entry_path(ex, *entry)))
                pc_play(game.pc.ui, pc_sound::notice, 0.2f);
            break;
        case ActCut:
        case ActCopy:
            put_on_clipboard(game, action == ActCut);
            break;
        case ActDelete:
            delete_selection(game);
            break;
        case ActRename:
            start_rename(game, index);
            break;
        case ActProperties:
            if (entry)
                explorer_properties(game, *entry, entry->real() ? entry_path(ex, *entry) : std::string());
            break;
        case ActView:
            set_view(game, static_cast<View>(sub));
            break;
        case ActSort:
            ex.sort = static_cast<pcfs::SortBy>(sub);
            list_place(game, selected_entry(ex) ? selected_entry(ex)->name : std::string());
            break;
        case ActRefresh:
            list_place(game, selected_entry(ex) ? selected_entry(ex)->name : std::string());
            break;
        case ActPaste:
            paste(game);
            break;
        case ActCreate:
            create(game, static_cast<pcfs::NewItem>(sub), true);
            break;
        // Folder properties describe an invented folder entry named with the window's last address
        // part. It carries the place's path only when the folder is real.
        case ActFolderProperties: {
            pcfs::Entry folder;
            folder.folder = true;
            folder.name = explorer_task_label(game);
            explorer_properties(game, folder, real_folder(ex) ? ex.place.path : std::string());
            break;
        }
        default:
            break;
    }
}

// Returns the row under screen y for a menu whose top is menu_y; callers treat a negative result
// as no row.
int row_at(const std::vector<std::string_view>& items, int menu_y, int y) {
    return pc_menu_row_at(items.data(), static_cast<int>(items.size()), menu_y, y);
}

int row_y(const std::vector<std::string_view>& items, int row, int menu_y) {
    return pc_menu_row_y(items.data(), row, menu_y);
}

// The submenu opens to the right of the context menu, overlapping it by 3 pixels. When menu_x +
// 316 would pass kPcScreenW, it opens to the left instead. Its top sits 2 pixels above the row
// that opened it.
void submenu_origin(const ExplorerState& ex, const ContextItems& menu, int& x, int& y) {
    x = ex.menu_x + kMenuW - 3;
    if (ex.menu_x + 316 > kPcScreenW) x = ex.menu_x - kSubmenuW + 3;
    y = row_y(menu.items, ex.submenu, ex.menu_y) - 2;
}

} // namespace

// [Shared with the dialogs]

void explorer_open_context(GameState& game, ExplorerMenu menu, int entry) {
    // Records the menu kind and entry, clears the submenu and hover, and places the menu at the
    // pointer. It is pushed left and up so it fits on screen and above the taskbar: a click nearer
    // than kMenuW to the right edge opens the menu at kPcScreenW - kMenuW.
    ExplorerState& ex = state(game);
    PcUi& ui = game.pc.ui;
    ex.menu = menu;
    ex.menu_entry = entry;
    ex.submenu = -1;
    ex.menu_hover = -1;
    const ContextItems items = context_items(game);
    const int h = pc_menu_height(items.items.data(), static_cast<int>(items.items.size()));
    ex.menu_x = std::max(0, std::min(ui.in.x, kPcScreenW - kMenuW));
    ex.menu_y = std::max(0, std::min(ui.in.y, kPcTaskbarY - h));
}

// Relists the current place and keeps the selection by name.
void explorer_relist(GameState& game) {
    const ExplorerState& ex = state(game);
    list_place(game, selected_entry(ex) ? selected_entry(ex)->name : std::string());
}

// [Public]

void explorer_open(GameState& game, int folder) {
    // Folder 0, or any number outside 1 to 3, opens the top of the real folder. A named subfolder
    // that is missing on disk also falls back to the top.
    static constexpr const char* kFolders[] = {"", pcfs::kPicturesFolder, pcfs::kSitesFolder,
                                               pcfs::kDownloadsFolder};
    std::string path = folder > 0 && folder < 4 ? kFolders[folder] : "";
    if (!path.empty() && !game.pc.disk.is_folder(path)) path.clear();
    show(game);
    go_to(game, {Location::Real, path});
}

void explorer_open_computer(GameState& game) {
    show(game);
    go_to(game, {Location::Computer, ""});
}

void explorer_open_control_panel(GameState& game) {
    show(game);
    go_to(game, {Location::ControlPanel, ""});
}

// A folder path is simply shown. For a file, Explorer moves to the file's folder and opens the
// entry whose name matches, which may start Notepad or the browser or show a message.
void explorer_open_path(GameState& game, const std::string& path) {
    ExplorerState& ex = state(game);
    if (game.pc.disk.is_folder(path)) {
        show(game);
        go_to(game, {Location::Real, path});
        return;
    }
    const Place previous = ex.place;
    go_to(game, {Location::Real, std::string(pcfs::folder_of(path))});
    for (size_t i = 0; i < ex.entries.size(); ++i)
        if (ex.entries[i].name == pcfs::name_of(path)) {
            ex.selected = static_cast<int>(i);
            open_entry(game, ex.selected);
        }
    // Opening a file never calls show, so a closed Explorer stays closed and only gets its
    // previous place back; an open one stays in the file's folder.
    if (!ex.open) go_to(game, previous);
}

// A closed window is not relisted; go_to relists when it is next opened.
void explorer_refresh(GameState& game) {
    if (state(game).open) explorer_relist(game);
}

// A minimised window counts as not open for drawing, hit tests, keys and rename checks.
bool explorer_is_open(const GameState& game) {
    return state(game).open && !state(game).minimised;
}

bool explorer_contains(const GameState& game, int x, int y) {
    return explorer_is_open(game) && window(state(game)).contains(x, y);
}

// Runs each frame while the window is shown. The order is: refresh, frame and title boxes, menu
// bar, body, then the dropdowns last, so they draw over the body. Finally any click left inside
// the window is swallowed.
void explorer_frame(GameState& game, bool active) {
    ExplorerState& ex = state(game);
    if (!explorer_is_open(game)) return;
    PcUi& ui = game.pc.ui;
    auto_refresh(game);
    const Rect r = window(ex);
    const std::string address = pcfs::address(ex.place);
    // The title uses only the part of the address after its last backslash, the same rule
    // explorer_task_label applies.
    const size_t slash = address.rfind('\\');
    pc_window_frame(ui, r.x, r.y, r.w, r.h,
                    (slash == std::string::npos ? address : address.substr(slash + 1)) + " — Проводник",
                    active);
    title_boxes(game, r, active);
    // The title boxes may have just closed or minimised the window, so the body is skipped this
    // frame.
    if (!ex.open || ex.minimised) return;
    int title_x = r.x + 4;
    pc_menu_bar(ui, r.x + 4, r.y + 23, kMenuTitles, 4, ex.menu_open, active, &title_x);
    // An open menu takes every click: the window under it sees none.
    const PcInput input = ui.in;
    const bool menu_up = ex.menu_open != 0 || ex.create_menu;
    if (menu_up) ui.in.left_click = ui.in.right_click = false;
    etched_line(ui, r.x + 4, r.y + 42, r.w - 8);
    toolbar(game, r, active && !menu_up);
    etched_line(ui, r.x + 4, r.y + 69, r.w - 8);
    address_row(game, r);
    content(game, r, active);
    status_bar(game, r);
    // The clicks hidden from the toolbar and content while a dropdown is up are restored here, so
    // the dropdowns drawn next can still take them.
    if (menu_up) {
        ui.in.left_click = input.left_click;
        ui.in.right_click = input.right_click;
    }
    if (ex.menu_open != 0) menu_drop(game, r, title_x, active);
    create_menu(game, active);
    // Any other click inside the window is its own.
    if (r.contains(ui.in.x, ui.in.y)) ui.in.left_click = ui.in.right_click = false;
}

// True only while a rename is pending and the window is open and not minimised.
bool explorer_renaming(const GameState& game) {
    return state(game).renaming >= 0 && explorer_is_open(game);
}

// While renaming, keys go only to the edit box: Enter commits and Escape cancels without renaming.
// Otherwise Backspace goes up, Delete asks to delete, F5 relists, F2 renames and Enter opens. In
// real folders Ctrl+C, X and V use the clipboard, and the arrow, paging, Home and End keys move
// the selection.
void explorer_keys(GameState& game) {
    PcUi& ui = game.pc.ui;
    ExplorerState& ex = state(game);
    if (!explorer_is_open(game)) return;
    if (ex.renaming >= 0) {
        // Characters a name cannot hold never reach the box.
        ui.in.typed_count = pcfs::drop_forbidden_chars(ui.in.typed.data(), ui.in.typed_count);
        EditState& edit = pc_edit_slot(ui, &ex.rename_text, static_cast<int>(ex.rename_text.size()));
        const unsigned result = pc_edit_keys(ui, edit, ex.rename_text, kRenameCapacity, 0);
        if (result & EditSubmit) commit_rename(game);
        if (result & EditEscape) ex.renaming = -1;
        return;
    }
    const bool real = real_folder(ex);
    if (ui.in.key(vk::Back)) go_up(game);
    if (ui.in.key(vk::Delete)) delete_selection(game);
    if (ui.in.key(vk::F5)) explorer_relist(game);
    if (ui.in.key(vk::F2)) start_rename(game, ex.selected);
    if (ui.in.key(vk::Return)) open_entry(game, ex.selected);
    if (real && ui.in.ctrl) {
        if (ui.in.key('C')) put_on_clipboard(game, false);
        if (ui.in.key('X')) put_on_clipboard(game, true);
        if (ui.in.key('V')) paste(game);
    }
    const Rect r = window(ex);
    const explorer::Grid g = explorer::grid(ex.view, r.w, r.h);
    // When move_selection returns false, the key had nothing to move, and the selection and scroll
    // stay as they were.
    for (int key : {vk::Left, vk::Right, vk::Up, vk::Down, vk::Prior, vk::Next, vk::Home, vk::End}) {
        explorer::Move move;
        if (ui.in.key(key) && explorer::move_selection(g, key, ex.selected, ex.first_row,
                                                       static_cast<int>(ex.entries.size()), move)) {
            ex.selected = move.selected;
            ex.first_row = move.first_row;
        }
    }
}

// Escape first cancels a rename and then closes the create menu. The result says whether the key
// was used, so the caller can give it to something else otherwise.
bool explorer_escape(GameState& game) {
    ExplorerState& ex = state(game);
    if (ex.renaming >= 0 && explorer_is_open(game)) {
        ex.renaming = -1;
        return true;
    }
    if (!ex.create_menu) return false;
    ex.create_menu = false;
    return true;
}

// Gives the part of the address after its last backslash, or the whole address when it has none,
// the same text the window title starts with.
std::string explorer_task_label(const GameState& game) {
    const std::string address = pcfs::address(state(game).place);
    const size_t slash = address.rfind('\\');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

// While a context menu is up, this takes any click and reports true; otherwise it returns false. A
// left click in the open submenu runs that row. A click outside the main menu closes it. A left
// click on a submenu row opens that submenu, and a left click on Paste with nothing to paste does
// nothing. Any other left click runs the row's action, while right clicks inside the menu do
// nothing.
bool explorer_context_click(GameState& game) {
    PcUi& ui = game.pc.ui;
    ExplorerState& ex = state(game);
    if (ex.menu == ExplorerMenu::None || !(ui.in.left_click || ui.in.right_click)) return false;
    const bool left = ui.in.left_click;
    ui.in.left_click = ui.in.right_click = false;
    const ContextItems menu = context_items(game);
    const int count = static_cast<int>(menu.items.size());
    if (ex.submenu >= 0) {
        int sx = 0, sy = 0;
        submenu_origin(ex, menu, sx, sy);
        const std::vector<std::string_view> sub =
            submenu_items(menu.actions[static_cast<size_t>(ex.submenu)]);
        if (ui.in.in(sx, sy, kSubmenuW, pc_menu_height(sub.data(), static_cast<int>(sub.size())))) {
            const int row = row_at(sub, sy, ui.in.y);
            if (left && row >= 0) {
                pc_play(ui, pc_sound::click, 0.3f);
                context_action(game, menu.actions[static_cast<size_t>(ex.submenu)], row);
            }
            return true;
        }
    }
    if (!ui.in.in(ex.menu_x, ex.menu_y, kMenuW, pc_menu_height(menu.items.data(), count))) {
        ex.menu = ExplorerMenu::None;
        return true;
    }
    const int row = row_at(menu.items, ex.menu_y, ui.in.y);
    if (!left || row < 0) return true;
    const int action = menu.actions[static_cast<size_t>(row)];
    if (has_submenu(action)) {
        ex.submenu = row;
        return true;
    }
    // Paste with nothing to paste swallows the click silently, matching its greyed drawing.
    if (action == ActPaste && !game.pc.disk.can_paste()) return true;
    pc_play(ui, pc_sound::click, 0.3f);
    context_action(game, action, -1);
    return true;
}

void explorer_context_draw(GameState& game) {
    PcUi& ui = game.pc.ui;
    ExplorerState& ex = state(game);
    if (ex.menu == ExplorerMenu::None) return;
    if (ui.close_popups) {
        ui.close_popups = false;
        ex.menu = ExplorerMenu::None;
        return;
    }
    ui.popup_open = true;
    const ContextItems menu = context_items(game);
    const int count = static_cast<int>(menu.items.size());
    // Resting on an item with a submenu opens it.
    const int row = ui.in.in(ex.menu_x, ex.menu_y, kMenuW, pc_menu_height(menu.items.data(), count))
                        ? row_at(menu.items, ex.menu_y, ui.in.y)
                        : -1;
    // The hover timer restarts whenever the pointer reaches a different row.
    if (row >= 0 && row != ex.menu_hover) {
        ex.menu_hover = row;
        ex.menu_hover_since = ui.in.time;
    }
    if (row >= 0 && ui.in.time - ex.menu_hover_since > 0.3)
        ex.submenu = has_submenu(menu.actions[static_cast<size_t>(row)]) ? row : -1;
    // Sized by kMaxContextItems, which is above the 11 rows of the largest menu context_items
    // builds.
    std::array<bool, kMaxContextItems> disabled{};
    for (size_t i = 0; i < menu.items.size(); ++i)
        disabled[i] = menu.actions[i] == ActPaste && !game.pc.disk.can_paste();
    const PcInput saved = ui.in;
    ui.in.left_click = ui.in.right_click = false; // offered the click before everything else
    bool open = true;
    pc_drop_menu(ui, ex.menu_x, ex.menu_y, kMenuW, menu.items.data(), count, nullptr, open, true,
                 disabled.data(), ex.menu == ExplorerMenu::Item);
    // Rows with submenus get an arrow at x + 178. The open submenu's arrow is white to stand out
    // on the highlight.
    for (int i = 0; i < count; ++i)
        if (has_submenu(menu.actions[static_cast<size_t>(i)]))
            pc_arrow(ui, ex.menu_x + 178, row_y(menu.items, i, ex.menu_y) + 9, Arrow::Right,
                     i == ex.submenu ? pc_colour::white : pc_colour::black);
    if (ex.submenu >= 0) {
        int sx = 0, sy = 0;
        submenu_origin(ex, menu, sx, sy);
        const int action = menu.actions[static_cast<size_t>(ex.submenu)];
        const std::vector<std::string_view> sub = submenu_items(action);
        // Four entries cover the largest submenu, sort; the current view or sort order gets the
        // check.
        bool checks[4] = {};
        if (action == ActView) checks[static_cast<int>(ex.view)] = true;
        if (action == ActSort) checks[static_cast<int>(ex.sort)] = true;
        bool sub_open = true;
        pc_drop_menu(ui, sx, sy, kSubmenuW, sub.data(), static_cast<int>(sub.size()), checks, sub_open, true);
    }
    // Restores the input, including the clicks cleared before drawing.
    ui.in = saved;
}
