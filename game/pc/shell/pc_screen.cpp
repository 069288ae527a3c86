/*
 * Gives pc_render_screen an empty body, so it draws nothing.
 */
#include "game/pc/shell/pc_screen.h"

void pc_render_screen(GameState&) {}
