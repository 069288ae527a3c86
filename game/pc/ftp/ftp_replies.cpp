#include "game/net/dispatch.h"

// FTP replies arrive with the FTP client.
void on_ftp_reply(GameState&, const dgc::Line&) {}
