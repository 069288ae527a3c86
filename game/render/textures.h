// The procedural texture catalogue.
#pragma once

struct GameState;

// To come with the texture catalogue: paints and uploads every texture.
void generate_textures(GameState& game);
