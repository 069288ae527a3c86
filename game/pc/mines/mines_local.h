// What Minesweeper's window and its dialogs share.
#pragma once

#include "game/game_state.h"
#include "game/pc/mines/mines.h"

struct MinesRect {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

inline MinesState& mines_state(GameState& game) {
    return game.pc.mines;
}
// The window of the field being played.
MinesRect mines_window_rect(const mines::Field& field);
// The milliseconds the game's clock reads.
uint32_t mines_now(const GameState& game);
// A new game on the field the settings choose.
void mines_new_game(GameState& game);
// Writes the keys one change touches.
void mines_save(GameState& game, mines::Saved what);
// A game sound, when sounds are on.
void mines_sound(GameState& game, int sound, float volume);

// [Dialogs]
void mines_open_dialog(GameState& game, MinesDialog dialog);
MinesRect mines_dialog_rect(const GameState& game);
void mines_dialog_frame(GameState& game, bool active);
void mines_dialog_keys(GameState& game);
