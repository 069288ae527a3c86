// The in-game computer: its power and boot, its screen (an off-screen target shown on the desk
// and on the monitor in the room), its input at the desk and the desktop with its programs. The
// only header of game/pc/ the rest of the game includes.
#pragma once

#include "game/pc/apps.h"
#include "game/pc/browser/browser.h"
#include "game/pc/buttons/buttons.h"
#include "game/pc/dialup/dialup.h"
#include "game/pc/fs/documents.h"
#include "game/pc/fs/pcfs.h"
#include "game/pc/fs/picture_cache.h"
#include "game/pc/ftp/ftp.h"
#include "game/pc/messenger/messenger.h"
#include "game/pc/mines/mines.h"
#include "game/pc/shell/shell.h"
#include "game/pc/sitecd/sitecd.h"
#include "game/pc/solitaire/solitaire.h"
#include "game/pc/squeeze/squeeze.h"
#include "game/pc/ui/pc_ui.h"

#include <array>
#include <cstdint>
#include <memory>

struct GameState;

enum PcPower : int { PcOff = 0, PcBooting = 1, PcOn = 2, PcShutDown = 3 };

// Where the computer's picture is drawn: a framebuffer object over the screen texture when the
// driver offers one, else the back buffer, copied into the texture.
struct PcScreenTarget {
    bool checked = false; // the driver has been asked
    bool use_fbo = false;
    unsigned framebuffer = 0;
    int size = 512;             // the virtual screen's width in target pixels: 512 or 256
    bool valid = false;         // the texture holds the picture of `fingerprint` at `size`
    uint32_t fingerprint = 0;   // of the commands it was drawn from
    double room_checked = -1e9; // the monitor across the room is looked at every 0.25 s
};

class PcGlPainter;
class PcCommandPainter;

struct PcState {
    PcUi ui;
    PcUi window_ui; // the toolkit drawing into the window
    PcShell shell;
    PcApps apps = pc_installed_apps();
    pcfs::Disk disk;
    PictureCache pictures; // decoded for the wallpaper and Explorer's thumbnails
    DocsState docs;
    DialupState dialup;
    BrowserState browser;
    MinesState mines;
    FtpState ftp;
    MessengerState messenger;
    SolitaireState solitaire;
    ButtonMakerState buttons;
    SqueezeState squeeze;
    SiteCdState sitecd;
    int power = PcOff;
    float power_time = 0;   // seconds in the power state
    bool hold_boot = false; // tours keep the BIOS screen: boot time stops at 2.45 s
    bool booted_noted = false;
    bool escape_used = false; // this frame's Esc closed something on the computer
    int wheel_rest = 0;       // raw wheel units short of a notch
    PcScreenTarget target;
    std::shared_ptr<PcGlPainter> painter;
    std::shared_ptr<PcCommandPainter> commands; // the frame as drawn, before it reaches GL
};

// The toolkit over the window, for the game's own 2D screens that share the computer's bevels and
// frames (menus, forms, banners, progress bars): window pixels, the window's pointer.
PcUi& pc_window_ui(GameState& game);

// [Power]
void pc_power_on(GameState& game);
void pc_power_tick(GameState& game, float dt);
int pc_power_state(const GameState& game);
// Power taken away (sleep, the cable): off at once.
void pc_power_cut(GameState& game);
// What the desktop asked: 1 power off (the notice), 2 restart.
void pc_power_request(GameState& game, int request);
void pc_note_booted(GameState& game);

// [At the desk]
// Sitting down: the pointer leaves the screen and the start menu and any dialog close.
void pc_reset_session(GameState& game);
// Standing up: the start menu and the context menus close, and an icon being dragged stays put.
void pc_leave_desk(GameState& game);
// One frame at the desk, before drawing: input, and what the user asked of the power.
void pc_frame_at_desk(GameState& game);
// True when this frame's Esc closed something on the computer (the player stays seated).
bool pc_escape_used(const GameState& game);
// Draws the computer's frame into its target and the desk around it into the window.
void pc_draw_at_desk(GameState& game);
// Redraws the monitor seen in the room when due; call before the world is drawn.
void pc_prepare_room_monitor(GameState& game);
// The screen texture's extent in texture coordinates (for the monitor in the room).
void pc_room_texture_extent(const GameState& game, float& s, float& t);
// Diagnostics: what the monitor in the room costs, in milliseconds (means of `count` runs): drawing
// its picture, and the check every 0.25 s whether the picture changed (the frame's commands
// recorded and fingerprinted).
struct RoomMonitorCost {
    double picture_ms = 0, check_ms = 0;
};
RoomMonitorCost pc_measure_room_monitor(GameState& game, int count);
// Diagnostics: drawing the computer's picture at the desk, in milliseconds (mean of `count` runs).
double pc_measure_desk_picture(GameState& game, int count);
// Tours: the virtual pixel where the real pointer must go.
void pc_point_at(const GameState& game, int x, int y, float& real_x, float& real_y);
