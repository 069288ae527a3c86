// Dial-up networking on the computer: the modem's state for the whole run, the "Удалённый доступ"
// window, the tray icon, the line's server messages, and the home's side (billing, drops, the
// disconnect notice). The rules themselves are in dialup_rules.h.
#pragma once

#include "common/dgc.h"
#include "game/pc/dialup/dialup_rules.h"

#include <string>
#include <string_view>

struct GameState;
struct PcApp;

struct DialupState {
    dialup::Modem modem;
    dialup::Billing billing;
    dialup::Cards cards; // as the last home state gave them, spent locally between its updates
    int cards_read = -1; // the home state's count when the cards were read
    dialup::Seat seat = dialup::Seat::Home;
    bool window_shown = false;
    int selected = 0; // index into the connection list
};

// The row of the dial-up window in the table of programs.
const PcApp& dialup_app();
void dialup_open_window(GameState& game);

// Every frame of the game, wherever the player is: the modem's clock and the redial, and the
// network work of the programs that use the line.
void dialup_frame(GameState& game, float dt);
// The home's part of each frame while the player is at home: card billing, drops when the line or
// the computer goes, and the disconnect notice as a game message.
void dialup_home_update(GameState& game, float dt);
// Drops the line (nothing when off-line); a non-empty text is shown later as the home's notice.
void dialup_hang_up(GameState& game, std::string_view text);
// A new server connection has been greeted.
void dialup_on_server_session(GameState& game);
// WUP, WFAIL, WDOWN and WPAGE; true when the line was taken (a WPAGE the browser should see is not).
bool dialup_on_line(GameState& game, const dgc::Line& line);

dialup::State dialup_state(const GameState& game);
// The connection's kind and card (None and 0 while off-line), and its speed in bit/s.
dialup::Kind dialup_kind(const GameState& game);
int dialup_card(const GameState& game);
int dialup_speed(const GameState& game);

// [Tray]: the icon's place is given by the taskbar; a click opens the window.
bool dialup_tray_shown(const GameState& game);
void dialup_tray_draw(GameState& game, int x, int y);
// The tray icon's menu: its items, and carrying out one.
constexpr int kDialupTrayItems = 2;
const std::string_view* dialup_tray_menu_items();
void dialup_tray_menu_action(GameState& game, int item);
