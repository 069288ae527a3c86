// The procedural texture catalogue.
#pragma once

struct GameState;

// The texture table and the face cache.
struct TextureState {};

// To come with the texture catalogue: paints and uploads every texture.
void generate_textures(GameState& game);
// The GL name of the texture at an index of the table (0-133).
unsigned texture_gl_name(const GameState& game, int index);
