// The computer's screens outside the desktop: dark, the BIOS self-test, the splash and the notice
// after shutting down. Drawn through the toolkit's painter, so tests can read what they show.
#pragma once

#include "game/pc/ui/pc_ui.h"

// What the BIOS finds, from the flat.
struct BiosFacts {
    int modem = 0; // 0 none, 1 present but not connected, 2 connected
    int line = 0;  // 0 cable in the wall telephone, 1 not plugged into the modem, 2 connected
    bool better_modem = false;
};

constexpr float kBiosSeconds = 2.6f; // the BIOS screen, then the splash

void draw_screen_off(PcUi& ui);
void draw_bios(PcUi& ui, float seconds, const BiosFacts& facts);
void draw_splash(PcUi& ui, float seconds);
void draw_shutdown_notice(PcUi& ui);
// The four-colour flag: large and waving on the splash, small in the shut-down dialog.
void draw_flag_logo(PcUi& ui, int x, int y, bool large, float seconds);
