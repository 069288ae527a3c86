// The procedural texture catalogue.
#pragma once

struct GameState;

// The texture table and the face cache.
struct TextureState {};

// To come with the texture catalogue: paints and uploads every texture.
void generate_textures(GameState& game);
