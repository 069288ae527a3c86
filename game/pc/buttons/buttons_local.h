// What the button maker's row and its window share.
#pragma once

#include "game/game_state.h"
#include "game/pc/buttons/buttons.h"

namespace button_maker {

constexpr int kX = 4, kY = 4, kW = 504, kH = 344;

inline ButtonMakerState& state(GameState& game) {
    return game.pc.buttons;
}
inline const ButtonMakerState& state(const GameState& game) {
    return game.pc.buttons;
}

// [Commands], in buttons.cpp
// The picture built again and shown when the design changed.
void rebuild(GameState& game);
// The built picture written under the next free name in the pictures folder, never over a file.
void save(GameState& game);

// [Window], in buttons_window.cpp
// Everything inside the frame, and the painting on the enlarged picture.
void draw_body(GameState& game, bool input);

} // namespace button_maker
