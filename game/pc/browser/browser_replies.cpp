#include "game/net/dispatch.h"

// Pages and pictures arrive with the browser.
void on_web_page(GameState&, const dgc::Line&) {}
void on_web_picture(GameState&, const dgc::Line&) {}
