#include "game/render/text.h"

void make_fonts(GameState&) {}
