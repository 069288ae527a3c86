#include "game/net/doorbell.h"

void draw_doorbell_notice(GameState&) {}
