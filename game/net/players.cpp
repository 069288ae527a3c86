#include "game/net/players.h"

#include "game/net/dispatch.h"

void reset_layout_hints(GameState&) {}
bool chat_input_open(const GameState&) {
    return false;
}
void draw_name_plates(GameState&) {}
void draw_chat_lines(GameState&) {}
void draw_chat_input(GameState&) {}
void draw_online_panel(GameState&, bool) {}

// The players table, the chat and the position sender arrive with their part of the game.
void on_positions(GameState&, const dgc::Line&) {}
void on_player_enter(GameState&, const dgc::Line&) {}
void on_player_leave(GameState&, const dgc::Line&) {}
void on_player_name(GameState&, const dgc::Line&) {}
void on_chat(GameState&, const dgc::Line&) {}
void on_who(GameState&, const dgc::Line&) {}
void clear_players(GameState&) {}
void add_system_chat_line(GameState&, std::string_view, uint32_t) {}
long position_sequence(const GameState&) {
    return 0;
}
void request_position_update(GameState&) {}
