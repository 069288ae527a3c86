// Solitaire's window on the computer: the table over the Klondike rules, its menus, the options,
// card back and about dialogs, and the won game's bouncing cards kept as one picture.
#pragma once

#include "game/pc/solitaire/solitaire_rules.h"
#include "game/pc/ui/pc_ui.h"

#include <cstdint>
#include <vector>

struct GameState;
struct PcApp;

enum class SolitaireDialog : uint8_t { None, Options, Back, About };

// The bouncing cards' trail as one picture the table's size: each new place of the flying card is
// stamped into it once, so that a frame draws the whole trail with a single picture.
struct SolitaireTrail {
    PcImage picture;            // transparent where no card lies
    std::vector<uint8_t> faces; // the 52 card faces, 36 x 50 RGBA each, made on first need
    double frame_time = -1;     // the game time of the last step
};

struct SolitaireState {
    bool running = false, minimised = false;
    bool settings_read = false;
    solitaire::Settings settings;
    solitaire::Game game;
    solitaire::Drag drag;
    int menu_open = 0; // the menu bar's open menu + 1
    SolitaireDialog dialog = SolitaireDialog::None;
    solitaire::Settings chosen; // the open dialog's working copy
    SolitaireTrail trail;
};

// The row of Solitaire's window in the table of programs.
const PcApp& solitaire_app();
// Reads the settings on the first opening in the run, deals when no game is running, and shows the
// window.
void solitaire_open(GameState& game);
// Open and not minimised.
bool solitaire_is_visible(const GameState& game);
bool solitaire_window_at(const GameState& game, int x, int y);
void solitaire_set_minimised(GameState& game, bool minimised);

// [Trail]: the picture covers the table, its top-left corner at (4, 44) in the rules' coordinates.
constexpr int kSolitaireTrailW = 322, kSolitaireTrailH = 304;
// One frame of the won animation: the flying card's next place is stamped into the picture; the
// place the full trail drops is cleared and the newer places over it are stamped again there.
void solitaire_trail_step(SolitaireTrail& trail, solitaire::Game& game, const solitaire::Settings& settings,
                          const solitaire::Random& random);
// Stamps the trail's places that overlap the picture's rectangle (x, y, w, h) again within it,
// oldest first, over what it holds.
void solitaire_trail_stamp(SolitaireTrail& trail, const solitaire::Bounce& bounce, int x, int y, int w,
                           int h);
