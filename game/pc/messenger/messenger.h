// The messenger "DialCQ 99b" on the computer: its window with the contact list, the conversation and
// the search dialog, its tray icon, its per-frame step with the line and its server lines. The rules
// are in cq_rules.h.
#pragma once

#include "common/dgc.h"
#include "game/pc/messenger/cq_rules.h"
#include "game/pc/ui/pc_ui.h"

#include <cstdint>
#include <string>

struct GameState;
struct PcApp;

enum class CqField : uint8_t { None, Message, Add, Query };

struct MessengerState {
    cq::Messenger cq;
    std::string message, add_text, query;
    EditState message_edit, add_edit, query_edit;
    bool add_open = false;
    CqField focus = CqField::None;
    int list_first = 0;     // the first contact row shown
    int log_first = 0;      // the first wrapped line of the conversation shown
    bool log_follow = true; // the conversation stays at its newest line
};

// The row of the messenger in the table of programs (no taskbar button: it lives in the tray).
const PcApp& messenger_app();
// Starts the program, or shows its window again.
void messenger_open(GameState& game);
bool messenger_running(const GameState& game);
// The tray icon at (x, y), 18 x 22: a flower, blinking while there is news. A click brings the
// window to the front when it is open but not on top, else shows or hides it.
void messenger_tray(GameState& game, int x, int y, bool on_top);
// Every frame wherever the player is (with the modem's step): CQON, the list's refresh, the blink.
void messenger_frame(GameState& game, float dt);
// CQLIST, CQMSG, CQSENT, CQFOUND and CQERR.
void messenger_on_message(GameState& game, const dgc::Line& line);
