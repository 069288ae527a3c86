// Explorer's window: the computer's places and the documents folder as icons, a table or
// thumbnails, with its menus, toolbar, address, context menus, renaming and keys.
#pragma once

#include "game/pc/fs/explorer_rules.h"
#include "game/pc/fs/fs_rules.h"

#include <string>
#include <vector>

struct GameState;

enum class ExplorerMenu : uint8_t { None, Item, Background };

struct ExplorerState {
    bool open = false, minimised = false, maximised = false;
    pcfs::Place place;
    std::vector<pcfs::Entry> entries;
    int selected = -1;
    explorer::View view = explorer::View::Icons;
    pcfs::SortBy sort = pcfs::SortBy::Name;
    int first_row = 0;
    int menu_open = 0; // the menu bar's open menu + 1
    bool create_menu = false;
    int create_x = 0; // under the toolbar's "Создать"
    // The context menu at (menu_x, menu_y) and its open submenu (an item index, -1 none).
    ExplorerMenu menu = ExplorerMenu::None;
    int menu_x = 0, menu_y = 0, menu_entry = -1, submenu = -1, menu_hover = -1;
    double menu_hover_since = 0;
    // Renaming an entry in place.
    int renaming = -1;
    std::string rename_text;
    // Double clicks and the automatic refresh.
    int last_click_entry = -1;
    double last_click_time = -1;
    double refreshed_at = -1e9;
};

// Opens or restores Explorer at the documents root (0), pictures (1), sites (2) or downloads (3).
void explorer_open(GameState& game, int folder);
void explorer_open_computer(GameState& game);
void explorer_open_control_panel(GameState& game);
// A real folder is shown; a file is opened as a double click opens it, in its folder's listing.
void explorer_open_path(GameState& game, const std::string& path);
// Lists the current place again, keeping the selection by name.
void explorer_refresh(GameState& game);

bool explorer_is_open(const GameState& game); // open and not minimised
bool explorer_contains(const GameState& game, int x, int y);
void explorer_frame(GameState& game, bool active);
void explorer_keys(GameState& game);
bool explorer_escape(GameState& game);
// The last part of the address, for the taskbar.
std::string explorer_task_label(const GameState& game);
// The shell offers a click to an open context menu before anything else and draws it above all
// windows.
bool explorer_context_click(GameState& game);
void explorer_context_draw(GameState& game);
bool explorer_renaming(const GameState& game);

// Explorer's dialogs over the documents windows: the delete confirmation, Properties and
// "Открыть с помощью". The host draws them after both windows; they take the clicks inside them.
bool explorer_dialog_up(const GameState& game);
bool explorer_dialog_contains(const GameState& game, int x, int y);
void explorer_dialogs(GameState& game);
// The keys of an open dialog (Enter, Esc); true when a dialog is up and took the keyboard.
bool explorer_dialog_keys(GameState& game);
bool explorer_dialog_escape(GameState& game);
