// The programs' windows as the shell sees them: one row per window kind, asked in stacking order
// which window is open, which lies under the pointer, which gets the keyboard and Esc, and which
// buttons stand on the taskbar.
#pragma once

#include <array>
#include <string>
#include <vector>

struct GameState;

// Input targets: who has the keyboard and the wheel.
enum PcTarget : int {
    TargetNone = 0, // the desktop, the dial-up window
    TargetBrowser = 1,
    TargetExplorer = 2,
    TargetNotepad = 3,
    TargetFtp = 4,
    TargetMessenger = 5,
    TargetCompressor = 6,
    TargetButtonMaker = 7,
    TargetMinesweeper = 8,
    TargetSolitaire = 9,
    TargetMail = 10,
};

struct TaskButton {
    int kind = 0;
    int instance = 0; // which of the kind's windows
    int icon = 0;
    std::string label;
    bool pressed = false;
};

struct PcApp {
    // Open and not minimised.
    bool (*is_open)(const GameState& game);
    bool (*contains)(const GameState& game, int x, int y);
    // The target of the kind's window at the point, or of its front window when x < 0; null when the
    // kind has one target.
    int (*target_at)(const GameState& game, int x, int y);
    // Draws the kind's windows and handles the input of the frame that reached them.
    void (*frame)(GameState& game, bool active);
    // The keyboard of a frame in which the kind's target has it.
    void (*keys)(GameState& game);
    // True when Esc closed something of the kind.
    bool (*escape)(GameState& game);
    // True while a text field of the kind has the focus (it then takes keys nobody else took).
    bool (*text_focus)(const GameState& game);
    // Appends the kind's taskbar buttons, and acts on a click on one of them.
    void (*task_buttons)(const GameState& game, std::vector<TaskButton>& out);
    void (*task_click)(GameState& game, const TaskButton& button);
};

constexpr int kPcKinds = 10;
// The rows of the programs this computer has; a kind without a program has none.
using PcApps = std::array<const PcApp*, kPcKinds>;
PcApps pc_installed_apps();

// The target a kind's window gives the keyboard, its windows answering for kinds with several.
int pc_kind_target(const GameState& game, int kind, int x, int y);
// The kind that owns a target, -1 for none.
int pc_target_kind(int target);
