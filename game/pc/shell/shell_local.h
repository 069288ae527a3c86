// Shared between the desktop's files: its stages, drawn in the desktop's frame order.
#pragma once

#include "game/pc/apps.h"
#include "game/pc/shell/shell.h"

struct GameState;

// The programs the desktop, the start menu and Run can start.
enum class Program : uint8_t {
    Explorer,
    MyDocuments,
    ControlPanel,
    Browser,
    Dialup,
    Notepad,
    Minesweeper,
    Solitaire,
    Ftp,
    Messenger,
    Mail,
    Compressor,
    ButtonMaker,
};
// Opens the program when it exists on this computer and brings its kind to the front.
void shell_open_program(GameState& game, Program program);

// The display properties' environment (settings file, documents root).
const DisplayEnv& shell_display_env(GameState& game);

// [Windows]
int windows_top_kind(const GameState& game);
// The open window under the point, -1 when none or the shell keeps the windows from input.
int windows_at(const GameState& game, int x, int y);
// A click gives the keyboard to the window under the pointer (or to the desktop); the wheel always
// goes to the window under the pointer.
void windows_take_target(GameState& game);
// The window that takes this frame's click, brought to the front; -1 when none may.
int windows_take_click(GameState& game, bool over_dialog);
// Draws the windows bottom to top; only `under` sees the frame's clicks.
void windows_draw(GameState& game, int under, const PcInput& input);
void windows_keys(GameState& game);
bool windows_escape(GameState& game);
std::vector<TaskButton> windows_task_buttons(const GameState& game);
void windows_task_click(GameState& game, const TaskButton& button);

// [Icons]
void desktop_icons(GameState& game);
void desktop_menu_click(GameState& game); // a pending click goes to an open context menu first
void desktop_menu_draw(GameState& game);

// [Taskbar and start menu]
constexpr int kTrayMenuWidth = 110; // the dial-up tray icon's menu
int taskbar_tray_width(const GameState& game);
void taskbar_draw(GameState& game);
// True when the start menu, its submenu or the start button lie under the point.
bool start_menu_contains(const GameState& game, int x, int y);
void start_menu_draw(GameState& game);
bool datetime_contains(int x, int y);
void datetime_draw(GameState& game);

// [Dialogs]
// The Run dialog's field has the keyboard; Enter runs the command.
void run_dialog_keys(GameState& game);
void download_window_draw(GameState& game);
// The open modal dialog; returns 1 or 2 when the shut-down dialog was confirmed.
int modal_draw(GameState& game);
