// The computer's widget toolkit: boxes, frames and controls drawn in 2D overlay coordinates.
#pragma once

#include <string>

struct GameState;
struct Font;

enum BevelStyle { BevelRaised, BevelSunken, BevelSunkenWhite };

// A box with a two-pixel bevel: raised, sunken, or sunken with a white face (fields and lists).
void pc_bevel(int x, int y, int w, int h, BevelStyle style);

// A window's outer frame: shadow, raised box, gradient title bar with the title, and the close box
// at (x + w - 21, y + 5, 16 x 14), drawn pressed while the left button is held over it.
void pc_window_frame(const GameState& game, int x, int y, int w, int h, const std::string& title,
                     bool active);
// The title as it fits in `width` pixels: cut one character at a time, with "..." appended.
std::string fit_title(const Font& font, const std::string& title, int width);
