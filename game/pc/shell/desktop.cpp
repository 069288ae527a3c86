// The desktop: its frame order, the icons with selection, double click and drag, the desktop's
// and the icons' context menus, and the keyboard's Esc and Enter.
#include "game/pc/shell/shell_local.h"

#include "common/keys.h"
#include "common/text.h"
#include "game/game_state.h"
#include "platform/platform.h"

#include <algorithm>

namespace {

// refresh_icons rereads the desktop folder and the installed flags at most this often;
// desktop_rescan forces a read on the next frame.
constexpr double kRescanSeconds = 1.5;
constexpr size_t kMaxScan = 4096; // entries read to find the first 20 by name
// kDisplayX centres the display properties dialog across the screen; shell_draw tests clicks
// against this rectangle.
constexpr int kDisplayW = 400, kDisplayH = 360,
              kDisplayX = (kPcScreenW - kDisplayW) / 2; // display properties
constexpr float kMenuRest = 0.3f; // resting this long on a menu row opens or closes its submenu

// [Programs]

std::string settings(const GameState& game) {
    // The settings file's path, copied on each call.
    return game.app.settings_path;
}

// [Desktop folder]

std::vector<desktop::ScanEntry> list_desktop_folder(GameState& game) {
    // Empty when there is no documents root or the listing fails.
    std::vector<desktop::ScanEntry> listing;
    std::vector<plat::RootEntry> found;
    const std::string& root = game.pc.disk.root();
    if (root.empty() || !plat::root_list(root, pcfs::kDesktopFolder, found, kMaxScan)) return listing;
    for (plat::RootEntry& entry : found) listing.push_back({std::move(entry.name), entry.folder});
    // By name, not in the order the disk happens to keep them.
    std::sort(listing.begin(), listing.end(), [](const desktop::ScanEntry& a, const desktop::ScanEntry& b) {
        // Names are lowered in code page 1251 on each comparison, so Cyrillic names sort without
        // regard to case.
        return text::lower_1251(a.name) < text::lower_1251(b.name);
    });
    return listing;
}

// The desktop folder, made when something is to be put there.
void make_desktop_folder(GameState& game) {
    // Without a documents root nothing is made, and the disk calls that follow get an empty root.
    if (!game.pc.disk.root().empty()) plat::root_make_folder(game.pc.disk.root(), pcfs::kDesktopFolder);
}

std::string desktop_path(std::string_view name) {
    // A path relative to the documents root, as the disk and the wallpaper code take it.
    return pcfs::join(pcfs::kDesktopFolder, name);
}

void load_positions(GameState& game) {
    PcShell& shell = game.pc.shell;
    // Read once per PcShell; a missing key gives an empty string to parse.
    if (shell.positions_loaded) return;
    shell.positions_loaded = true;
    shell.positions = desktop::IconPositions::parse(plat::ini_get(settings(game), "desktop", "ipos"));
}

void save_positions(GameState& game) {
    // The whole set of positions is written each time one changes.
    plat::ini_set(settings(game), "desktop", "ipos", game.pc.shell.positions.format());
}

void refresh_icons(GameState& game) {
    PcShell& shell = game.pc.shell;
    const double now = game.world.running_time;
    if (now - shell.scanned_at >= kRescanSeconds) {
        // The folder and the installed programs are read again together, not every frame.
        shell.scanned_at = now;
        shell.scan = desktop::filter_scan(list_desktop_folder(game));
        const auto installed = [&](const char* key) {
            return plat::ini_get_int(settings(game), "pc", key, 0) == 1;
        };
        shell.installed = {installed("ftpkur"), installed("dialcq"), installed("kosynka")};
    }
    // The icons are rebuilt on every frame from the cached scan and flags, so arranging and
    // dragging act on a fresh list each frame.
    shell.icons = desktop::build_icons(shell.installed, shell.scan);
}

const desktop::DesktopIcon* icon_by_number(const PcShell& shell, int number) {
    // Null when the icon went away, for instance after a rescan removed its file; callers check
    // before use.
    for (const auto& icon : shell.icons)
        if (icon.number == number) return &icon;
    return nullptr;
}

desktop::Point icon_position(const PcShell& shell, int number) {
    for (size_t i = 0; i < shell.icons.size(); ++i)
        if (shell.icons[i].number == number) return shell.positions.position(number, static_cast<int>(i));
    return {};
}

// The icon under the pointer: its picture or its caption area.
int icon_at(const PcShell& shell, int x, int y) {
    // Searched from the last icon back, the reverse of drawing order, so where icons overlap the
    // one drawn on top wins.
    for (size_t i = shell.icons.size(); i-- > 0;) {
        const desktop::DesktopIcon& icon = shell.icons[i];
        const desktop::Point p = shell.positions.position(icon.number, static_cast<int>(i));
        // The hit box is the 32 by 32 picture at offset (21, 2) or the 71 by 28 caption area at
        // (2, 37); an icon at (10, 10) takes picture clicks from x 31 to 62 and y 12 to 43.
        const bool picture = x >= p.x + 21 && x < p.x + 53 && y >= p.y + 2 && y < p.y + 34;
        const bool caption = x >= p.x + 2 && x < p.x + 73 && y >= p.y + 37 && y < p.y + 65;
        if (picture || caption) return icon.number;
    }
    return -1;
}

void draw_icon(PcUi& ui, const desktop::DesktopIcon& icon, desktop::Point p, bool selected) {
    pc_icon(ui, icon.icon, p.x + 21, p.y + 2, true, selected);
    // The caption is laid out at x + 37 with a width of 71, the same span as the caption's hit box
    // from x + 2 to x + 73.
    pc_icon_label(ui, p.x + 37, p.y + 37, 71, icon.caption, selected, true);
}

void open_menu(PcShell& shell, DesktopMenu menu, int x, int y, int w, int h) {
    shell.menu = menu;
    // Kept on screen and above the taskbar: a menu 170 wide opened 20 px from the right edge moves
    // left until its right side meets the edge; a menu wider than the screen starts at 0.
    shell.menu_x = std::max(0, std::min(x, kPcScreenW - w));
    shell.menu_y = std::max(0, std::min(y, kPcTaskbarY - h));
    // A new menu opens with no submenu and no row hovered.
    shell.menu_submenu = -1;
    shell.menu_hover = -1;
}

// [Context menus]

constexpr int kDesktopMenuWidth = 170, kIconMenuWidth = 200, kSubmenuWidth = 120;
constexpr std::string_view kDesktopItems[] = {
    "Упорядочить значки", "Выстроить значки", "", "Обновить", "", "Вставить", "", "Создать", "", "Свойства"};
// Must match the length of kDesktopItems.
constexpr int kDesktopItemCount = 10;
constexpr int kArrangeItem = 0, kPasteItem = 5, kCreateItem = 7, kPropertiesItem = 9;
constexpr std::string_view kArrangeItems[] = {"по имени", "по типу"};
constexpr std::string_view kCreateItems[] = {"Папку", "Текстовый документ"};

// The icon menu's items for an icon.
std::vector<std::string_view> icon_menu_items(const desktop::DesktopIcon& icon) {
    // "Открыть" is always first; the wallpaper entry appears only for pictures that offer it, and
    // "Удалить" only for files, after an empty entry. icon_menu_action matches these texts, so
    // both must change together.
    std::vector<std::string_view> items{"Открыть"};
    if (desktop::offers_wallpaper(icon)) items.push_back("Сделать фоновым рисунком");
    if (icon.is_file()) {
        items.push_back("");
        items.push_back("Удалить");
    }
    return items;
}

// Where the desktop menu's submenu stands: right of the menu with a 3-pixel overlap, or left of it
// when the menu reaches past x 395.
void submenu_origin(const PcShell& shell, int& x, int& y) {
    // Its top sits 2 px above the row of the item that opened it.
    x = shell.menu_x + kDesktopMenuWidth - 3;
    if (shell.menu_x + kDesktopMenuWidth > 395) x = shell.menu_x - kSubmenuWidth + 3;
    y = pc_menu_row_y(kDesktopItems, shell.menu_submenu, shell.menu_y) - 2;
}

void create_item(GameState& game, bool document) {
    make_desktop_folder(game);
    // document comes from submenu row 1, "Текстовый документ"; row 0 makes a folder.
    const pcfs::Outcome outcome = game.pc.disk.create(
        pcfs::kDesktopFolder, document ? pcfs::NewItem::TextDocument : pcfs::NewItem::Folder);
    // The rescan and the sound come only when something was made.
    if (!outcome.changed) return;
    desktop_rescan(game);
    if (outcome.sound) pc_play(game.pc.ui, pc_sound::notice, 0.2f);
}

void paste_here(GameState& game) {
    make_desktop_folder(game);
    const pcfs::Outcome outcome = game.pc.disk.paste(pcfs::kDesktopFolder);
    // The message box carries the system's name as its title; the rescan follows whether or not
    // the paste changed anything.
    if (!outcome.message.empty()) pc_show_message(game.pc.ui, "Шиндоус 2000", outcome.message);
    if (outcome.sound) pc_play(game.pc.ui, pc_sound::notice, 0.2f);
    desktop_rescan(game);
}

void desktop_menu_action(GameState& game, int item, int sub) {
    PcShell& shell = game.pc.shell;
    // The menu closes before the action runs, so an action that opens a dialog is not covered by
    // it.
    shell.menu = DesktopMenu::None;
    if (item == kArrangeItem) {
        // sub is the submenu row: 0 by name, 1 by type.
        desktop::arrange(shell.icons, sub == 0 ? desktop::ArrangeBy::Name : desktop::ArrangeBy::Type,
                         shell.positions);
        save_positions(game);
    } else if (item == 1) {
        desktop::line_up(shell.icons, shell.positions);
        save_positions(game);
    } else if (item == 3) {
        desktop_rescan(game);
    } else if (item == kCreateItem) {
        create_item(game, sub == 1);
    } else if (item == kPasteItem) {
        paste_here(game);
    } else if (item == kPropertiesItem) {
        display_props_open(shell.display, shell_display_env(game));
    }
}

void icon_menu_action(GameState& game, std::string_view item) {
    PcShell& shell = game.pc.shell;
    // The icon's number is read before the menu is closed.
    const int number = shell.menu_icon;
    shell.menu = DesktopMenu::None;
    if (item == "Открыть") {
        desktop_open_icon(game, number);
    } else if (item == "Сделать фоновым рисунком") {
        if (const desktop::DesktopIcon* icon = icon_by_number(shell, number))
            shell_set_wallpaper(game, desktop_path(icon->caption));
    } else if (item == "Удалить") {
        // At once and without asking, a folder with everything in it.
        if (const desktop::DesktopIcon* icon = icon_by_number(shell, number)) {
            game.pc.disk.remove_tree(desktop_path(icon->caption));
            // The selection is dropped when the deleted icon held it, so it does not point at an
            // icon that is gone.
            if (shell.selected == number) shell.selected = -1;
            desktop_rescan(game);
        }
    }
}

// A wallpaper's picture: only one below the documents root is shown.
const PcImage* wallpaper_picture(GameState& game, const std::string& path) {
    const std::string& root = game.pc.disk.root();
    // The path must be the root followed by a backslash and something more: with root R, "R\pic"
    // gives "pic", while R itself, or a sibling folder whose name starts with R, gives null.
    if (path.empty() || root.empty() || path.size() <= root.size() + 1 || !path.starts_with(root) ||
        path[root.size()] != '\\')
        return nullptr;
    return game.pc.pictures.below_root(root, path.substr(root.size() + 1), 0, game.world.running_time);
}

} // namespace

// Opens a program this computer has, and brings its kind to the front with the keyboard.
void shell_open_program(GameState& game, Program program) {
    // Indexed by the Program's value, so the order must follow the enum; the 13 entries cover the
    // programs up to the button maker.
    static constexpr WindowKind kKinds[] = {KindDocuments,  KindDocuments, KindDocuments,   KindBrowser,
                                            KindDialup,     KindDocuments, KindMinesweeper, KindSolitaire,
                                            KindFtp,        KindMessenger, KindMail,        KindCompressor,
                                            KindButtonMaker};
    switch (program) {
        case Program::Explorer:
            explorer_open_computer(game);
            break;
        case Program::MyDocuments:
            explorer_open(game, 0);
            break;
        case Program::ControlPanel:
            explorer_open_control_panel(game);
            break;
        case Program::Notepad:
            notepad_new(game);
            break;
        case Program::Dialup:
            dialup_open_window(game);
            break;
        case Program::Browser:
            // An open browser is not opened again, only brought to the front.
            if (!browser_is_open(game)) browser_open(game, "");
            break;
        case Program::Minesweeper:
            mines_open(game);
            break;
        case Program::Solitaire:
            solitaire_open(game);
            break;
        case Program::Ftp:
            ftp_open_window(game);
            break;
        case Program::ButtonMaker:
            buttonmaker_open(game);
            break;
        case Program::Compressor:
            squeeze_open(game);
            break;
        case Program::Messenger:
            messenger_open(game);
            break;
        default:
            break; // the programs still to come have no window yet
    }
    // Programs with no window yet still bring their kind forward.
    const int kind = kKinds[static_cast<size_t>(program)];
    pc_bring_to_front(game.pc.ui, kind);
    // The keyboard goes to the program's frontmost window of that kind.
    game.pc.ui.target = pc_kind_target(game, kind, -1, -1);
}

void shell_open_help(GameState& game) {
    // The help page is the browser's: it opens there.
    browser_go(game, web::kHelpAddress);
}

const DisplayEnv& shell_display_env(GameState& game) {
    std::optional<DisplayEnv>& env = game.pc.shell.display_env;
    // Read from the settings once and kept in the optional from then on.
    if (!env) env = display_env(game.app.settings_path);
    return *env;
}

bool shell_set_wallpaper(GameState& game, std::string_view path) {
    std::string host;
    // False when the documents root and the path cannot be joined, or when wallpaper_set refuses
    // the file.
    return plat::path_join(host, game.pc.disk.root(), std::string(path)) &&
           wallpaper_set(game.pc.shell.display, shell_display_env(game), host);
}

void desktop_rescan(GameState& game) {
    // Far enough in the past that the next refresh_icons reads the folder again.
    game.pc.shell.scanned_at = -1e9;
}

void desktop_open_icon(GameState& game, int number) {
    PcShell& shell = game.pc.shell;
    pc_play(game.pc.ui, pc_sound::click, 0.5f);
    static constexpr Program kFixed[] = {Program::Explorer,  Program::MyDocuments, Program::Explorer,
                                         Program::Browser,   Program::Dialup,      Program::Minesweeper,
                                         Program::Notepad,   Program::Ftp,         Program::Messenger,
                                         Program::Solitaire, Program::Mail};
    // Number 2 only shows a message; it is tested before the fixed table, so its entry there is
    // never used.
    if (number == 2)
        pc_show_message(game.pc.ui, "Корзина", "Корзина пуста. Как и кошелёк.");
    else if (number >= 0 && number < desktop::kFixedIcons)
        shell_open_program(game, kFixed[number]);
    else if (const desktop::DesktopIcon* icon = icon_by_number(shell, number)) // as Explorer opens it
        explorer_open_path(game, desktop_path(icon->caption));
}

void desktop_icons(GameState& game) {
    PcState& pc = game.pc;
    PcShell& shell = pc.shell;
    PcUi& ui = pc.ui;
    // Positions load on the first frame; icons are drawn before the press and the drag are
    // updated, so a dropped icon shows at its new place from the next frame.
    load_positions(game);
    refresh_icons(game);
    for (size_t i = 0; i < shell.icons.size(); ++i) {
        const desktop::DesktopIcon& icon = shell.icons[i];
        draw_icon(ui, icon, shell.positions.position(icon.number, static_cast<int>(i)),
                  icon.number == shell.selected);
    }
    const desktop::Point pointer{ui.in.x, ui.in.y};
    if (shell.pressed >= 0) {
        if (!ui.in.left_held) {
            if (shell.dragging) {
                // The drop point is the pointer less the grab offset: an icon at (100, 50) pressed
                // at (130, 60) has a grab of (30, 10), and a release at (200, 200) puts it at
                // (170, 190).
                shell.positions.set(shell.pressed, {pointer.x - shell.grab.x, pointer.y - shell.grab.y});
                save_positions(game);
                // The press that began a drag does not count towards a double click.
                shell.clicks = {};
            }
            shell.pressed = -1;
            shell.dragging = false;
        } else if (!shell.dragging && desktop::drag_started(shell.press, pointer)) {
            shell.dragging = true;
        }
    }
    if (shell.dragging)
        if (const auto* icon = icon_by_number(shell, shell.pressed))
            draw_icon(ui, *icon, {pointer.x - shell.grab.x, pointer.y - shell.grab.y}, true);

    // Clicks below the desktop area are left for the taskbar; each click the desktop takes is
    // consumed.
    if (pointer.y > kPcDesktopBottom || (!ui.in.left_click && !ui.in.right_click)) return;
    const int hit = icon_at(shell, pointer.x, pointer.y);
    if (ui.in.left_click) {
        ui.in.left_click = false;
        // A click on empty desktop clears the selection.
        shell.selected = hit;
        if (hit < 0) return;
        // A double click opens the icon and starts no press.
        if (desktop::register_click(shell.clicks, hit, ui.in.time)) {
            desktop_open_icon(game, hit);
            return;
        }
        const desktop::Point at = icon_position(shell, hit);
        shell.pressed = hit;
        shell.press = pointer;
        shell.grab = {pointer.x - at.x, pointer.y - at.y};
    } else {
        ui.in.right_click = false;
        shell.selected = hit;
        if (hit >= 0) {
            shell.menu_icon = hit;
            // hit came from icon_at over this frame's icons, so the lookup cannot fail here.
            const auto items = icon_menu_items(*icon_by_number(shell, hit));
            open_menu(shell, DesktopMenu::Icon, pointer.x, pointer.y, kIconMenuWidth,
                      pc_menu_height(items.data(), static_cast<int>(items.size())));
        } else {
            open_menu(shell, DesktopMenu::Desktop, pointer.x, pointer.y, kDesktopMenuWidth,
                      pc_menu_height(kDesktopItems, kDesktopItemCount));
            // Only the desktop menu plays a click.
            pc_play(ui, pc_sound::click, 0.2f);
        }
    }
}

// The open menu takes any click: an item runs, anything else closes the menu.
void desktop_menu_click(GameState& game) {
    PcShell& shell = game.pc.shell;
    PcUi& ui = game.pc.ui;
    // With a menu open, every click is taken here and goes no further this frame, whether or not
    // it hits the menu.
    if (shell.menu == DesktopMenu::None || (!ui.in.left_click && !ui.in.right_click)) return;
    const bool left = ui.in.left_click;
    ui.in.left_click = ui.in.right_click = false;
    const int x = ui.in.x, y = ui.in.y;
    if (shell.menu == DesktopMenu::Tray) {
        const std::string_view* items = dialup_tray_menu_items();
        const bool inside = x >= shell.menu_x && x < shell.menu_x + kTrayMenuWidth && y >= shell.menu_y &&
                            y < shell.menu_y + pc_menu_height(items, kDialupTrayItems);
        const int row = inside ? pc_menu_row_at(items, kDialupTrayItems, shell.menu_y, y) : -1;
        // Only a left click on a row runs an item; a click inside on no row, such as an empty
        // entry, leaves the menu open, and a click outside closes it.
        if (left && row >= 0) {
            pc_play(ui, pc_sound::click, 0.3f);
            shell.menu = DesktopMenu::None;
            dialup_tray_menu_action(game, row);
        } else if (!inside) {
            shell.menu = DesktopMenu::None;
        }
        return;
    }
    if (shell.menu == DesktopMenu::Icon) {
        const desktop::DesktopIcon* icon = icon_by_number(shell, shell.menu_icon);
        // The icon may have gone in a rescan while its menu was open; the menu then closes.
        if (!icon) {
            shell.menu = DesktopMenu::None;
            return;
        }
        const auto items = icon_menu_items(*icon);
        const int n = static_cast<int>(items.size());
        const bool inside = x >= shell.menu_x && x < shell.menu_x + kIconMenuWidth && y >= shell.menu_y &&
                            y < shell.menu_y + pc_menu_height(items.data(), n);
        const int row = inside ? pc_menu_row_at(items.data(), n, shell.menu_y, y) : -1;
        if (left && row >= 0) {
            pc_play(ui, pc_sound::click, 0.3f);
            icon_menu_action(game, items[static_cast<size_t>(row)]);
        } else if (!inside) {
            shell.menu = DesktopMenu::None;
        }
        return;
    }
    // The open submenu is tested first, as it may lie over the menu; a click in it on no row, or a
    // right click, does nothing.
    if (shell.menu_submenu >= 0) {
        int sx = 0, sy = 0;
        submenu_origin(shell, sx, sy);
        // Both submenus have two items, so the arrange list's height serves for either.
        if (x >= sx && x < sx + kSubmenuWidth && y >= sy && y < sy + pc_menu_height(kArrangeItems, 2)) {
            const int row = pc_menu_row_at(kArrangeItems, 2, sy, y);
            if (left && row >= 0) {
                pc_play(ui, pc_sound::click, 0.3f);
                desktop_menu_action(game, shell.menu_submenu, row);
            }
            return;
        }
    }
    const bool inside = x >= shell.menu_x && x < shell.menu_x + kDesktopMenuWidth && y >= shell.menu_y &&
                        y < shell.menu_y + pc_menu_height(kDesktopItems, kDesktopItemCount);
    if (!inside) {
        shell.menu = DesktopMenu::None;
        return;
    }
    const int row = pc_menu_row_at(kDesktopItems, kDesktopItemCount, shell.menu_y, y);
    // A right click inside, or a click on an empty entry, leaves the menu as it is.
    if (!left || row < 0) return;
    if (row == kArrangeItem || row == kCreateItem) {
        shell.menu_submenu = row; // a click opens the submenu at once
        return;
    }
    pc_play(ui, pc_sound::click, 0.3f);
    desktop_menu_action(game, row, -1);
}

void desktop_menu_draw(GameState& game) {
    PcShell& shell = game.pc.shell;
    PcUi& ui = game.pc.ui;
    if (shell.menu == DesktopMenu::None) return;
    // Set when Esc closed the popups in shell_keys.
    if (ui.close_popups) {
        ui.close_popups = false;
        shell.menu = DesktopMenu::None;
        return;
    }
    // Marks a popup as open for the code that reads it after this frame.
    ui.popup_open = true;
    // The menus were offered this frame's click before everything else: here they only draw.
    const PcInput saved = ui.in;
    ui.in.left_click = ui.in.right_click = false;
    bool open = true;
    // The tray menu closes once the tray icon is gone.
    if (shell.menu == DesktopMenu::Tray) {
        // The line may have dropped while the menu was open.
        if (dialup_tray_shown(game))
            pc_drop_menu(ui, shell.menu_x, shell.menu_y, kTrayMenuWidth, dialup_tray_menu_items(),
                         kDialupTrayItems, nullptr, open, true, nullptr, true);
        else
            shell.menu = DesktopMenu::None;
        ui.in = saved;
        return;
    }
    if (shell.menu == DesktopMenu::Icon) {
        if (const desktop::DesktopIcon* icon = icon_by_number(shell, shell.menu_icon)) {
            const auto items = icon_menu_items(*icon);
            pc_drop_menu(ui, shell.menu_x, shell.menu_y, kIconMenuWidth, items.data(),
                         static_cast<int>(items.size()), nullptr, open, true, nullptr, true);
        }
        ui.in = saved;
        return;
    }
    // Resting on an item with a submenu opens it; resting on another closes it.
    const int row = ui.in.x >= shell.menu_x && ui.in.x < shell.menu_x + kDesktopMenuWidth
                        ? pc_menu_row_at(kDesktopItems, kDesktopItemCount, shell.menu_y, ui.in.y)
                        : -1;
    // A new row starts its resting time from zero.
    if (row >= 0 && row != shell.menu_hover) {
        shell.menu_hover = row;
        shell.menu_hover_time = 0;
    }
    if (row >= 0) {
        // Counted at 0.016 s a frame, so the 0.3 s rest takes 19 frames whatever the real frame
        // rate.
        shell.menu_hover_time += 0.016f;
        if (shell.menu_hover_time > kMenuRest)
            shell.menu_submenu = row == kArrangeItem || row == kCreateItem ? row : -1;
    }
    pc_drop_menu(ui, shell.menu_x, shell.menu_y, kDesktopMenuWidth, kDesktopItems, kDesktopItemCount, nullptr,
                 open, true);
    // The two items with submenus get an arrow, white on the one whose submenu is open.
    for (int item : {kArrangeItem, kCreateItem})
        pc_arrow(ui, shell.menu_x + kDesktopMenuWidth - 10,
                 pc_menu_row_y(kDesktopItems, item, shell.menu_y) + 9, Arrow::Right,
                 item == shell.menu_submenu ? pc_colour::white : pc_colour::black);
    if (shell.menu_submenu >= 0) {
        int sx = 0, sy = 0;
        submenu_origin(shell, sx, sy);
        bool sub_open = true;
        pc_drop_menu(ui, sx, sy, kSubmenuWidth,
                     shell.menu_submenu == kArrangeItem ? kArrangeItems : kCreateItems, 2, nullptr, sub_open,
                     true);
    }
    // The saved input goes back, so the rest of the frame sees this frame's input as it was.
    ui.in = saved;
}

// Returns what the user asked of the power: 0 nothing, 1 power off, 2 restart, as pc_power_request
// takes it.
int shell_keys(GameState& game) {
    PcState& pc = game.pc;
    PcShell& shell = pc.shell;
    PcUi& ui = pc.ui;
    // A confirmed shutdown becomes pending, and the asking starts over.
    if (ui.modal == ModalKind::ShutdownConfirmed) {
        ui.modal = ModalKind::None;
        shell.shutdown_pending = true;
        shell.shutdown_asked = false;
    }
    // While the notepad's prompt is shown, the shutdown waits.
    if (shell.shutdown_pending && !notepad_prompt_showing(game)) {
        // Unsaved text is offered for saving first; "Отмена" there calls the shut-down off.
        if (!notepad_has_unsaved(game)) {
            shell.shutdown_pending = false;
            return shell.shutdown_choice + 1;
        }
        // Asked already and still unsaved: the prompt was cancelled, so the shutdown is called
        // off.
        if (shell.shutdown_asked) {
            shell.shutdown_pending = false;
        } else {
            shell.shutdown_asked = true;
            notepad_ask_save(game);
        }
    }
    // The keyboard target is settled before the keys are handed out.
    windows_take_target(game);
    if (ui.in.key(vk::Escape)) {
        bool used = true;
        // Esc closes one thing, in order: popups, the start menu, a dialog, the display
        // properties, the date and time dialog, a finished or broken download, then the windows.
        if (ui.popup_open_last) {
            ui.close_popups = true;
        } else if (shell.start_open) {
            shell.start_open = false;
            shell.start_submenu = 0;
        } else if (ui.modal != ModalKind::None) {
            const ModalKind closed = ui.modal;
            ui.modal = ModalKind::None;
            browser_dialog_closed(game, closed);
        } else if (display_props_is_open(shell.display)) {
            display_props_close(shell.display);
        } else if (shell.datetime_open) {
            shell.datetime_open = false;
        } else if (shell.download == DownloadState::Complete || shell.download == DownloadState::Broken) {
            shell.download = DownloadState::None;
        } else {
            used = windows_escape(game);
        }
        pc.escape_used = used;
        // Cleared only when used, so an Esc that closed nothing is still seen by the game.
        if (used) ui.in.pressed[vk::Escape] = false;
    }
    const ModalKind dialog = ui.modal;
    if (ui.modal == ModalKind::Run) {
        run_dialog_keys(game);
    } else if (ui.modal == ModalKind::Shutdown) {
        // Up chooses power off and Down restart; Enter confirms, and the return value is produced
        // on the next frame.
        if (ui.in.key(vk::Up)) shell.shutdown_choice = 0;
        if (ui.in.key(vk::Down)) shell.shutdown_choice = 1;
        if (ui.in.key(vk::Return)) ui.modal = ModalKind::ShutdownConfirmed;
    } else if (dialog != ModalKind::None) {
        browser_dialog_keys(game); // the browser's dialogs read their own keys
    }
    // The Enter that confirmed a dialog does not also close the message it may have opened.
    if (ui.modal != dialog) ui.in.pressed[vk::Return] = false;
    // Windows get keys only when no dialog was open before or after the dialog's keys, and neither
    // the start menu nor the display properties is open.
    if (dialog == ModalKind::None && ui.modal == ModalKind::None && !shell.start_open &&
        !display_props_is_open(shell.display))
        windows_keys(game);
    return 0;
}

void shell_reset(PcShell& shell, PcUi& ui) {
    shell.start_open = false;
    shell.start_submenu = 0;
    shell.menu = DesktopMenu::None;
    shell.pressed = -1;
    shell.dragging = false;
    shell.shutdown_pending = false;
    ui.modal = ModalKind::None;
    ui.edit_menu.open = false;
}

void shell_draw(GameState& game, bool interactive) {
    PcState& pc = game.pc;
    PcShell& shell = pc.shell;
    PcUi& ui = pc.ui;
    // A non-interactive frame, such as the one recorded for the room, runs with empty input, so it
    // cannot click or type.
    if (!interactive) ui.in = PcInput{};

    // Who gets this frame's click: an open menu first, then a dialog, the start menu, the date and
    // time dialog, and otherwise the desktop with its windows and taskbar.
    if (pc_edit_menu_handle(ui)) ui.in.left_click = ui.in.right_click = false;
    desktop_menu_click(game);
    explorer_context_click(game);
    const bool any_click = ui.in.left_click || ui.in.right_click;
    enum class Owner { Desktop, Start, DateTime, Modal, Display } owner = Owner::Desktop;
    if (ui.modal != ModalKind::None) {
        owner = Owner::Modal;
    } else if (display_props_is_open(shell.display) && ui.in.in(kDisplayX, 0, kDisplayW, kDisplayH)) {
        owner = Owner::Display; // a click outside the dialog goes on to the desktop
    } else if (shell.start_open) {
        owner = Owner::Start;
        // A click outside the start menu closes it and is used up.
        if (any_click && !start_menu_contains(game, ui.in.x, ui.in.y)) {
            shell.start_open = false;
            shell.start_submenu = 0;
            ui.in.left_click = ui.in.right_click = false;
        }
    } else if (shell.datetime_open && datetime_contains(ui.in.x, ui.in.y)) {
        owner = Owner::DateTime;
    } else if (shell.datetime_open && any_click) {
        shell.datetime_open = false;
        ui.in.left_click = ui.in.right_click = false;
    }
    // under is the window under the click, or -1 when there is none.
    const int under = windows_take_click(game, owner == Owner::DateTime);
    const PcInput input = ui.in;
    // Each stage gets the click from the snapshot, and only when it is that stage's owner, so one
    // stage using up the click does not take it from a later stage with the same owner.
    const auto give_click = [&](Owner stage) {
        ui.in.left_click = input.left_click && owner == stage;
        ui.in.right_click = input.right_click && owner == stage;
    };

    give_click(Owner::Desktop);
    ui.painter->fill(0, kPcTaskbarY, kPcScreenW, kPcScreenH - kPcTaskbarY, pc_colour::face);
    const DisplayEnv& env = shell_display_env(game);
    // Under a browser window only the strip it leaves above the taskbar is drawn: on a software
    // renderer the hidden wallpaper and icons would cost as much as the page.
    const int covered = browser_covered_height(game);
    wallpaper_draw(ui, 0, 0, kPcScreenW, kPcTaskbarY,
                   wallpaper_picture(game, wallpaper_current(shell.display, env)),
                   wallpaper_mode(shell.display, env), 1, 1, covered);
    // Icons are drawn only in the strip between the browser's bottom edge and the taskbar.
    if (covered > 0) ui.painter->clip(0, covered, kPcScreenW, kPcTaskbarY - covered);
    // Icons lie under the windows: a click on a window is not theirs.
    if (under >= 0) ui.in.left_click = ui.in.right_click = false;
    desktop_icons(game);
    if (covered > 0) ui.painter->unclip();
    windows_draw(game, owner == Owner::Desktop ? under : -1, input);
    give_click(Owner::Desktop);
    download_window_draw(game);
    // The taskbar gets the click when the desktop owns it, or when the start menu does.
    give_click(owner == Owner::Start ? Owner::Start : Owner::Desktop);
    taskbar_draw(game);
    give_click(Owner::DateTime);
    if (shell.datetime_open) datetime_draw(game);
    give_click(Owner::Start);
    if (shell.start_open) start_menu_draw(game);
    give_click(Owner::Modal);
    if (ui.modal != ModalKind::None) {
        // The sound plays once, on the first frame a dialog is shown; a title that starts with
        // "Ошибка" gets the error sound.
        if (shell.shown_modal == ModalKind::None) {
            const bool error = pc_modal_title(ui).starts_with("Ошибка");
            pc_play(ui, error ? pc_sound::error : pc_sound::notice, 0.3f);
        }
        modal_draw(game);
    }
    shell.shown_modal = ui.modal;
    if (display_props_is_open(shell.display)) {
        // Handed the click before the desktop saw it (see Owner::Display), drawn over it here.
        ui.in.left_click = input.left_click && owner == Owner::Display;
        ui.in.right_click = input.right_click && owner == Owner::Display;
        // A dialog over the display properties takes their clicks away.
        if (ui.modal != ModalKind::None) ui.in.left_click = ui.in.right_click = false;
        display_props_draw(ui, shell.display, env,
                           wallpaper_picture(game, display_props_miniature(shell.display, env)));
    }
    // The popups drawn last only draw: their clicks were handled at the start of the frame.
    ui.in.left_click = ui.in.right_click = false;
    desktop_menu_draw(game);
    explorer_context_draw(game);
    pc_edit_menu(ui);
}
