#include "game/net/dispatch.h"

// The line state arrives with dial-up networking.
void on_dialup_line(GameState&, const dgc::Line&) {}
void dialup_session_restarted(GameState&) {}
