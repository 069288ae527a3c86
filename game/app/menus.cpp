#include "game/app/menus.h"

void open_pause_menu(GameState&) {}
bool pause_menu_open(const GameState&) {
    return false;
}
bool settings_screen_open(const GameState&) {
    return false;
}
void draw_title_screen(GameState&) {}
void draw_pause_and_settings(GameState&) {}
