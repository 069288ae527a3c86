// The programs' windows on the desktop: which one is under the pointer and takes the click, the
// stacking order they are drawn in, the keyboard's target, Esc, and their taskbar buttons.
#include "game/pc/shell/shell_local.h"

#include "game/game_state.h"

namespace {

const PcApp* app_of(const GameState& game, int kind) {
    return kind >= 0 && kind < kPcKinds ? game.pc.apps[static_cast<size_t>(kind)] : nullptr;
}

// The window manager's view of the table.
class AppWindows final : public PcWindows {
  public:
    explicit AppWindows(const GameState& game) : game_(game) {}
    bool is_open(int kind) const override {
        const PcApp* app = app_of(game_, kind);
        return app && app->is_open(game_);
    }
    bool contains(int kind, int x, int y) const override {
        const PcApp* app = app_of(game_, kind);
        return app && app->contains(game_, x, y);
    }

  private:
    const GameState& game_;
};

// The shell's own reasons for the windows not to take input.
bool shell_blocks_windows(const GameState& game) {
    const PcShell& shell = game.pc.shell;
    return shell.download != DownloadState::None || shell.start_open || display_props_is_open(shell.display);
}

} // namespace

int windows_top_kind(const GameState& game) {
    return pc_top_kind(game.pc.ui, AppWindows(game));
}

int windows_at(const GameState& game, int x, int y) {
    return pc_window_at(game.pc.ui, AppWindows(game), x, y, game.pc.shell.download != DownloadState::None);
}

void windows_take_target(GameState& game) {
    PcUi& ui = game.pc.ui;
    const int under = windows_at(game, ui.in.x, ui.in.y);
    ui.wheel_target = under >= 0 ? pc_kind_target(game, under, ui.in.x, ui.in.y) : TargetNone;
    if (!(ui.in.left_click || ui.in.right_click) || game.pc.shell.start_open) return;
    if (under >= 0)
        ui.target = ui.wheel_target;
    else if (ui.in.y <= kPcDesktopBottom)
        ui.target = TargetNone;
}

int windows_take_click(GameState& game, bool over_dialog) {
    PcUi& ui = game.pc.ui;
    if (over_dialog || shell_blocks_windows(game)) return -1;
    const int under = windows_at(game, ui.in.x, ui.in.y);
    if (under >= 0 && (ui.in.left_click || ui.in.right_click)) pc_bring_to_front(ui, under);
    return under;
}

void windows_draw(GameState& game, int under, const PcInput& input) {
    PcUi& ui = game.pc.ui;
    const bool blocked = ui.modal != ModalKind::None || game.pc.shell.download != DownloadState::None;
    const int top = windows_top_kind(game);
    for (int slot = 0; slot < kPcKinds; ++slot) {
        const int kind = ui.stack[static_cast<size_t>(slot)];
        const PcApp* app = app_of(game, kind);
        if (!app) continue;
        ui.in.left_click = input.left_click && kind == under;
        ui.in.right_click = input.right_click && kind == under;
        app->frame(game, kind == top && !blocked);
    }
    ui.in.left_click = ui.in.right_click = false;
}

void windows_keys(GameState& game) {
    PcUi& ui = game.pc.ui;
    if (const PcApp* app = app_of(game, pc_target_kind(ui.target)); app && app->keys) {
        app->keys(game);
        return;
    }
    // A target without its own keys: the first program with a text field in focus takes them.
    for (int kind : {KindButtonMaker, KindMessenger, KindFtp, KindDocuments}) {
        const PcApp* app = app_of(game, kind);
        if (app && app->keys && app->text_focus && app->text_focus(game)) {
            app->keys(game);
            return;
        }
    }
}

bool windows_escape(GameState& game) {
    const int target = game.pc.ui.target;
    const auto offer = [&](int kind) {
        const PcApp* app = app_of(game, kind);
        return app && app->escape && app->escape(game);
    };
    return (target == TargetMail && offer(KindMail)) || (target == TargetFtp && offer(KindFtp)) ||
           (target == TargetButtonMaker && offer(KindButtonMaker)) ||
           (target == TargetMessenger && offer(KindMessenger)) || offer(KindDocuments) ||
           (target == TargetBrowser && offer(KindBrowser));
}

std::vector<TaskButton> windows_task_buttons(const GameState& game) {
    std::vector<TaskButton> buttons;
    // The browser's windows, the documents windows, then the single-window programs.
    for (int kind : {KindBrowser, KindDocuments, KindFtp, KindCompressor, KindButtonMaker, KindMinesweeper,
                     KindSolitaire, KindMail})
        if (const PcApp* app = app_of(game, kind); app && app->task_buttons) app->task_buttons(game, buttons);
    return buttons;
}

void windows_task_click(GameState& game, const TaskButton& button) {
    const PcApp* app = app_of(game, button.kind);
    if (!app || !app->task_click) return;
    app->task_click(game, button);
    // A pressed button minimised its window; any other comes to the front with the keyboard.
    if (!button.pressed) {
        pc_bring_to_front(game.pc.ui, button.kind);
        game.pc.ui.target = pc_kind_target(game, button.kind, -1, -1);
    }
}
