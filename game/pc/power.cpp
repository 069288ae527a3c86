// The computer's power: off, booting through the BIOS and the splash, on, and the notice after
// shutting down.
#include "game/pc/pc.h"

#include "game/app/app.h"
#include "game/audio/sound.h"
#include "game/game_state.h"
#include "platform/platform.h"

namespace {

constexpr int kPowerOnSound = 24, kBeepSound = 32, kStartupSound = 34, kRestartSound = 47;
constexpr float kBootSeconds = 6, kHeldBootSeconds = 2.45f, kNoticeSeconds = 2.5f;

void enter(PcState& pc, int power) {
    pc.power = power;
    pc.power_time = 0;
}

} // namespace

void pc_reset_session(GameState& game) {
    PcState& pc = game.pc;
    pc.ui.in = PcInput{};
    shell_reset(pc.shell, pc.ui);
}

void pc_leave_desk(GameState& game) {
    PcShell& shell = game.pc.shell;
    shell.start_open = false;
    shell.start_submenu = 0;
    shell.menu = DesktopMenu::None;
    shell.pressed = -1; // an icon held while getting up is not dropped anywhere
    shell.dragging = false;
}

void pc_power_on(GameState& game) {
    PcState& pc = game.pc;
    if (pc.power != PcOff && pc.power != PcShutDown) return;
    enter(pc, PcBooting);
    play_sound(kBeepSound, 0.15f);
    play_sound(kPowerOnSound, 0.5f);
    pc_reset_session(game);
}

void pc_power_tick(GameState& game, float dt) {
    PcState& pc = game.pc;
    pc.power_time += dt;
    if (pc.power == PcBooting) {
        if (pc.hold_boot && pc.power_time > kHeldBootSeconds) pc.power_time = kHeldBootSeconds;
        if (pc.power_time >= kBootSeconds) {
            enter(pc, PcOn);
            play_sound(kStartupSound, 0.35f);
        }
    } else if (pc.power == PcShutDown && pc.power_time >= kNoticeSeconds) {
        enter(pc, PcOff);
    }
}

int pc_power_state(const GameState& game) {
    return game.pc.power;
}

void pc_power_cut(GameState& game) {
    enter(game.pc, PcOff);
}

// What the desktop asked of the power: 1 power off, 2 restart.
void pc_power_request(GameState& game, int request) {
    PcState& pc = game.pc;
    if (request == 1) {
        enter(pc, PcShutDown);
        home_message(game.life, "Компьютер выключен.");
    } else if (request == 2) {
        enter(pc, PcBooting);
        play_sound(kRestartSound, 0.35f);
        play_sound(kBeepSound, 0.15f);
        pc_reset_session(game);
    }
}

// The first desktop frame of a run is remembered once.
void pc_note_booted(GameState& game) {
    if (game.pc.booted_noted) return;
    game.pc.booted_noted = true;
    // The desktop is up: the documents folder is made ready and the log says how it went.
    const std::string disk = game.pc.disk.take_log_line();
    if (!disk.empty()) diag_log_append(game.app, disk + "\r\n");
    if (plat::ini_get_int(game.app.settings_path, "pc", "booted", 0) != 1)
        plat::ini_set(game.app.settings_path, "pc", "booted", "1");
}
