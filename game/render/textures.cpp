#include "game/render/textures.h"

void generate_textures(GameState&) {}
unsigned texture_gl_name(const GameState&, int) { return 0; }
