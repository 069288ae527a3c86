// The server link (still to come: the stubs below do nothing; the link stays offline).
#pragma once

struct GameState;

#include <string>
#include <vector>

enum LinkState { LinkOffline, LinkConnecting, LinkConnected, LinkRetryWait };

void link_start(GameState& game);
LinkState link_state(const GameState& game);
void send_message(GameState& game, const std::vector<std::string>& fields);
bool link_notice_showing(const GameState& game);
// Players on-line as the server last reported them; -1 while unknown.
int players_online(const GameState& game);
// Players on-line as the server last reported them; -1 while unknown.
int players_online(const GameState& game);
void draw_link_banner(GameState& game);
