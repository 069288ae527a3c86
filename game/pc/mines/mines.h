// Minesweeper's window on the computer: the board with its counters and smiley, the game menu, the
// custom field, new-record and champions dialogs, and the settings kept in settings.ini. The rules
// themselves are in mines_rules.h.
#pragma once

#include "game/pc/mines/mines_rules.h"
#include "game/pc/ui/pc_ui.h"

#include <array>
#include <cstdint>
#include <string>

struct GameState;
struct PcApp;

enum class MinesDialog : uint8_t { None, Custom, Champions, Record };

struct MinesState {
    bool settings_read = false; // once a run, at the first opening
    mines::Settings settings;
    mines::Game game;
    mines::PointerMemory pointer;
    bool running = false, minimised = false;
    int menu_open = 0;
    bool smiley_held = false; // the left button went down on the smiley and is still held
    MinesDialog dialog = MinesDialog::None;
    // The custom field dialog: rows, columns and mines as typed.
    std::array<std::string, 3> custom_text;
    std::array<EditState, 3> custom_edit{};
    int custom_focus = 0;
    // The new-record dialog.
    int record_level = 0;
    std::string record_name;
    EditState record_edit;
};

// The row of Minesweeper's window in the table of programs.
const PcApp& mines_app();
// Reads the settings on the first opening of the run, starts a game when none is running and shows
// the window.
void mines_open(GameState& game);
bool mines_is_visible(const GameState& game);
bool mines_window_at(const GameState& game, int x, int y);
void mines_set_minimised(GameState& game, bool minimised);
