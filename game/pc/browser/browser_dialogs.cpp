// The browser's modal dialogs: adding a favourite, the Internet options with their question before
// the temporary files go, and the page that cannot be had off-line. The shell draws whichever is
// the modal of the moment and hands it the keyboard.
//
// Index: [Common] [Add favourite] [Internet options] [Off-line page] [Shell hooks]
#include "game/pc/browser/browser_local.h"

#include "common/keys.h"
#include "game/game_state.h"
#include "game/pc/dialup/dialup.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cstdio>

using namespace browser;

namespace {

// [Common]

constexpr char kBrowserTitle[] = "Интернет Обозреватель";
// The options dialog's title also marks its own messages: browser_dialog_closed compares a closing
// message's title with this constant to decide whether to return to the options. Keep both uses on
// this one constant.
constexpr char kOptionsTitle[] = "Свойства обозревателя";
// Shared sizes in pixels: field height, dialog button width and the height of one wrapped text
// line.
constexpr int kFieldH = 21, kButtonW = 75, kLine = 15;

BrowserDialogs& dialogs(GameState& game) {
    return state(game).dialogs;
}

void label(PcUi& ui, int x, int y, std::string_view text) {
    ui.painter->text(PcFont::Normal, x, y, text, pc_colour::black);
}

// A single-line field in a white well; it has the keyboard while the dialog is up.
void field(PcUi& ui, EditState& edit, std::string& text, size_t capacity, int x, int y, int w, bool enabled) {
    // The well is drawn first and the edit box is inset 2 pixels on every side. A 21-pixel field
    // therefore leaves a 17-pixel edit area.
    pc_bevel(ui, x, y, w, kFieldH, Bevel::SunkenWhite);
    pc_edit_box(ui, edit, text, capacity, x + 2, y + 2, w - 4, kFieldH - 4, 0, true, enabled);
}

// The field's whole text selected, the caret at its end: typing replaces it.
void select_all(EditState& edit, const std::string& text) {
    // The whole edit state is reset first, so no scroll or selection left from an earlier opening
    // of the dialog survives.
    edit = EditState{};
    edit.caret = static_cast<int>(text.size());
    edit.anchor = text.empty() ? 0 : 1;
}

// [Add favourite]

constexpr int kAddW = 340, kAddH = 176, kAddX = (kPcScreenW - kAddW) / 2, kAddY = 64;
constexpr int kAddFieldX = kAddX + 62, kAddFieldW = 262;
constexpr int kNameY = kAddY + 50, kFolderY = kAddY + 98;
constexpr std::string_view kNoFolder = "Без папки";

// The choice is stored as 0 for none, or the folder's index plus 1. So 2 gives folders[1], and 0
// or anything past the end gives an empty view, which callers show as "Без папки". The view points
// into the favourites, so it is only valid while their folders are unchanged.
std::string_view folder_choice(const web::Favourites& favourites, int choice) {
    return choice > 0 && choice <= static_cast<int>(favourites.folders.size())
               ? std::string_view(favourites.folders[static_cast<size_t>(choice - 1)])
               : std::string_view();
}

// Only an added or updated entry rewrites the favourites in the settings. Any other result leaves
// the file untouched but still shows its text as a message, which becomes the modal in place of
// the dialog. Only a new entry plays the sound.
void confirm_add(GameState& game) {
    BrowserState& b = state(game);
    BrowserDialogs& d = b.dialogs;
    PcUi& ui = game.pc.ui;
    const web::AddResult result = web::add_favourite(b.favourites, d.add_address, d.add_name,
                                                     folder_choice(b.favourites, d.add_folder));
    if (result == web::AddResult::added || result == web::AddResult::updated)
        web::save_favourites(game.app.settings_path, b.favourites);
    pc_show_message(ui, kBrowserTitle, web::add_result_text(result));
    if (result == web::AddResult::added) pc_play(ui, pc_sound::notice, 0.2f);
}

// The folder list dropped from its field: "Без папки" and the folders, the choice checked.
void folder_list(GameState& game) {
    BrowserState& b = state(game);
    BrowserDialogs& d = b.dialogs;
    PcUi& ui = game.pc.ui;
    // Row 0 is always "Без папки", and rows 1..n are the folders. A row's index is therefore the
    // same number add_folder stores, so the chosen row can be assigned directly.
    std::array<std::string_view, web::kMaxFolders + 1> rows{kNoFolder};
    std::array<bool, web::kMaxFolders + 1> checks{};
    // The count is capped at kMaxFolders + 1 rows, so the fixed arrays cannot overflow even if
    // more folders are loaded.
    const int count = 1 + std::min(static_cast<int>(b.favourites.folders.size()), web::kMaxFolders);
    for (int i = 1; i < count; ++i)
        rows[static_cast<size_t>(i)] = b.favourites.folders[static_cast<size_t>(i - 1)];
    // The clamp keeps the check mark on an existing row even if add_folder is past the end of the
    // list.
    checks[static_cast<size_t>(std::clamp(d.add_folder, 0, count - 1))] = true;
    const int h = pc_menu_height(rows.data(), count);
    // The list drops below the field, but it is lifted when it would pass kPcDesktopBottom, so its
    // last row stays on the desktop.
    const int y = std::min(kFolderY + kFieldH, kPcDesktopBottom - h);
    const int chosen =
        pc_drop_menu(ui, kAddFieldX, y, kAddFieldW, rows.data(), count, checks.data(), d.add_list, true);
    // A negative result means nothing was picked this frame, and the choice stays as it was.
    if (chosen >= 0) d.add_folder = chosen;
}

void add_dialog(GameState& game) {
    BrowserState& b = state(game);
    BrowserDialogs& d = b.dialogs;
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    // While the folder list is down, it alone reacts.
    const bool enabled = !d.add_list;
    pc_window_frame(ui, kAddX, kAddY, kAddW, kAddH, "Добавление в избранное", true);
    // The close box is ignored while the folder list is down, so the first click only deals with
    // the list.
    if (enabled && pc_close_box_clicked(ui, kAddX, kAddY, kAddW)) {
        ui.modal = ModalKind::None;
        return;
    }
    pc_icon(ui, 3, kAddX + 16, kAddY + 34, true, false);
    label(ui, kAddFieldX, kNameY - 16, "Название:");
    field(ui, d.add_edit, d.add_name, web::kFavouriteName, kAddFieldX, kNameY, kAddFieldW, enabled);
    label(ui, kAddFieldX, kFolderY - 16, "Папка:");

    pc_bevel(ui, kAddFieldX, kFolderY, kAddFieldW, kFieldH, Bevel::SunkenWhite);
    const std::string_view folder = folder_choice(b.favourites, d.add_folder);
    // The text is cut 30 pixels short of the field so it never runs under the arrow button drawn
    // at its right end.
    p.text(PcFont::Normal, kAddFieldX + 5, p.center_y(PcFont::Normal, kFolderY, kFieldH),
           pc_fit_text(p, PcFont::Normal, folder.empty() ? kNoFolder : folder, kAddFieldW - 30),
           pc_colour::black);
    const int arrow_x = kAddFieldX + kAddFieldW - 19;
    pc_bevel(ui, arrow_x, kFolderY + 2, 17, 17, Bevel::Raised);
    pc_arrow(ui, arrow_x + 8, kFolderY + 10, Arrow::Down, pc_colour::black);
    // A click anywhere on the field opens the list. The click is consumed, so the same frame's
    // buttons and list do not react to it too.
    if (enabled && ui.in.left_click && ui.in.in(kAddFieldX, kFolderY, kAddFieldW, kFieldH)) {
        ui.in.left_click = false;
        d.add_list = true;
    }

    const int by = kAddY + kAddH - 34;
    // The list is drawn after the buttons so it lies on top of them. Because of the else-if chain,
    // a frame in which OK or Cancel fired does not draw the list.
    if (pc_dialog_button(ui, kAddX + kAddW - 2 * kButtonW - 20, by, kButtonW, "OK", true, enabled))
        confirm_add(game);
    else if (pc_dialog_button(ui, kAddX + kAddW - kButtonW - 12, by, kButtonW, "Отмена", true, enabled))
        ui.modal = ModalKind::None;
    else if (d.add_list)
        folder_list(game);
}

void add_keys(GameState& game) {
    BrowserState& b = state(game);
    BrowserDialogs& d = b.dialogs;
    PcUi& ui = game.pc.ui;
    if (d.add_list) return; // Esc closes the list first
    // The name field takes the keys first. Enter is reported as EditSubmit and confirms the
    // dialog, like OK.
    const unsigned result = pc_edit_keys(ui, d.add_edit, d.add_name, web::kFavouriteName, 0);
    const int folders = static_cast<int>(b.favourites.folders.size());
    // Up and Down move the folder choice from the keyboard, clamped to 0 (no folder) through the
    // number of folders. Down from 0 picks the first folder.
    if (ui.in.key(vk::Up)) d.add_folder = std::max(0, d.add_folder - 1);
    if (ui.in.key(vk::Down)) d.add_folder = std::min(folders, d.add_folder + 1);
    if (result & EditSubmit) confirm_add(game);
}

// [Internet options]

constexpr int kOptW = 400, kOptH = 345, kOptX = (kPcScreenW - kOptW) / 2, kOptY = 5;
constexpr int kPanelY = kOptY + 50, kGroupX = kOptX + 14, kGroupW = kOptW - 28;
constexpr int kHomeY = kPanelY + 8, kTempY = kHomeY + 96, kJournalY = kTempY + 90;
constexpr int kChoiceW = 80, kWideW = 110;

// The text goes through web::home_setting before it is written under web/home (the tests expect
// surrounding spaces gone). Only OK or Enter stores it; Cancel and the close box drop the edit.
void store_options(GameState& game) {
    plat::ini_set(game.app.settings_path, "web", "home", web::home_setting(dialogs(game).home));
    game.pc.ui.modal = ModalKind::None;
}

void clear_journal(GameState& game) {
    BrowserState& b = state(game);
    // The settings are read before clearing, so the journal in memory and the one saved to the
    // settings both end up empty.
    read_settings(game);
    b.journal.clear();
    web::save_journal(game.app.settings_path, b.journal);
    pc_show_message(game.pc.ui, kOptionsTitle, "Журнал очищен.");
}

void home_group(GameState& game) {
    PcUi& ui = game.pc.ui;
    BrowserDialogs& d = dialogs(game);
    pc_group_box(ui, kGroupX, kHomeY, kGroupW, 90, "Домашняя страница");
    label(ui, kGroupX + 10, kHomeY + 18, "Выберите страницу, с которой начинается обзор.");
    label(ui, kGroupX + 10, ui.painter->center_y(PcFont::Normal, kHomeY + 34, kFieldH), "Адрес:");
    field(ui, d.home_edit, d.home, kAddressMax, kGroupX + 56, kHomeY + 34, kGroupW - 66, true);

    const BrowserWindow* w = active_window(game);
    // With no window open, the current address is empty, so the "Текущая" button below is drawn
    // disabled.
    const std::string current = w ? w->page.address : std::string();
    const std::string_view choices[3] = {current, "about:home", "about:blank"};
    const std::string_view labels[3] = {"Текущая", "Исходная", "Пустая"};
    for (int i = 0; i < 3; ++i) {
        // The three buttons are right-aligned with 6-pixel gaps. With the group 372 wide, x is
        // kGroupX + 110, + 196 and + 282, and the last one ends 10 pixels inside the group's right
        // edge.
        const int x = kGroupX + kGroupW - 10 - (3 - i) * kChoiceW - (2 - i) * 6;
        if (pc_dialog_button(ui, x, kHomeY + 60, kChoiceW, labels[i], !choices[i].empty(), true)) {
            // The chosen address is cut to kAddressMax and selected, so typing afterwards replaces
            // it.
            d.home.assign(choices[i].substr(0, kAddressMax));
            select_all(d.home_edit, d.home);
        }
    }
}

void temporary_files_group(GameState& game) {
    PcUi& ui = game.pc.ui;
    pc_group_box(ui, kGroupX, kTempY, kGroupW, 84, "Временные файлы Интернета");
    pc_text_wrapped(ui, PcFont::Normal, kGroupX + 10, kTempY + 18, kGroupW - 20, 13,
                    "Просмотренные страницы хранятся в особой папке для быстрого просмотра в будущем.",
                    pc_colour::black);
    const int settings_x = kGroupX + kGroupW - 10 - kChoiceW - 10;
    // Deleting does not happen here: the button swaps the modal to the confirmation question,
    // which hands back to the options whatever the answer. The else-if means only one of the two
    // buttons acts in a frame.
    if (pc_dialog_button(ui, settings_x - 6 - kWideW, kTempY + 52, kWideW, "Удалить файлы...", true, true))
        ui.modal = ModalKind::ClearTemporaryFiles;
    else if (pc_dialog_button(ui, settings_x, kTempY + 52, kChoiceW + 10, "Настройка...", true, true))
        pc_show_message(ui, kOptionsTitle,
                        web::cache_usage_text(web::page_cache_usage(game.app.data_folder)));
}

void journal_group(GameState& game) {
    PcUi& ui = game.pc.ui;
    pc_group_box(ui, kGroupX, kJournalY, kGroupW, 62, "Журнал");
    label(ui, kGroupX + 10, kJournalY + 18, "Ссылки на недавно посещённые страницы.");
    if (pc_dialog_button(ui, kGroupX + kGroupW - 10 - kWideW, kJournalY + 33, kWideW, "Очистить журнал", true,
                         true))
        clear_journal(game);
}

// The options draw in a fixed order each frame: frame and close box, the tabbed panel, the three
// groups, then OK and Cancel. A close-box click returns before any group draws.
void options_dialog(GameState& game) {
    PcUi& ui = game.pc.ui;
    pc_window_frame(ui, kOptX, kOptY, kOptW, kOptH, kOptionsTitle, true);
    if (pc_close_box_clicked(ui, kOptX, kOptY, kOptW)) {
        ui.modal = ModalKind::None;
        return;
    }
    pc_bevel(ui, kOptX + 6, kPanelY, kOptW - 12, 256, Bevel::Raised);
    pc_tab(ui, kOptX + 8, kPanelY, pc_text_width(*ui.painter, PcFont::Normal, "Общие") + 16, "Общие", true);
    home_group(game);
    temporary_files_group(game);
    journal_group(game);
    const int by = kPanelY + 262;
    if (pc_dialog_button(ui, kOptX + kOptW - 2 * kButtonW - 14, by, kButtonW, "OK", true, true))
        store_options(game);
    else if (pc_dialog_button(ui, kOptX + kOptW - kButtonW - 6, by, kButtonW, "Отмена", true, true))
        ui.modal = ModalKind::None;
}

void options_keys(GameState& game) {
    BrowserDialogs& d = dialogs(game);
    // Enter in the home field acts as OK.
    if (pc_edit_keys(game.pc.ui, d.home_edit, d.home, kAddressMax, 0) & EditSubmit) store_options(game);
}

// The question before "Удалить файлы..." deletes; either answer goes back to the options.
constexpr int kAskW = 330, kAskH = 124, kAskX = (kPcScreenW - kAskW) / 2, kAskY = (kPcTaskbarY - kAskH) / 2;

// web::clear_temporary_files works on both the cache folder and the in-memory page store. The
// modal then goes back to the options rather than closing.
void clear_temporary_files(GameState& game) {
    web::clear_temporary_files(game.app.data_folder, state(game).page_memory);
    game.pc.ui.modal = ModalKind::BrowserProperties;
}

// Every way out of the question — close box, OK or Cancel — returns to the options dialog, never
// straight to the browser.
void ask_dialog(GameState& game) {
    PcUi& ui = game.pc.ui;
    pc_window_frame(ui, kAskX, kAskY, kAskW, kAskH, "Удаление файлов", true);
    if (pc_close_box_clicked(ui, kAskX, kAskY, kAskW)) {
        ui.modal = ModalKind::BrowserProperties;
        return;
    }
    pc_icon(ui, 2, kAskX + 14, kAskY + 32, true, false);
    pc_text_wrapped(ui, PcFont::Normal, kAskX + 56, kAskY + 34, kAskW - 70, kLine,
                    "Удалить все файлы из папки «Temporary Internet Files»?", pc_colour::black);
    const int by = kAskY + kAskH - 33;
    if (pc_dialog_button(ui, kAskX + kAskW / 2 - kButtonW - 4, by, kButtonW, "OK", true, true))
        clear_temporary_files(game);
    else if (pc_dialog_button(ui, kAskX + kAskW / 2 + 4, by, kButtonW, "Отмена", true, true))
        ui.modal = ModalKind::BrowserProperties;
}

// [Off-line page]

constexpr int kOffW = 380, kOffX = (kPcScreenW - kOffW) / 2, kOffTextX = kOffX + 56, kOffTextW = kOffW - 70;

// The address is copied into a std::string because %s needs a terminated string. The %.80s format
// caps it at 80 bytes, so the whole sentence fits the 256-byte buffer and the dialog.
std::string offline_text(std::string_view address) {
    char text[256];
    std::snprintf(
        text, sizeof text,
        "Веб-страница %.80s недоступна в автономном режиме. Чтобы просмотреть эту страницу, нажмите "
        "кнопку «Подключиться».",
        std::string(address).c_str());
    return text;
}

// The off-line setting is cleared and the address is kept in open_on_connect, to be opened once
// on-line. Only after the dialog is closed does the dial-up window open.
void connect(GameState& game) {
    BrowserState& b = state(game);
    set_working_offline(game, false);
    b.open_on_connect = b.dialogs.offline_address;
    game.pc.ui.modal = ModalKind::None;
    dialup_open_window(game);
}

void stay_offline(GameState& game) {
    set_working_offline(game, true);
    game.pc.ui.modal = ModalKind::None;
}

void offline_dialog(GameState& game) {
    PcUi& ui = game.pc.ui;
    const std::string text = offline_text(dialogs(game).offline_address);
    const int lines = pc_text_line_count(*ui.painter, PcFont::Normal, text, kOffTextW);
    // The height follows the wrapped text, with at least two lines. For 3 lines it is 3 * 15 + 90
    // = 135, and the window is centred vertically above the taskbar. Both are recomputed every
    // frame.
    const int h = std::max(2, lines) * kLine + 90, y = (kPcTaskbarY - h) / 2;
    pc_window_frame(ui, kOffX, y, kOffW, h, "Веб-страница недоступна в автономном режиме", true);
    if (pc_close_box_clicked(ui, kOffX, y, kOffW)) {
        ui.modal = ModalKind::None;
        return;
    }
    pc_icon(ui, 4, kOffX + 14, y + 32, true, false);
    pc_text_wrapped(ui, PcFont::Normal, kOffTextX, y + 34, kOffTextW, kLine, text, pc_colour::black);
    const int by = y + h - 33, stay_w = 130;
    // The 100-wide "Подключиться" ends 6 pixels before the 130-wide stay button, which ends 12
    // pixels inside the right edge.
    if (pc_dialog_button(ui, kOffX + kOffW - stay_w - 12 - 106, by, 100, "Подключиться", true, true))
        connect(game);
    else if (pc_dialog_button(ui, kOffX + kOffW - stay_w - 12, by, stay_w, "Работать автономно", true, true))
        stay_offline(game);
}

} // namespace

// [Shell hooks]

namespace browser {

// Only http and file addresses can be added; anything else, such as an about: page, gets the
// refusal message and no dialog. Otherwise the name offered comes from web::favourite_default_name
// and is selected, the folder starts at none and the list starts closed.
void add_favourite(GameState& game, std::string_view address, std::string_view name) {
    PcUi& ui = game.pc.ui;
    if (!web::is_http(address) && !web::is_file(address)) {
        pc_show_message(ui, kBrowserTitle, web::add_result_text(web::AddResult::refused));
        return;
    }
    read_settings(game);
    BrowserDialogs& d = dialogs(game);
    d.add_address.assign(address.substr(0, kAddressMax));
    d.add_name = web::favourite_default_name(name, address);
    select_all(d.add_edit, d.add_name);
    d.add_folder = 0;
    d.add_list = false;
    ui.modal = ModalKind::AddFavourite;
}

// The field starts from the home address now in use, selected, so typing replaces it.
void open_internet_options(GameState& game) {
    BrowserDialogs& d = dialogs(game);
    d.home = home_address(game);
    select_all(d.home_edit, d.home);
    game.pc.ui.modal = ModalKind::BrowserProperties;
}

void open_offline_dialog(GameState& game, std::string_view address) {
    dialogs(game).offline_address.assign(address.substr(0, kAddressMax));
    game.pc.ui.modal = ModalKind::OfflinePage;
}

bool working_offline(const GameState& game) {
    // Only a stored 1 means off-line. A missing key reads as 0, so the browser starts on-line.
    return plat::ini_get_int(game.app.settings_path, "web", "offline", 0) == 1;
}

void set_working_offline(GameState& game, bool offline) {
    plat::ini_set(game.app.settings_path, "web", "offline", offline ? "1" : "0");
}

} // namespace browser

// Modal kinds that are not the browser's own are ignored, so the shell may call this whatever its
// modal is.
void browser_dialog_draw(GameState& game) {
    switch (game.pc.ui.modal) {
        case ModalKind::AddFavourite:
            add_dialog(game);
            break;
        case ModalKind::BrowserProperties:
            options_dialog(game);
            break;
        case ModalKind::ClearTemporaryFiles:
            ask_dialog(game);
            break;
        case ModalKind::OfflinePage:
            offline_dialog(game);
            break;
        default:
            break;
    }
}

// In the question and in the off-line dialog, Enter is the default button: it deletes, or
// connects.
void browser_dialog_keys(GameState& game) {
    PcUi& ui = game.pc.ui;
    switch (ui.modal) {
        case ModalKind::AddFavourite:
            add_keys(game);
            break;
        case ModalKind::BrowserProperties:
            options_keys(game);
            break;
        case ModalKind::ClearTemporaryFiles:
            if (ui.in.key(vk::Return)) clear_temporary_files(game);
            break;
        case ModalKind::OfflinePage:
            if (ui.in.key(vk::Return)) connect(game);
            break;
        default:
            break;
    }
}

bool browser_dialog_closed(GameState& game, ModalKind closed) {
    PcUi& ui = game.pc.ui;
    // The question returns to the options however it closed. Among messages, only those titled
    // kOptionsTitle do; the add dialog's messages carry kBrowserTitle and close fully.
    const bool from_options = closed == ModalKind::ClearTemporaryFiles ||
                              (closed == ModalKind::Message && pc_modal_title(ui) == kOptionsTitle);
    if (from_options) ui.modal = ModalKind::BrowserProperties;
    return from_options;
}
