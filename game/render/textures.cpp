#include "game/render/textures.h"

void generate_textures(GameState&) {}
