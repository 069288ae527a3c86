// The desktop of the computer once it has booted: wallpaper, icons, taskbar, start menu and the
// shell's own dialogs, composed every frame over the windows of the programs.
#pragma once

#include "game/pc/ui/pc_ui.h"

#include <string>

struct GameState;

struct PcShell {
    bool start_open = false;
    int start_submenu = 0; // 0 none, 1-5
    int start_hover_row = -1;
    float start_hover_time = 0;
};

// Closes the start menu, the context menus and any dialog (sitting down, power on).
void shell_reset(PcShell& shell, PcUi& ui);
// The keyboard of one desktop frame. Returns 0, or 1 power off / 2 restart when confirmed.
int shell_keys(GameState& game);
// One desktop frame: windows, icons, taskbar, menus and dialogs, then the pointer when interactive.
void shell_draw(GameState& game, bool interactive);
