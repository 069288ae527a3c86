// Other players and the chat (still to come: the stubs below do nothing).
#pragma once

struct GameState;

void reset_layout_hints(GameState& game);
bool chat_input_open(const GameState& game);
void draw_name_plates(GameState& game);
void draw_chat_lines(GameState& game);
void draw_chat_input(GameState& game);
void draw_online_panel(GameState& game, bool full_list);
