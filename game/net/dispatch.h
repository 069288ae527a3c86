// What the link's dispatcher hands to the parts of the game that own a message, and what the link
// asks of them when a connection starts, ends or is accepted.
#pragma once

#include "common/dgc.h"

#include <cstdint>
#include <string_view>

struct GameState;

using LinkHandler = void (*)(GameState& game, const dgc::Line& line);

// Game-wide messages (game/net/link_messages.cpp).
void on_chat_error(GameState& game, const dgc::Line& line);
void on_correction(GameState& game, const dgc::Line& line);
void on_weather(GameState& game, const dgc::Line& line);
void on_clock(GameState& game, const dgc::Line& line);
void on_welcome(GameState& game, const dgc::Line& line);
void on_online(GameState& game, const dgc::Line& line);
void on_joined(GameState& game, const dgc::Line& line);
void on_update_offer(GameState& game, const dgc::Line& line);
void on_bye(GameState& game, const dgc::Line& line);
void on_error(GameState& game, const dgc::Line& line);
// The crash report as CRASH carries it: printable ASCII on one line, at most 1,496 characters.
std::string crash_report_text(std::string_view raw);

// Other players and the chat (game/net/players.cpp).
void on_positions(GameState& game, const dgc::Line& line);
void on_player_enter(GameState& game, const dgc::Line& line);
void on_player_leave(GameState& game, const dgc::Line& line);
void on_player_name(GameState& game, const dgc::Line& line);
void on_chat(GameState& game, const dgc::Line& line);
void on_who(GameState& game, const dgc::Line& line);
void clear_players(GameState& game);
void add_system_chat_line(GameState& game, std::string_view text, uint32_t colour);
// The sequence number of the last MV sent, and a request to send a fresh one.
long position_sequence(const GameState& game);
void request_position_update(GameState& game);

// Passport control (game/net/passport.cpp).
void on_entry_accepted(GameState& game, const dgc::Line& line); // OK
void on_passport_error(GameState& game, const dgc::Line& line); // ERR LOGIN / ERR REG
void passport_forget_request(GameState& game);
// ERR AUTH: a pending request ends with the officer saying `text`.
void passport_refused(GameState& game, std::string_view text);

// Doorbells and visits (game/net/doorbell.cpp): true when the message was one of theirs.
bool on_doorbell_message(GameState& game, const dgc::Line& line);
void request_address(GameState& game);
void end_visit_locally(GameState& game);

// Billboards (game/net/billboards.cpp).
void on_billboard(GameState& game, const dgc::Line& line);

// Life simulation (game/life/home_events.cpp, game/life/telephone.cpp, game/life/press.cpp,
// game/life/school_board.cpp).
void on_home_message(GameState& game, const dgc::Line& line); // HOME, HEV, ERR HACT
void on_telephone(GameState& game, const dgc::Line& line);
void on_press(GameState& game, const dgc::Line& line);
void on_school_board(GameState& game, const dgc::Line& line);
