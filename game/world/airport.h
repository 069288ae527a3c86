// The airport arrival hall (still to come: the stubs below do nothing).
#pragma once

struct GameState;

// Sets up the 3D camera for the airport scenes and draws the hall.
void draw_airport(GameState& game, bool officer_attends);
// The hall's own overlay: centre dot, caption, control line, booth hint.
void draw_airport_overlay(GameState& game);
