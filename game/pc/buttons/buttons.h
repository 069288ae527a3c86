// The button maker "Кнопкодел 2000" on the computer: one window in which the player designs a small
// web button or banner, paints single pixels over it and saves it as a GIF into the pictures
// folder. The design lives for the whole run. The rules are in buttons_rules.h.
#pragma once

#include "game/pc/buttons/buttons_rules.h"
#include "game/pc/ui/pc_ui.h"

#include <cstdint>
#include <string>
#include <vector>

struct GameState;
struct PcApp;

struct ButtonMakerState {
    buttons::Design design;
    bool shown = false, minimised = false;
    bool caption_focused = false;
    EditState caption_edit;
    std::string built_caption; // the caption of the last build (the edit menu changes it too)
    std::string message;       // the status line; empty shows the hint
    // The last build: its pixels in the encoders' layout and as the window shows them.
    std::vector<uint32_t> picture;
    PcImage preview;
};

// The row of the button maker in the table of programs.
const PcApp& buttonmaker_app();
// Shows the window (not minimised) with the message cleared and the picture built again.
void buttonmaker_open(GameState& game);
