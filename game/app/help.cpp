#include "game/app/help.h"

bool help_open(const GameState&) {
    return false;
}
void draw_help_and_tips(GameState&) {}
void open_controls_help(GameState&) {}
