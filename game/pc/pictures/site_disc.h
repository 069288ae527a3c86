// The site-builder disc's picture files (still to come: the stub below does nothing).
#pragma once

struct GameState;

void write_site_disc_files(GameState& game);
