#include "game/net/dispatch.h"

// Messenger replies arrive with the messenger.
void on_messenger_reply(GameState&, const dgc::Line&) {}
