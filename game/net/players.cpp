#include "game/net/players.h"

void reset_layout_hints(GameState&) {}
bool chat_input_open(const GameState&) {
    return false;
}
void draw_name_plates(GameState&) {}
void draw_chat_lines(GameState&) {}
void draw_chat_input(GameState&) {}
void draw_online_panel(GameState&, bool) {}
