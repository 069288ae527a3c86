// The GL state every drawing pass starts from, and the switch into the pixel-exact 2D overlay.
#pragma once

void reset_gl_state();
// Orthographic pixels over the client area, y downward, blending on, depth test off.
void begin_2d(int width, int height);
