// The browser's window: the menu bar, the tool bar, the address field, the page as the modem has
// delivered it, and the status bar; one window in front, the others on the taskbar.
//
// Index: [Chrome] [Menus] [Page area] [Row] [Public]
#include "game/pc/browser/browser_local.h"

#include "common/keys.h"
#include "game/game_state.h"
#include "game/pc/apps.h"
#include "game/pc/dialup/dialup.h"
#include "game/pc/fs/fs_rules.h"
#include "game/pc/shell/shell.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

using namespace browser;

namespace {

// The window is as wide as the PC screen, and its parts sit at fixed heights below the title bar.
// The page (4 + 488) plus its 16-pixel scroll bar ends at x 508, where the status bar's zone pane
// also ends (388 + 120).
constexpr int kX = 0, kY = 0, kW = kPcScreenW, kH = 352;
constexpr int kMenuY = kY + 23, kToolY = kY + 44, kAddressY = kY + 70;
constexpr int kPageX = 4, kPageY = kY + 96, kPageW = 488, kPageH = 226, kBar = 16;
constexpr int kStatusY = kY + 328;

constexpr char kAbout[] = "Интернет Обозреватель 5.0 для Шиндоус 2000. Сайты Сети, Избранное и журнал "
                          "посещений — всё на этом компьютере.";

// [Chrome]

std::string title(const BrowserPage& p) {
    const std::string& page_title = p.doc->title;
    // With no page shown, or a page without a title, the caption is the bare browser name.
    if (!p.shown || page_title.empty()) return "Интернет Обозреватель";
    return std::string(page_title).append(" — Интернет Обозреватель");
}

const char* zone(const GameState& game, const BrowserPage& p) {
    // A local page that has fully arrived counts as this computer. Anything else is labelled by
    // the dial-up connection's kind, and Kind::None falls out of the switch to the offline label.
    if (p.shown && p.local && !p.awaiting) return "Мой компьютер";
    switch (dialup_kind(game)) {
        case dialup::Kind::Free:
            return "Фринет";
        case dialup::Kind::Card:
            return "Интернет";
        case dialup::Kind::Club:
            return "Сеть клуба";
        case dialup::Kind::None:
            break;
    }
    return "Автономно";
}

// Shows one text, chosen by priority: a temporary message, then the hovered link's target, then
// the page's own status text. After those come the connecting, error (HTTP status 400 or above),
// stopped and loading cases. "Готово" is the default. Only the loading case also draws a progress
// bar.
void status_bar(GameState& game, BrowserWindow& w) {
    BrowserPage& p = w.page;
    PcUi& ui = game.pc.ui;
    const int64_t delivered = modem_bytes(game, p), total = total_bytes(p);
    pc_bevel(ui, kX + 4, kStatusY, 380, 18, Bevel::Sunken);
    pc_bevel(ui, kX + 388, kStatusY, 120, 18, Bevel::Sunken);
    const int ty = ui.painter->center_y(PcFont::Normal, kStatusY, 18);
    html::Address scratch;
    std::string text = "Готово";
    if (w.status_message_left > 0) {
        text = w.status_message;
    } else if (p.view.hover_link >= 0) {
        text = html::link_status(*p.doc, p.view.hover_link, scratch);
    } else if (p.shown && !p.awaiting && !p.doc->status.empty()) {
        text = p.doc->status;
        // A scrolling status text moves one character every 0.15 s, round and round.
        if (p.doc->status_scroll)
            std::rotate(text.begin(),
                        text.begin() + static_cast<long>(p.shown_for / 0.15) % static_cast<long>(text.size()),
                        text.end());
    } else if (p.awaiting) {
        text = "Соединение с сервером...";
    } else if (p.shown && p.status >= 400) {
        text = "Невозможно отобразить страницу";
    } else if (p.stopped && delivered < total) {
        text = "Остановлено.";
    } else if (p.shown && delivered < total) {
        char line[64];
        // Delivered bytes are rounded down and the total is rounded up. For example, 1500 of 3000
        // bytes reads "1 из 3 КБ", since (3000 + 1023) / 1024 = 3.
        std::snprintf(line, sizeof line, "Загрузка: %d из %d КБ...", static_cast<int>(delivered / 1024),
                      static_cast<int>((total + 1023) / 1024));
        text = line;
        // The total exceeds the delivered bytes here, so it is non-zero. In the example above the
        // fraction is 1500 / 3000 = 0.5.
        pc_progress(ui, kX + 278, kStatusY + 3, 100, 12,
                    static_cast<float>(delivered) / static_cast<float>(total));
    }
    // The clip keeps a long text, such as a link address, out of the progress bar at x 278 and out
    // of the zone pane.
    ui.painter->clip(kX + 6, kStatusY, 270, 18);
    ui.painter->text(PcFont::Normal, kX + 8, ty, text, pc_colour::black);
    ui.painter->unclip();
    ui.painter->text(PcFont::Normal, kX + 394, ty, zone(game, p), pc_colour::black);
}

// [Menus]

constexpr std::string_view kMenuTitles[] = {"Файл", "Вид", "Избранное", "Сервис", "Справка"};
// The favourites menu is index 2 of kMenuTitles. Its rows are built each frame from the saved
// favourites, which is why its entry in kMenuItems is an empty span.
constexpr int kMenus = 5, kFavouritesMenu = 2;
constexpr int kMenuWidths[kMenus] = {210, 130, 230, 200, 130};
constexpr int kDropY = kMenuY + 19, kFolderMenuW = 200;

constexpr std::string_view kFileItems[] = {
    "Создать окно\tCtrl+N", "Открыть адрес...", "Начальная страница", "", "Работать автономно", "",
    "Закрыть\tCtrl+W"};
// This is the index of the offline item in kFileItems, where empty strings are separators. Since
// the File menu is menu 0, it is also the case label in menu_choice.
constexpr int kOfflineItem = 4;
constexpr std::string_view kViewItems[] = {"Остановить", "Обновить"};
constexpr std::string_view kToolsItems[] = {"Свойства обозревателя..."};
constexpr std::string_view kHelpItems[] = {"С чего начать", "О программе"};
constexpr std::span<const std::string_view> kMenuItems[kMenus] = {
    kFileItems, kViewItems, {}, kToolsItems, kHelpItems};

// Each choice is keyed as menu * 10 + item, so every menu must stay under ten items. For example,
// View's "Обновить" is 1 * 10 + 1 = 11 and Help's "О программе" is 41. The separator positions 3
// and 5 have no case and fall to default.
void menu_choice(GameState& game, int window, int menu, int item) {
    BrowserWindow& w = state(game).windows[static_cast<size_t>(window)];
    switch (menu * 10 + item) {
        case 0: // "Создать окно"
            browser_open(game, home_address(game));
            break;
        case 1: // "Открыть адрес..."
            w.address_focus = true;
            w.address_edit.caret = static_cast<int>(w.address_bar.size());
            w.address_edit.anchor = 1;
            break;
        case 2: // "Начальная страница"
            navigate(game, w, "about:home");
            break;
        case kOfflineItem:
            set_working_offline(game, !working_offline(game));
            break;
        case 6: // "Закрыть"
            close_window(game, window);
            break;
        case 10:
            stop(w.page);
            break;
        case 11:
            reload(game, w);
            break;
        case 30:
            open_internet_options(game);
            break;
        case 40:
            navigate(game, w, web::kHelpAddress);
            break;
        case 41: // "О программе"
            pc_show_message(game.pc.ui, "Интернет Обозреватель", kAbout);
            break;
        default:
            break;
    }
}

// One row of the favourites menu or of a folder's submenu.
struct FavouriteRow {
    // Rows of kind none, which are separators, placeholders and "...", are made unselectable by
    // fit().
    enum class Kind : uint8_t { add, organise, folder, favourite, none } kind = Kind::none;
    int index = -1; // of the folder or the favourite
    std::string label;
};

// The rows, and their labels as the menu takes them: views of the rows, made by fit().
struct FavouriteRows {
    std::vector<FavouriteRow> rows;
    // These are views into rows' labels, filled only by fit(). They hold only while rows keeps its
    // elements in place, so fit() must come after the last add().
    std::vector<std::string_view> labels;
    // Holds one flag per row. It is sized for the three fixed rows plus one more, and every folder
    // and favourite.
    std::array<bool, 4 + web::kMaxFolders + web::kMaxFavourites> disabled{};
    int count() const { return static_cast<int>(labels.size()); }
    int height() const { return pc_menu_height(labels.data(), count()); }

    void add(FavouriteRow::Kind kind, int index, std::string label) {
        rows.push_back({kind, index, std::move(label)});
    }
    // The labels of the rows that fit between `y` and the taskbar; a list cut short ends in "...".
    void fit(int y) {
        // An empty folder still gets one disabled row, so its submenu is never zero rows tall.
        if (rows.empty()) add(FavouriteRow::Kind::none, -1, "(пусто)");
        for (const FavouriteRow& row : rows) labels.push_back(row.label);
        if (height() > kPcDesktopBottom - y) {
            while (count() > 1 && height() > kPcDesktopBottom - y) labels.pop_back();
            rows.resize(labels.size());
            rows.back() = {FavouriteRow::Kind::none, -1, "..."};
            // The row's string was replaced, so its label view must be pointed at the new string.
            labels.back() = rows.back().label;
        }
        for (int i = 0; i < count(); ++i)
            disabled[static_cast<size_t>(i)] = rows[static_cast<size_t>(i)].kind == FavouriteRow::Kind::none;
    }
};

std::string favourite_label(const PcPainter& p, const web::Favourite& f, int width) {
    // A favourite without a name shows its address. Tabs become spaces because a tab in a label
    // splits it, as in the File menu's shortcut items.
    std::string name = f.name.empty() ? f.address : f.name;
    std::replace(name.begin(), name.end(), '\t', ' ');
    return pc_fit_text(p, PcFont::Normal, name, width);
}

// The favourites menu: its two commands, the folders as submenus ("%s  >") and the unfiled
// favourites.
FavouriteRows favourites_menu(const PcPainter& p, const web::Favourites& favourites) {
    using Kind = FavouriteRow::Kind;
    FavouriteRows menu;
    menu.add(Kind::add, -1, "Добавить в избранное...\tCtrl+D");
    menu.add(Kind::organise, -1, "Упорядочить избранное...");
    // This is the separator under the two commands.
    menu.add(Kind::none, -1, "");
    // The labels get the menu width minus 30, which is 200 pixels. Folder names get 18 fewer, to
    // leave room for the "  >" suffix.
    const int width = kMenuWidths[kFavouritesMenu] - 30;
    for (size_t d = 0; d < favourites.folders.size(); ++d)
        menu.add(Kind::folder, static_cast<int>(d),
                 pc_fit_text(p, PcFont::Normal, favourites.folders[d], width - 18).append("  >"));
    for (size_t i = 0; i < favourites.items.size(); ++i)
        if (favourites.items[i].folder.empty())
            menu.add(Kind::favourite, static_cast<int>(i), favourite_label(p, favourites.items[i], width));
    // Three rows means there are no folders and no unfiled favourites.
    if (menu.rows.size() == 3) menu.add(Kind::none, -1, "(пусто)");
    return menu;
}

// Finds the folder's favourites by comparing folder names, not indices. Each row keeps the
// favourite's index into favourites.items.
FavouriteRows folder_menu(const PcPainter& p, const web::Favourites& favourites, int folder) {
    FavouriteRows menu;
    const std::string& name = favourites.folders[static_cast<size_t>(folder)];
    for (size_t i = 0; i < favourites.items.size(); ++i)
        if (favourites.items[i].folder == name)
            menu.add(FavouriteRow::Kind::favourite, static_cast<int>(i),
                     favourite_label(p, favourites.items[i], kFolderMenuW - 30));
    return menu;
}

void favourite_choice(GameState& game, int window, const FavouriteRow& row) {
    BrowserState& b = state(game);
    BrowserWindow& w = b.windows[static_cast<size_t>(window)];
    switch (row.kind) {
        case FavouriteRow::Kind::add:
            // Adds the page now shown, under its document title.
            add_favourite(game, w.page.address, w.page.doc->title);
            break;
        case FavouriteRow::Kind::organise:
            navigate(game, w, "about:favedit");
            break;
        case FavouriteRow::Kind::favourite:
            navigate(game, w, std::string(b.favourites.items[static_cast<size_t>(row.index)].address));
            break;
        default:
            break;
    }
}

// The favourites menu with the submenu of the folder the pointer rests on (or was clicked).
void favourites_drop(GameState& game, int window, int x, bool active) {
    PcUi& ui = game.pc.ui;
    BrowserState& b = state(game);
    BrowserWindow& w = b.windows[static_cast<size_t>(window)];
    read_settings(game);
    FavouriteRows menu = favourites_menu(*ui.painter, b.favourites);
    menu.fit(kDropY);
    const int w_menu = kMenuWidths[kFavouritesMenu];
    int& folder = b.dialogs.menu_folder;
    if (active && ui.in.in(x, kDropY, w_menu, menu.height())) {
        const int row = pc_menu_row_at(menu.labels.data(), menu.count(), kDropY, ui.in.y);
        if (row >= 0) {
            const FavouriteRow& r = menu.rows[static_cast<size_t>(row)];
            folder = r.kind == FavouriteRow::Kind::folder ? r.index : -1;
        }
    }
    const auto folder_row = std::ranges::find_if(menu.rows, [&](const FavouriteRow& r) {
        return r.kind == FavouriteRow::Kind::folder && r.index == folder;
    });
    if (folder_row == menu.rows.end()) folder = -1;

    // The submenu stands right of the menu, or left of it where the screen ends.
    FavouriteRows sub;
    // The submenu overlaps the menu by 3 pixels. It flips to the left side when its 200 pixels
    // would pass the screen's right edge.
    int sx = x + w_menu - 3, sy = kDropY;
    if (folder >= 0) {
        sub = folder_menu(*ui.painter, b.favourites, folder);
        if (sx + kFolderMenuW > kPcScreenW) sx = x - kFolderMenuW + 3;
        const int row_y =
            pc_menu_row_y(menu.labels.data(), static_cast<int>(folder_row - menu.rows.begin()), kDropY) - 2;
        sub.fit(kDropY);
        // The submenu's top lines up 2 pixels above the folder's row. It is pushed up to clear the
        // taskbar, but never above the top of the menu.
        sy = std::max(kDropY, std::min(row_y, kPcDesktopBottom - sub.height()));
    }
    const bool over_sub = folder >= 0 && ui.in.in(sx, sy, kFolderMenuW, sub.height());
    // Clicks over the submenu are hidden from the main menu, so it does not react to them. The
    // saved copy hands them to the submenu below.
    const PcInput input = ui.in;
    if (over_sub) ui.in.left_click = ui.in.right_click = false;

    bool open = true;
    int chosen = pc_drop_menu(ui, x, kDropY, w_menu, menu.labels.data(), menu.count(), nullptr, open, active,
                              menu.disabled.data());
    // A click on a folder row keeps the menu and that folder's submenu open instead of counting as
    // a choice.
    if (chosen >= 0 && menu.rows[static_cast<size_t>(chosen)].kind == FavouriteRow::Kind::folder) {
        folder = menu.rows[static_cast<size_t>(chosen)].index; // a click on a folder keeps its submenu
        open = true;
        chosen = -1;
    }
    int picked = -1;
    if (open && folder >= 0) {
        // The submenu receives only the clicks that fell over it.
        ui.in.left_click = input.left_click && over_sub;
        ui.in.right_click = input.right_click && over_sub;
        bool sub_open = true;
        picked = pc_drop_menu(ui, sx, sy, kFolderMenuW, sub.labels.data(), sub.count(), nullptr, sub_open,
                              active, sub.disabled.data());
    }
    // Closing the main menu, or any choice, shuts both menus. The choice is carried out only after
    // that.
    if (!open || chosen >= 0 || picked >= 0) {
        w.menu_open = 0;
        folder = -1;
    }
    if (chosen >= 0) favourite_choice(game, window, menu.rows[static_cast<size_t>(chosen)]);
    if (picked >= 0) favourite_choice(game, window, sub.rows[static_cast<size_t>(picked)]);
}

// menu_open counts menus from 1, with 0 meaning none open. The favourites menu takes its own path.
// The other menus clear menu_folder so that the favourites menu next opens with no submenu.
void menu_drop(GameState& game, int window, int x, bool active) {
    PcUi& ui = game.pc.ui;
    BrowserWindow& w = state(game).windows[static_cast<size_t>(window)];
    const int menu = w.menu_open - 1;
    if (menu == kFavouritesMenu) {
        favourites_drop(game, window, x, active);
        return;
    }
    state(game).dialogs.menu_folder = -1;
    const std::span<const std::string_view> items = kMenuItems[menu];
    // The check array is sized for the File menu, the longest. Only its offline item shows a mark,
    // mirroring the current offline state.
    std::array<bool, std::size(kFileItems)> checks{};
    if (menu == 0) checks[kOfflineItem] = working_offline(game);
    bool open = true;
    const int chosen = pc_drop_menu(ui, x, kDropY, kMenuWidths[menu], items.data(),
                                    static_cast<int>(items.size()), checks.data(), open, active);
    if (!open) w.menu_open = 0;
    if (chosen >= 0) {
        w.menu_open = 0;
        menu_choice(game, window, menu, chosen);
    }
}

// Lays out the buttons left to right, each placed 2 pixels after the last one's width. The second
// argument enables a button. Stop is enabled while awaiting the server or while bytes are still
// arriving. Reload is enabled when there is an address or a requested one.
void tool_bar(GameState& game, BrowserWindow& w, bool active) {
    PcUi& ui = game.pc.ui;
    int x = kX + 6;
    const auto button = [&](std::string_view label, bool available) {
        const bool clicked = pc_flat_button(ui, x, kToolY, label, available, active);
        x += pc_flat_button_width(*ui.painter, label) + 2;
        return clicked;
    };
    if (button("Назад", w.history.can_back())) step(game, w, false);
    if (button("Вперёд", w.history.can_forward())) step(game, w, true);
    if (button("Остановить", w.page.awaiting || modem_bytes(game, w.page) < total_bytes(w.page)))
        stop(w.page);
    if (button("Обновить", !w.page.address.empty() || !w.page.asked.empty())) reload(game, w);
    if (button("Домой", true)) navigate(game, w, home_address(game));
    if (button("Избранное", true)) navigate(game, w, "about:home");
    // Two one-pixel lines, shadow over white, form the etched divider under the tool bar.
    ui.painter->fill(kX + 2, kToolY + 24, kW - 4, 1, pc_colour::shadow);
    ui.painter->fill(kX + 2, kToolY + 25, kW - 4, 1, pc_colour::white);
}

void address_bar(GameState& game, BrowserWindow& w, bool active) {
    PcUi& ui = game.pc.ui;
    ui.painter->text(PcFont::Normal, kX + 8, ui.painter->center_y(PcFont::Normal, kAddressY, 20), "Адрес",
                     pc_colour::black);
    // A click inside the box focuses it. A click on the page takes the focus away again (see
    // page_area).
    if (active && ui.in.left_click && ui.in.in(kX + 46, kAddressY, kW - 52, 20)) w.address_focus = true;
    pc_edit_box(ui, w.address_edit, w.address_bar, kAddressMax, kX + 46, kAddressY, kW - 52, 20, 0,
                w.address_focus && active, active);
}

// [Context menu]

constexpr size_t kLinkNameMax = 45;

// The text of a link's runs, as a favourite's name.
std::string link_text(const html::Document& doc, int link) {
    // Joins the link's text runs with spaces, stops once 45 bytes are reached, then cuts the
    // result to 45 bytes.
    std::string text;
    for (int i = 0; i < doc.item_count && text.size() < kLinkNameMax; ++i) {
        const html::Item& it = doc.items[static_cast<size_t>(i)];
        if (it.link != link || it.type != html::ItemType::text) continue;
        if (!text.empty()) text += ' ';
        text.append(doc.pool.view(it.text));
    }
    return text.substr(0, kLinkNameMax);
}

void open_page_menu(BrowserWindow& w, const html::PageEvent& event) {
    const html::Document& doc = *w.page.doc;
    BrowserWindow::PageMenu& m = w.page_menu;
    // Clearing the menu first means entries from an earlier right-click cannot linger.
    m = {};
    m.open = true;
    m.x = event.x;
    m.y = event.y;
    if (event.link >= 0) {
        const html::LinkAction action = html::link_action(doc, event.link);
        // Only links whose action opens an address fill the link fields, so other links get no
        // link commands.
        if (action.kind == html::LinkAction::Kind::open) {
            m.link = action.address;
            m.link_new_window = action.new_window;
            m.link_text = link_text(doc, event.link);
        }
    }
    if (event.picture >= 0) m.picture = doc.pool.view(doc.items[static_cast<size_t>(event.picture)].address);
}

void show_status(BrowserWindow& w, std::string_view text) {
    // The message is kept to 79 bytes. It shows for as long as status_message_left stays above 0.
    w.status_message.assign(text.substr(0, 79));
    w.status_message_left = 4;
}

// Writes the picture into the pictures folder: under a free numbered name, or over `fixed`.
// The path below the documents root, or empty when it could not be written.
std::string save_picture(GameState& game, std::string_view address, std::string_view fixed) {
    const web::WebPicture* picture = state(game).pictures.find(address);
    const std::string_view extension = picture ? web::picture_extension(picture->file) : std::string_view{};
    if (!picture || picture->state != web::PictureState::ready || extension.empty()) return {};
    const std::string folder = std::string(pcfs::kPicturesFolder).append("\\");
    const std::string& root = game.pc.disk.root();
    if (!fixed.empty()) {
        const std::string path = std::string(folder).append(fixed).append(extension);
        return plat::root_save(root, path, picture->file) ? path : std::string();
    }
    const std::string stem = web::picture_save_stem(address);
    for (int n = 1; n <= 99; ++n) {
        const std::string path = std::string(folder)
                                     .append(stem)
                                     .append(n == 1 ? std::string() : std::to_string(n))
                                     .append(extension);
        if (plat::root_create_file(root, path, picture->file)) return path;
    }
    return {};
}

void page_menu_action(GameState& game, BrowserWindow& w, std::string_view item) {
    // Closes the menu and takes its contents in one step, so an action that navigates or opens a
    // window starts with the menu shut.
    BrowserWindow::PageMenu m = std::exchange(w.page_menu, {});
    PcUi& ui = game.pc.ui;
    // Items are matched by their label text, so these strings must equal the labels in page_menu
    // exactly.
    if (item == "Открыть") {
        navigate(game, w, m.link);
    } else if (item == "Открыть в новом окне") {
        browser_open(game, m.link);
    } else if (item == "Копировать ярлык") {
        ui.host->clipboard_set(m.link);
    } else if (item == "Добавить в избранное...") {
        add_favourite(game, m.link, m.link_text);
    } else if (item == "Сохранить рисунок в «Картинки»") {
        const std::string path = save_picture(game, m.picture, {});
        show_status(w, path.empty() ? std::string("Не удалось сохранить рисунок.")
                                    : std::string("Рисунок сохранён: Мои документы\\").append(path));
    } else if (item == "Сделать фоновым рисунком") {
        // The wallpaper always uses the same name, so setting it again writes over the one file.
        const std::string path = save_picture(game, m.picture, "Фон Интернет Обозревателя");
        if (path.empty() || !shell_set_wallpaper(game, path)) show_status(w, "Не удалось сохранить рисунок.");
    } else if (item == "Копировать") {
        ui.host->clipboard_set(html::copy_text(*w.page.doc, w.page.view.selection));
    } else if (item == "Выделить всё") {
        w.page.view.selection = html::select_all(*w.page.doc, delivered_bytes(game, w.page));
    }
}

// Lists the picture commands, then the link commands, and always Copy and Select all. That is at
// most 3 + 5 + 2 = 10 items, the arrays' size. The menu is pulled left and up so it stays on
// screen. m.open is passed by reference so the drop menu can close it.
void page_menu(GameState& game, BrowserWindow& w, bool active) {
    BrowserWindow::PageMenu& m = w.page_menu;
    if (!m.open) return;
    std::array<std::string_view, 10> items;
    std::array<bool, 10> disabled{};
    int count = 0;
    if (!m.picture.empty()) {
        items[count++] = "Сохранить рисунок в «Картинки»";
        items[count++] = "Сделать фоновым рисунком";
        items[count++] = "";
    }
    if (!m.link.empty()) {
        items[count++] = "Открыть";
        items[count++] = "Открыть в новом окне";
        items[count++] = "Копировать ярлык";
        items[count++] = "Добавить в избранное...";
        items[count++] = "";
    }
    // count still points at Copy's slot here, so this flag disables Copy when nothing is selected.
    disabled[static_cast<size_t>(count)] = w.page.view.selection.empty();
    items[count++] = "Копировать";
    items[count++] = "Выделить всё";
    constexpr int kMenuW = 200;
    const int x = std::min(m.x, kPcScreenW - kMenuW);
    const int y = std::min(m.y, kPcScreenH - pc_menu_height(items.data(), count));
    const int chosen =
        pc_drop_menu(game.pc.ui, x, y, kMenuW, items.data(), count, nullptr, m.open, active, disabled.data());
    if (chosen >= 0) page_menu_action(game, w, items[static_cast<size_t>(chosen)]);
}

// [Pointer]

// Over the page: the hand over a link, else the page's own pointer picture once it has arrived.
void page_pointer(GameState& game, const BrowserPage& p) {
    PcUi& ui = game.pc.ui;
    if (p.view.hover_link >= 0) {
        ui.pointer = PcUi::Pointer::hand;
        return;
    }
    // The page's pointer picture is used once it is ready. Until then the pointer is left as it
    // was.
    const std::string& address = p.doc->cursor;
    const web::WebPicture* cursor = address.empty() ? nullptr : picture(game, address);
    if (!cursor || cursor->state != web::PictureState::ready) return;
    BrowserState& b = state(game);
    // The 32 × 32 cut is cached in BrowserState. It is rebuilt only for a new address, or when
    // none has been made yet (id 0).
    if (b.pointer_address != address || b.pointer_picture.id == 0) {
        constexpr int kSide = 32;
        const PcImage& whole = cursor->image;
        PcImage& cut = b.pointer_picture;
        cut.width = std::min(whole.width, kSide);
        cut.height = std::min(whole.height, kSide);
        cut.rgba.resize(static_cast<size_t>(cut.width) * static_cast<size_t>(cut.height) * 4);
        // Rows are copied one at a time because the two strides differ. For a 48 × 40 picture, row
        // y copies 128 bytes from byte y * 192.
        for (int y = 0; y < cut.height; ++y)
            std::copy_n(whole.rgba.begin() + static_cast<long>(y) * whole.width * 4, cut.width * 4,
                        cut.rgba.begin() + static_cast<long>(y) * cut.width * 4);
        // Each rebuild gets a new image id, so the new pixels carry an id of their own.
        cut.id = pc_new_image_id();
        b.pointer_address = address;
    }
    ui.pointer = PcUi::Pointer::picture;
    ui.pointer_picture = &b.pointer_picture;
}

// [Page area]

void page_area(GameState& game, BrowserWindow& w, bool active) {
    PcUi& ui = game.pc.ui;
    BrowserPage& p = w.page;
    pc_bevel(ui, kPageX - 2, kPageY - 2, kPageW + kBar + 4, kPageH + 4, Bevel::Sunken);
    if (!p.shown) {
        ui.painter->fill(kPageX, kPageY, kPageW + kBar, kPageH, pc_colour::white);
        return;
    }
    const html::PainterFonts fonts(*ui.painter);
    PagePictures pictures(game, p);
    // Layout is redone whenever the last layout used another width. Items move, so the old
    // selection is dropped.
    if (p.laid_out_width != kPageW) {
        html::layout(*p.doc, kPageW, fonts, pictures, &state(game).visited);
        p.laid_out_width = kPageW;
        p.view.selection = {};
    }
    scroll_to_fragment(p);
    html::Frame frame;
    frame.x = kPageX;
    frame.y = kPageY;
    frame.width = kPageW;
    frame.height = kPageH;
    frame.delivered = delivered_bytes(game, p);
    frame.time = p.loading;
    // Keys reach the page only in the active window, when the address box is not focused and the
    // browser is the input target.
    frame.keys = active && !w.address_focus && ui.target == TargetBrowser;
    frame.visited = &state(game).visited;
    // An inactive window's page takes no clicks.
    if (!active) ui.in.left_click = ui.in.right_click = false;
    if (ui.in.left_click && ui.in.in(kPageX, kPageY, kPageW, kPageH)) w.address_focus = false;
    const html::PageEvent event = html::page_input(ui, *p.doc, p.view, frame, fonts);
    if (active && ui.in.in(kPageX, kPageY, kPageW, kPageH)) page_pointer(game, p);
    pictures.prepare();
    html::draw(ui, *p.doc, p.view, frame, pictures);
    // For example, a page 600 pixels tall can scroll at most 600 − 226 = 374.
    const int max_scroll = std::max(0, p.doc->height - kPageH);
    p.view.scroll = std::clamp(p.view.scroll, 0, max_scroll);
    pc_scroll_bar(ui, p.view.scroll, true, kPageX + kPageW, kPageY, kPageH, p.doc->height, kPageH, 16,
                  active);
    if (const int notches = pc_wheel_for(ui, TargetBrowser))
        p.view.scroll = std::clamp(p.view.scroll - notches * 48, 0, max_scroll);
    switch (event.kind) {
        case html::PageEvent::Kind::open:
            if (event.new_window)
                browser_open(game, event.address);
            else
                navigate(game, w, event.address);
            break;
        case html::PageEvent::Kind::submit: {
            // A form with a password field is always posted, so its values stay out of the address.
            const html::Submission s = web::submission(*p.doc, event.form, event.pressed);
            // Data is passed only for a posted form. An empty view means the submission's address
            // is fetched as it stands.
            navigate(game, w, s.address, s.post ? std::string_view(s.data) : std::string_view{});
            break;
        }
        case html::PageEvent::Kind::back:
        case html::PageEvent::Kind::forward:
            step(game, w, event.kind == html::PageEvent::Kind::forward);
            break;
        case html::PageEvent::Kind::favourite:
            add_favourite(game, event.address, event.title);
            break;
        case html::PageEvent::Kind::context_menu:
            open_page_menu(w, event);
            break;
        default:
            break;
    }
}

// [Row]

bool row_is_open(const GameState& game) {
    // All windows share one screen rectangle and one minimised flag, so only the active window is
    // drawn.
    const BrowserState& b = game.pc.browser;
    return b.active >= 0 && !b.minimised;
}

bool row_contains(const GameState& game, int x, int y) {
    return row_is_open(game) && x >= kX && x < kX + kW && y >= kY && y < kY + kH;
}

int row_target(const GameState&, int, int) {
    // Every point of the window belongs to the browser.
    return TargetBrowser;
}

// Draws the frame, then the close box. After closing it returns at once, so the closed window is
// not drawn further. While a menu is up, clicks are hidden from the tool bar, address bar and
// page. They are then restored for the dropdown, which is drawn last so it lies on top.
void row_frame(GameState& game, bool active) {
    BrowserState& b = state(game);
    PcUi& ui = game.pc.ui;
    if (!row_is_open(game)) return;
    const int index = b.active;
    BrowserWindow& w = b.windows[static_cast<size_t>(index)];
    pc_window_frame(ui, kX, kY, kW, kH, title(w.page), active);
    if (active && pc_close_box_clicked(ui, kX, kY, kW)) {
        close_window(game, index);
        return;
    }
    int title_x = kX + 4;
    pc_menu_bar(ui, kX + 4, kMenuY, kMenuTitles, kMenus, w.menu_open, active, &title_x);
    const PcInput input = ui.in;
    const bool menu_up = w.menu_open != 0 || w.page_menu.open;
    if (menu_up) ui.in.left_click = ui.in.right_click = false;
    tool_bar(game, w, active);
    address_bar(game, w, active);
    page_area(game, w, active);
    status_bar(game, w);
    if (menu_up) {
        ui.in.left_click = input.left_click;
        ui.in.right_click = input.right_click;
        if (w.menu_open != 0)
            menu_drop(game, index, title_x, active);
        else
            page_menu(game, w, active);
    }
    // Clicks inside the window are used up here, so nothing beneath it receives them.
    if (ui.in.in(kX, kY, kW, kH)) ui.in.left_click = ui.in.right_click = false;
}

void row_keys(GameState& game) {
    PcUi& ui = game.pc.ui;
    BrowserWindow* w = active_window(game);
    if (!w) return;
    // The shortcuts come before address editing, and each one ends the handling, so Ctrl+N, Ctrl+W
    // and Ctrl+D never type into the box.
    if (ui.in.ctrl && ui.in.key('N')) {
        browser_open(game, home_address(game));
        return;
    }
    if (ui.in.ctrl && ui.in.key('W')) {
        close_window(game, state(game).active);
        return;
    }
    if (ui.in.ctrl && ui.in.key('D')) {
        add_favourite(game, w->page.address, w->page.doc->title);
        return;
    }
    if (!w->address_focus) return;
    const unsigned result = pc_edit_keys(ui, w->address_edit, w->address_bar, kAddressMax, 0);
    // Submitting the box, which pc_edit_keys reports as EditSubmit, goes to whatever text was
    // typed.
    if (result & EditSubmit) navigate(game, *w, w->address_bar);
}

// Escape closes only a menu-bar menu, and returns true when it did. A page's context menu is left
// to the drop menu itself.
bool row_escape(GameState& game) {
    BrowserWindow* w = active_window(game);
    if (!w || w->menu_open == 0) return false;
    w->menu_open = 0;
    return true;
}

bool row_text_focus(const GameState& game) {
    const BrowserState& b = game.pc.browser;
    return row_is_open(game) && b.windows[static_cast<size_t>(b.active)].address_focus;
}

// Adds one taskbar button per used window. A button shows pressed only for the active window, and
// only while the browser is the frontmost kind on ui.stack. Its label is the title, else the
// address, else a placeholder.
void row_task_buttons(const GameState& game, std::vector<TaskButton>& out) {
    const BrowserState& b = game.pc.browser;
    const bool front = row_is_open(game) && game.pc.ui.stack[kPcKinds - 1] == KindBrowser;
    for (int i = 0; i < kBrowserWindows; ++i) {
        const BrowserWindow& w = b.windows[static_cast<size_t>(i)];
        if (!w.used) continue;
        std::string label = w.page.shown && !w.page.doc->title.empty() ? w.page.doc->title : w.page.address;
        if (label.empty()) label = w.page.awaiting ? "Соединение..." : "Пустая страница";
        out.push_back({KindBrowser, i, 3, label, front && i == b.active});
    }
}

// Clicking the pressed button minimises the browser. Any other button restores it and brings that
// window to the front.
void row_task_click(GameState& game, const TaskButton& button) {
    BrowserState& b = state(game);
    if (button.pressed) {
        b.minimised = true;
        return;
    }
    b.minimised = false;
    b.active = button.instance;
}

// Aggregate initialisation fills PcApp's fields in declaration order, so these functions must stay
// in that order.
const PcApp kRow{row_is_open, row_contains,   row_target,       row_frame,     row_keys,
                 row_escape,  row_text_focus, row_task_buttons, row_task_click};

} // namespace

// [Public]

const PcApp& browser_app() {
    return kRow;
}

int browser_covered_height(const GameState& game) {
    // When open, the browser covers the screen from the top down to 352 pixels.
    return row_is_open(game) ? kY + kH : 0;
}
