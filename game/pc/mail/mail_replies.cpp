#include "game/net/dispatch.h"

// Mail replies arrive with the mail client.
void on_mail_reply(GameState&, const dgc::Line&) {}
