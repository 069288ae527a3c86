// The message table: every name the server sends, routed to the part of the game that owns it.
#include "game/net/dispatch.h"

#include "game/net/link.h"

namespace {

struct Route {
    std::string_view name;
    size_t needs; // fields including the name; fewer and the message is ignored
    LinkHandler handler;
};

constexpr Route kRoutes[] = {
    {"S", 2, on_positions},         {"ENTER", 9, on_player_enter},
    {"LEAVE", 2, on_player_leave},  {"NAME", 5, on_player_name},
    {"CHAT", 5, on_chat},           {"CHATERR", 2, on_chat_error},
    {"CORR", 3, on_correction},     {"AD", 1, on_billboard},
    {"MSENT", 1, on_mail_reply},    {"MERR", 1, on_mail_reply},
    {"POPLS", 1, on_mail_reply},    {"POPMSG", 1, on_mail_reply},
    {"POPERR", 1, on_mail_reply},   {"WIMGD", 1, on_web_picture},
    {"WIMGERR", 1, on_web_picture}, {"PAPER", 1, on_press},
    {"PAPERA", 1, on_press},        {"PMEML", 1, on_telephone},
    {"PCALLR", 1, on_telephone},    {"PRING", 1, on_telephone},
    {"PTALK", 1, on_telephone},     {"PSAID", 1, on_telephone},
    {"PHUNG", 1, on_telephone},     {"WUP", 1, on_dialup_line},
    {"WFAIL", 1, on_dialup_line},   {"WDOWN", 1, on_dialup_line},
    {"WPAGE", 1, on_web_page},      {"HOME", 1, on_home_message},
    {"HEV", 1, on_home_message},    {"SBOARD", 1, on_school_board},
    {"WEATHER", 8, on_weather},     {"CLOCK", 4, on_clock},
    {"WELCOME", 4, on_welcome},     {"WHO", 2, on_who},
    {"ONLINE", 2, on_online},       {"JOINED", 8, on_joined},
    {"UPDATE", 6, on_update_offer}, {"BYE", 1, on_bye},
    {"OK", 2, on_entry_accepted},   {"ERR", 3, on_error},
};

} // namespace

void link_dispatch(GameState& game, const dgc::Line& line) {
    const std::string_view name = line.name();
    for (const Route& route : kRoutes) {
        if (route.name != name) continue;
        if (line.size() >= route.needs) route.handler(game, line);
        return;
    }
    if (name.starts_with("FTP"))
        on_ftp_reply(game, line);
    else if (name.starts_with("CQ"))
        on_messenger_reply(game, line);
    else
        on_doorbell_message(game, line);
}
