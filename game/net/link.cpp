#include "game/net/link.h"

LinkState link_state(const GameState&) {
    return LinkOffline;
}
void link_start(GameState&) {}
void send_message(GameState&, const std::vector<std::string>&) {}
bool link_notice_showing(const GameState&) {
    return false;
}
void draw_link_banner(GameState&) {}
int players_online(const GameState&) {
    return -1;
}
