// The message table: every name the server sends, routed to the part of the game that owns it.
#include "game/net/dispatch.h"

#include "game/game_state.h"
#include "game/net/link.h"
#include "game/pc/pc.h"

#include <algorithm>

namespace {

// A line no part of the game takes yet (the computer's programs arrive one by one): noted once per
// name in the diagnostic log.
void on_unhandled(GameState& game, std::string_view name) {
    constexpr size_t kNamesKept = 64, kNameBytes = 32;
    std::vector<std::string>& seen = game.link.unhandled_seen;
    const std::string shown(name.substr(0, kNameBytes));
    if (seen.size() >= kNamesKept || std::find(seen.begin(), seen.end(), shown) != seen.end()) return;
    seen.push_back(shown);
    diag_log_append(game.app, "unhandled server line: " + shown + "\r\n");
}

// The modem's lines; a page it does not take goes on to the browser.
void on_modem_line(GameState& game, const dgc::Line& line) {
    if (!dialup_on_line(game, line)) browser_on_page(game, line);
}

struct Route {
    std::string_view name;
    size_t needs; // fields including the name; fewer and the message is ignored
    LinkHandler handler;
};

constexpr Route kRoutes[] = {
    {"S", 2, on_positions},
    {"ENTER", 9, on_player_enter},
    {"LEAVE", 2, on_player_leave},
    {"NAME", 5, on_player_name},
    {"CHAT", 5, on_chat},
    {"CHATERR", 2, on_chat_error},
    {"CORR", 3, on_correction},
    {"AD", 1, on_billboard},
    {"PAPER", 1, on_press},
    {"PAPERA", 1, on_press},
    {"PMEML", 1, on_telephone},
    {"PCALLR", 1, on_telephone},
    {"PRING", 1, on_telephone},
    {"PTALK", 1, on_telephone},
    {"PSAID", 1, on_telephone},
    {"PHUNG", 1, on_telephone},
    {"HOME", 1, on_home_message},
    {"HEV", 1, on_home_message},
    {"SBOARD", 1, on_school_board},
    {"WUP", 1, on_modem_line},
    {"WFAIL", 1, on_modem_line},
    {"WDOWN", 1, on_modem_line},
    {"WPAGE", 1, on_modem_line},
    {"WIMGD", 1, browser_on_picture},
    {"WIMGERR", 1, browser_on_picture},
    {"FTPLS", 1, ftp_on_message},
    {"FTPDIR", 1, ftp_on_message},
    {"FTPACK", 1, ftp_on_message},
    {"FTPDATA", 1, ftp_on_message},
    {"FTPOK", 1, ftp_on_message},
    {"FTPERR", 1, ftp_on_message},
    {"CQLIST", 4, messenger_on_message},
    {"CQMSG", 4, messenger_on_message},
    {"CQSENT", 3, messenger_on_message},
    {"CQFOUND", 5, messenger_on_message},
    {"CQERR", 2, messenger_on_message},
    {"WEATHER", 8, on_weather},
    {"CLOCK", 4, on_clock},
    {"WELCOME", 4, on_welcome},
    {"WHO", 2, on_who},
    {"ONLINE", 2, on_online},
    {"JOINED", 8, on_joined},
    {"UPDATE", 6, on_update_offer},
    {"BYE", 1, on_bye},
    {"OK", 2, on_entry_accepted},
    {"ERR", 3, on_error},
};

} // namespace

void link_dispatch(GameState& game, const dgc::Line& line) {
    const std::string_view name = line.name();
    for (const Route& route : kRoutes) {
        if (route.name != name) continue;
        if (line.size() >= route.needs) route.handler(game, line);
        return;
    }
    if (!on_doorbell_message(game, line)) on_unhandled(game, name);
}
