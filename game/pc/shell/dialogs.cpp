// The shell's dialogs: Run, shutting down, the message box, and the installer's download window;
// the browser's own dialogs are drawn here when one of them is the modal of the moment.
#include "game/pc/shell/shell_local.h"

#include "common/keys.h"
#include "game/game_state.h"
#include "game/pc/boot_screens.h"
#include "platform/platform.h"

#include <string>

namespace {

// Draws the shell's modal dialogs and the download window each frame, acting on the clicks and
// keys they receive. modal_draw picks the dialog from ui.modal, and each dialog closes itself by
// setting ui.modal back to None or to another kind. The Run dialog hands its text to
// desktop::run_command and opens the program or page that comes back. The download window follows
// shell.download through Running, Complete or Broken, driven by the shell_download_* calls. Its
// Install step records the program in the settings file and rescans the desktop.
constexpr size_t kRunCapacity = 62;

// [Run]

void run_the_command(GameState& game) {
    PcShell& shell = game.pc.shell;
    if (shell.run_text.size() > 63) shell.run_text.resize(63);
    PcUi& ui = game.pc.ui;
    const desktop::RunResult result =
        desktop::run_command(game.pc.shell.run_text, game.pc.shell.installed.kosynka);
    if (result.action == desktop::RunAction::Nothing) return;
    ui.modal = ModalKind::None;
    switch (result.action) {
        case desktop::RunAction::Notepad:
            shell_open_program(game, Program::Notepad);
            break;
        case desktop::RunAction::Explorer:
            shell_open_program(game, Program::MyDocuments);
            break;
        case desktop::RunAction::Minesweeper:
            shell_open_program(game, Program::Minesweeper);
            break;
        case desktop::RunAction::Solitaire:
            shell_open_program(game, Program::Solitaire);
            break;
        case desktop::RunAction::Browser:
            shell_open_program(game, Program::Browser);
            break;
        case desktop::RunAction::Navigate:
            browser_go(game, result.address);
            break;
        case desktop::RunAction::ControlPanel:
            shell_open_program(game, Program::ControlPanel);
            break;
        case desktop::RunAction::NotFound:
            // The title and text come from run_command, so what a missing program reports is
            // decided there.
            pc_show_message(ui, result.title, result.message);
            break;
        case desktop::RunAction::Nothing:
            break;
    }
}

} // namespace

void run_dialog_keys(GameState& game) {
    PcShell& shell = game.pc.shell;
    // pc_edit_keys returns a bit set, and only the EditSubmit bit runs the command. Other edits
    // just change run_text.
    const unsigned result = pc_edit_keys(game.pc.ui, shell.run_edit, shell.run_text, kRunCapacity, 0);
    if (result & EditSubmit) run_the_command(game);
}

namespace {

void run_dialog(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcShell& shell = game.pc.shell;
    PcPainter& p = *ui.painter;
    constexpr int x = 86, y = 103, w = 340, h = 150;
    pc_window_frame(ui, x, y, w, h, "Запуск программы", true);
    // The close box is checked before anything else is drawn, so a click on it ends the dialog
    // without touching the edit box or the buttons.
    if (pc_close_box_clicked(ui, x, y, w)) {
        ui.modal = ModalKind::None;
        return;
    }
    pc_icon(ui, 23, 100, 135, true, false);
    const std::string_view prompt =
        "Введите имя программы, папки, документа или ресурса Интернета, и Шиндоус откроет их.";
    pc_text_wrapped(ui, PcFont::Normal, 142, 135, 270, 13, prompt, pc_colour::black);
    p.text(PcFont::Normal, 100, p.center_y(PcFont::Normal, 183, 21), "Открыть:", pc_colour::black);
    pc_bevel(ui, 156, 183, 256, 21, Bevel::SunkenWhite);
    pc_edit_box(ui, shell.run_edit, shell.run_text, kRunCapacity, 158, 185, 252, 17, 0, true, true);
    // The buttons are tested in order inside an else-if chain, so at most one acts per frame.
    if (pc_dialog_button(ui, 176, 220, 75, "OK", true, true)) {
        run_the_command(game);
    } else if (pc_dialog_button(ui, 258, 220, 75, "Отмена", true, true)) {
        ui.modal = ModalKind::None;
    } else if (pc_dialog_button(ui, 340, 220, 75, "Обзор...", true, true)) {
        ui.modal = ModalKind::None;
        // Browse closes Run first and then opens Explorer, the same order run_the_command uses.
        shell_open_program(game, Program::Explorer);
    }
}

// [Shutting down]

constexpr std::string_view kChoices[2] = {"Завершение работы", "Перезагрузка"};
constexpr std::string_view kChoiceTexts[2] = {
    "Завершает сеанс и выключает компьютер, чтобы его можно было отключить от сети.",
    "Завершает сеанс, выключает и снова включает компьютер."};

void shutdown_dialog(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcShell& shell = game.pc.shell;
    PcPainter& p = *ui.painter;
    pc_window_frame(ui, 80, 72, 352, 212, "Завершение работы Шиндоус", true);
    if (pc_close_box_clicked(ui, 80, 72, 352)) {
        ui.modal = ModalKind::None;
        return;
    }
    p.gradient(83, 94, 346, 44, 0x000080, 0x1084D0);
    draw_flag_logo(ui, 94, 99, false, static_cast<float>(ui.in.time));
    p.text(PcFont::Logo, 172, p.center_y(PcFont::Logo, 94, 44), "Шиндоус", pc_colour::white);
    p.text(PcFont::Normal, 176 + pc_text_width(p, PcFont::Logo, "Шиндоус"),
           p.center_y(PcFont::Normal, 100, 44), "2000 Professional", 0xD0E0FF);
    pc_icon(ui, 14, 96, 152, true, false);
    p.text(PcFont::Normal, 140, 148, "Что следует сделать?", pc_colour::black);

    // The list dropped under the field takes the click first.
    if (shell.shutdown_list) {
        // Any left click while the list is down closes it. A click on one of the two 17-pixel
        // rows, at y 190 and 207, also picks that choice. The click is cleared so the buttons
        // below don't see it too.
        if (ui.in.left_click) {
            ui.in.left_click = false;
            for (int i = 0; i < 2; ++i)
                if (ui.in.in(140, 190 + i * 17, 276, 17)) shell.shutdown_choice = i;
            shell.shutdown_list = false;
        }
    } else if (ui.in.left_click && ui.in.in(140, 168, 276, 21)) {
        ui.in.left_click = false;
        shell.shutdown_list = true;
    }
    pc_bevel(ui, 140, 168, 276, 21, Bevel::SunkenWhite);
    // shutdown_choice is only ever set to 0 or 1 in this dialog, which keeps it within the
    // two-entry tables.
    const std::string_view choice = kChoices[shell.shutdown_choice];
    const int cw = pc_text_width(p, PcFont::Normal, choice);
    // The highlight is sized to the text plus 4 pixels, not to the whole field, and the focus
    // rectangle sits one pixel outside it.
    p.fill(143, 171, cw + 4, 15, pc_colour::select);
    pc_focus_rect(ui, 142, 170, cw + 6, 17);
    p.text(PcFont::Normal, 145, p.center_y(PcFont::Normal, 168, 21), choice, pc_colour::white);
    pc_bevel(ui, 397, 170, 17, 17, Bevel::Raised);
    pc_arrow(ui, 405, 178, Arrow::Down, pc_colour::black);
    pc_text_wrapped(ui, PcFont::Normal, 140, 196, 276, 13, kChoiceTexts[shell.shutdown_choice],
                    pc_colour::black);

    // The last argument is false while the list is down, so the buttons stay inert under it. OK
    // hands over to ModalKind::ShutdownConfirmed rather than acting here.
    if (pc_dialog_button(ui, 178, 251, 75, "OK", true, !shell.shutdown_list)) {
        ui.modal = ModalKind::ShutdownConfirmed;
    } else if (pc_dialog_button(ui, 260, 251, 75, "Отмена", true, !shell.shutdown_list)) {
        ui.modal = ModalKind::None;
    } else if (pc_dialog_button(ui, 342, 251, 75, "Справка", true, !shell.shutdown_list)) {
        ui.modal = ModalKind::None;
        shell_open_help(game);
    }
    // The list is drawn after the buttons so it covers them. Rows light up on hover alone, while
    // picking a row needs the click handled above.
    if (shell.shutdown_list) {
        p.fill(140, 189, 276, 36, pc_colour::black);
        p.fill(141, 190, 274, 34, pc_colour::white);
        for (int i = 0; i < 2; ++i) {
            const bool hover = ui.in.in(140, 190 + i * 17, 276, 17);
            if (hover) p.fill(141, 190 + i * 17, 274, 17, pc_colour::select);
            p.text(PcFont::Normal, 145, p.center_y(PcFont::Normal, 190 + i * 17, 17), kChoices[i],
                   hover ? pc_colour::white : pc_colour::black);
        }
    }
}

// [Download window]

int program_icon(const std::string& program) {
    // Any name other than the two listed gets the third icon.
    return program == "dialcq" ? 8 : program == "kosynka" ? 9 : 7;
}

void install(GameState& game) {
    PcShell& shell = game.pc.shell;
    PcUi& ui = game.pc.ui;
    // The program name itself is the settings key under "pc", with the value "1".
    plat::ini_set(game.app.settings_path, "pc", shell.download_program.c_str(), "1");
    // The state is reset before the message is shown, so the download window is gone when the
    // message box appears.
    shell.download = DownloadState::None;
    pc_play(ui, 36, 0.3f);
    const char* text =
        shell.download_program == "dialcq"
            ? "DialCQ 99b установлен. Значок с цветочками — на рабочем столе. Твой UIN появится, когда "
              "выйдешь в Интернет."
        : shell.download_program == "kosynka"
            ? "«Косынка 2.0» установлена. Значок с картами — на рабочем столе. Удачи!"
            : "FTP-Курьер 1.2 установлен. Значок — на рабочем столе. Сервер, логин и пароль — как у "
              "почты Фринета.";
    pc_show_message(ui, "Установка", text);
    // The rescan runs after the key is written, so it can find the new program.
    desktop_rescan(game);
}

} // namespace

void shell_open_run(GameState& game) {
    PcShell& shell = game.pc.shell;
    game.pc.ui.modal = ModalKind::Run;
    // The previous command comes back selected entirely.
    shell.run_edit = EditState{};
    // The edit state is reset and the caret is moved to the end of the previous command.
    shell.run_edit.caret = static_cast<int>(shell.run_text.size());
    shell.run_edit.anchor = shell.run_text.empty() ? 0 : 1;
}

void shell_open_shutdown(GameState& game) {
    game.pc.ui.modal = ModalKind::Shutdown;
    // The choice list always starts folded, while the last choice is kept from before.
    game.pc.shell.shutdown_list = false;
}

bool shell_download_begin(GameState& game, const std::string& program, const std::string& size_text) {
    // Only the three installers the desktop knows may be installed.
    if (program != "dialcq" && program != "kosynka" && program != "ftpkur") return false;
    PcShell& shell = game.pc.shell;
    shell.download = DownloadState::Running;
    shell.download_program = program;
    shell.download_size = size_text;
    // The counters are zeroed so the bar of a new download starts empty instead of showing the
    // previous one's totals.
    shell.download_received = shell.download_total = 0;
    return true;
}

void shell_download_progress(GameState& game, int64_t received, int64_t total) {
    game.pc.shell.download_received = received;
    game.pc.shell.download_total = total;
}

void shell_download_complete(GameState& game) {
    // Only a running download can complete or break. If the user has already closed the window
    // (None), a late signal does not bring it back.
    if (game.pc.shell.download == DownloadState::Running) game.pc.shell.download = DownloadState::Complete;
}

void shell_download_broken(GameState& game) {
    if (game.pc.shell.download == DownloadState::Running) game.pc.shell.download = DownloadState::Broken;
}

void download_window_draw(GameState& game) {
    PcShell& shell = game.pc.shell;
    // The window is drawn only while a download exists, whatever the modal state.
    if (shell.download == DownloadState::None) return;
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    constexpr int x = 86, y = 103, w = 340, h = 150;
    const bool complete = shell.download == DownloadState::Complete;
    pc_window_frame(ui, x, y, w, h, complete ? "Загрузка завершена" : "Загрузка файла",
                    ui.modal == ModalKind::None);
    if (pc_close_box_clicked(ui, x, y, w)) {
        shell.download = DownloadState::None;
        return;
    }
    pc_icon(ui, program_icon(shell.download_program), 98, 133, true, false);
    p.text(PcFont::Bold, 138, 133, shell.download_program + ".exe  (" + shell.download_size + ")",
           pc_colour::black);
    if (shell.download == DownloadState::Broken) {
        pc_text_wrapped(ui, PcFont::Normal, 138, 153, 276, 13,
                        "Загрузка прервана: связь с Интернетом потеряна.", 0xA00000);
    } else {
        // A negative total is treated as 0. Received KB are rounded down and the total is rounded
        // up: 1500 of 1500 bytes shows "Получено 1 КБ из 2 КБ".
        const int64_t total = std::max<int64_t>(0, shell.download_total);
        const std::string got = "Получено " + std::to_string(shell.download_received / 1024) + " КБ из " +
                                std::to_string((total + 1023) / 1024) + " КБ";
        p.text(PcFont::Normal, 138, 151, got, pc_colour::black);
        // A total of 0 shows an empty bar.
        const float fraction =
            total > 0 ? static_cast<float>(shell.download_received) / static_cast<float>(total) : 0;
        pc_progress(ui, 98, 177, 316, 16, fraction);
    }
    if (complete && pc_dialog_button(ui, 134, 219, 120, "Установить", true, true)) {
        // Install sets the state to None, so the function returns before drawing Close on a window
        // that no longer exists.
        install(game);
        return;
    }
    if (pc_dialog_button(ui, 258, 219, 75, complete ? "Закрыть" : "Отмена", true, true))
        shell.download = DownloadState::None;
}

int modal_draw(GameState& game) {
    PcUi& ui = game.pc.ui;
    switch (ui.modal) {
        case ModalKind::Message:
            // A message of the browser's options hands back to them at once.
            if (pc_message_box(ui) && browser_dialog_closed(game, ModalKind::Message))
                browser_dialog_draw(game);
            break;
        case ModalKind::Run:
            run_dialog(game);
            break;
        case ModalKind::Shutdown:
            shutdown_dialog(game);
            break;
        case ModalKind::BrowserProperties:
        case ModalKind::ClearTemporaryFiles:
        case ModalKind::AddFavourite:
        case ModalKind::OfflinePage:
            browser_dialog_draw(game);
            break;
        default:
            break;
    }
    // The result is 0 on every path.
    return 0;
}
