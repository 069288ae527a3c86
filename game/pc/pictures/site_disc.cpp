/*
 * Gives write_site_disc_files a body that takes the game and does nothing.
 */
#include "game/pc/pictures/site_disc.h"

void write_site_disc_files(GameState&) {}
