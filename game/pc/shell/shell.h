// The desktop of the computer once it has booted: wallpaper, icons, taskbar, start menu and the
// shell's own dialogs, composed every frame over the windows of the programs.
#pragma once

#include "game/pc/shell/desktop_rules.h"
#include "game/pc/shell/display_props.h"
#include "game/pc/ui/pc_ui.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GameState;

enum class DesktopMenu : uint8_t { None, Desktop, Icon, Tray };
enum class DownloadState : uint8_t { None, Running, Complete, Broken };

struct PcShell {
    // Icons: the list of this frame, the desktop folder's last scan and the stored positions.
    std::vector<desktop::DesktopIcon> icons;
    std::vector<desktop::ScanEntry> scan;
    double scanned_at = -1e9;
    bool positions_loaded = false;
    desktop::IconPositions positions;
    desktop::Installed installed; // read with each scan
    int selected = -1;            // icon number
    desktop::ClickMemory clicks;
    int pressed = -1; // the icon held since its press
    desktop::Point press, grab;
    bool dragging = false;

    // The desktop's and the icons' context menu.
    DesktopMenu menu = DesktopMenu::None;
    int menu_x = 0, menu_y = 0, menu_icon = -1;
    int menu_submenu = -1; // the desktop menu's item whose submenu is open
    int menu_hover = -1;
    float menu_hover_time = 0;

    // Start menu.
    bool start_open = false;
    int start_submenu = 0; // 0 none, 1-5
    int start_hover_row = -1;
    float start_hover_time = 0;

    // Taskbar.
    int task_page = 0;
    int last_top_kind = -1;

    // Dialogs.
    std::string run_text;
    EditState run_edit;
    int shutdown_choice = 0;       // 0 power off, 1 restart
    bool shutdown_pending = false; // confirmed, waiting for Notepad's unsaved text
    bool shutdown_asked = false;
    bool shutdown_list = false;
    bool datetime_open = false;
    int datetime_tab = 0;
    ModalKind shown_modal = ModalKind::None; // to sound a dialog when it opens

    // Display properties and the wallpaper setting.
    DisplayProps display;
    std::optional<DisplayEnv> display_env; // made on first use

    // The installer's download (the browser reports it).
    DownloadState download = DownloadState::None;
    std::string download_program, download_size;
    int64_t download_received = 0, download_total = 0;
};

// Closes the start menu, the context menus and any dialog (sitting down, power on).
void shell_reset(PcShell& shell, PcUi& ui);
// The keyboard of one desktop frame. Returns 0, or 1 power off / 2 restart when confirmed.
int shell_keys(GameState& game);
// One desktop frame: windows, icons, taskbar, menus and dialogs, then the pointer when interactive.
void shell_draw(GameState& game, bool interactive);

// Actions other parts of the computer call.
void desktop_rescan(GameState& game);
// The picture at `path` below the documents root becomes the wallpaper; false when it cannot.
bool shell_set_wallpaper(GameState& game, std::string_view path);
void desktop_open_icon(GameState& game, int number);
void shell_open_run(GameState& game);
// Help: a page of the browser.
void shell_open_help(GameState& game);
void shell_open_shutdown(GameState& game);
// `program`: "dialcq", "kosynka" or "ftpkur"; anything else is refused.
bool shell_download_begin(GameState& game, const std::string& program, const std::string& size_text);
void shell_download_progress(GameState& game, int64_t received, int64_t total);
void shell_download_complete(GameState& game);
void shell_download_broken(GameState& game);
