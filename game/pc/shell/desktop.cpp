#include "game/pc/shell/shell.h"

#include "common/keys.h"
#include "game/game_state.h"

void shell_reset(PcShell& shell, PcUi& ui) {
    shell.start_open = false;
    shell.start_submenu = 0;
    ui.modal = ModalKind::None;
    ui.edit_menu.open = false;
}

int shell_keys(GameState& game) {
    PcUi& ui = game.pc.ui;
    if (ui.in.key(vk::Escape)) {
        if (ui.popup_open_last) {
            ui.close_popups = true;
            game.pc.escape_used = true;
        } else if (game.pc.shell.start_open) {
            game.pc.shell.start_open = false;
            game.pc.shell.start_submenu = 0;
            game.pc.escape_used = true;
        } else if (ui.modal != ModalKind::None) {
            ui.modal = ModalKind::None;
            game.pc.escape_used = true;
        }
    }
    return 0;
}

void shell_draw(GameState& game, bool interactive) {
    PcUi& ui = game.pc.ui;
    ui.painter->fill(0, 0, kPcScreenW, kPcScreenH, pc_colour::desktop);
    ui.painter->fill(0, kPcTaskbarY, kPcScreenW, 28, pc_colour::face);
    ui.painter->fill(0, 357, kPcScreenW, 1, pc_colour::white);
    if (interactive) pc_pointer(ui, ui.in.x, ui.in.y);
}
