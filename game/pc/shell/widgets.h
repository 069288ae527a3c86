// The computer's widget toolkit: boxes, frames and controls drawn in 2D overlay coordinates.
#pragma once

enum BevelStyle { BevelRaised, BevelSunken, BevelSunkenWhite };

// A box with a two-pixel bevel: raised, sunken, or sunken with a white face (fields and lists).
void pc_bevel(int x, int y, int w, int h, BevelStyle style);
