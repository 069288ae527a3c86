// Passport control: dialogue, forms, passport card and connecting screen (still to come: the stubs below do
// nothing).
#pragma once

#include <string>

struct GameState;

// The title screen's line about the player's passport in this run.
std::string passport_line(const GameState& game);

// The officer's dialogue and forms; until they exist Esc leads back into the hall.
void passport_update(GameState& game, float dt);
void draw_passport_scene(GameState& game);
void draw_connecting_screen(GameState& game);
// The stamp animation's phase, 0..1 (the camera shakes while it is between 0.6 and 0.85).
float stamp_phase(const GameState& game);
