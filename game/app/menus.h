// Title screen, pause menu and settings screen (still to come: the stubs below do nothing).
#pragma once

struct GameState;

void open_pause_menu(GameState& game);
bool pause_menu_open(const GameState& game);
bool settings_screen_open(const GameState& game);
void draw_title_screen(GameState& game);
void draw_pause_and_settings(GameState& game);
