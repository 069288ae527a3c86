// The game's fonts and text drawing.
#pragma once

struct GameState;

// To come with the text renderer: builds the glyph atlases of every font.
void make_fonts(GameState& game);
