// What the compressor's session and its window share.
#pragma once

#include "game/game_state.h"
#include "game/pc/squeeze/squeeze.h"

namespace squeeze {

constexpr int kX = 16, kY = 14, kW = 480, kH = 330;

inline SqueezeState& state(GameState& game) {
    return game.pc.squeeze;
}
inline const SqueezeState& state(const GameState& game) {
    return game.pc.squeeze;
}

// [Session], in squeeze.cpp
// The pictures folder listed again; the chosen picture keeps its row by name.
void read_list(GameState& game);
// A click on a row: the picture read, checked and compressed, or the reason it was not.
void choose(GameState& game, int row);
// The result made again from the loaded pixels with the current settings.
void compress(GameState& game);
// The result written next to the source under a name not yet taken.
void save(GameState& game);

// [Window], in squeeze_window.cpp
// Everything inside the frame.
void draw_body(GameState& game, bool input);

} // namespace squeeze
