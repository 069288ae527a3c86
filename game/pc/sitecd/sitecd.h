// The site-builder disc from the computer shop: its pictures, page templates and read-me written
// into a folder of the downloads when the disc is first owned in a run (and for the start-up's
// test switch). The pictures and texts themselves are in sitecd_rules.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct GameState;

struct SiteCdState {
    bool owned = false; // the owned goods have included the disc in this run
};

// Writes the disc's files into their folder of the downloads, unless the folder exists already.
// True when the folder was made.
bool sitecd_install(GameState& game);
// The owned goods changed: the first time in a run they include the disc, it is installed.
void sitecd_goods_changed(GameState& game);
