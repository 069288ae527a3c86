// The texture table: 134 GL textures addressed by index. The world's surfaces and faces are
// painted on the canvas at start-up; some indices are empty targets that other parts fill.
#pragma once

#include "common/appearance.h"
#include "game/render/canvas.h"
#include "game/render/faces.h"

#include <array>

struct GameState;

inline constexpr int kTextureCount = 134;
inline constexpr int kOfficerFaceTexture = 23;
inline constexpr int kPlayerFaceTexture = 24;
inline constexpr int kTvScreenTexture = 45;
inline constexpr int kScreenCopyTexture = 46;
inline constexpr int kComputerScreenTexture = 47;
inline constexpr int kFlatFaceTexture = 51;
inline constexpr int kFaceCacheFirstTexture = 52;
inline constexpr int kPlaceFaceFirstTexture = 100; // six people of the current place
inline constexpr int kBillboardFirstTexture = 106; // to the end of the table

struct TextureState {
    std::array<unsigned, kTextureCount> names{}; // GL texture names by index
    bool edge_clamp = false;                     // GL above 1.1: clamped textures clamp to the edge
    std::array<int, 3> copy_target_sizes{};      // side of the square targets 45, 46, 47
    FaceCache faces;
    Canvas canvas;
};

// Start-up: creates the table, paints and uploads the catalogue, the copy targets, the billboard
// placeholders and the officer's and the player's default faces. Needs a current GL context.
void generate_textures(GameState& game);

// Uploads the canvas as the texture (top of the picture at t = 1), with its mipmap chain unless
// "/nomip" was given.
void canvas_upload(GameState& game, int index);
void paint_face(GameState& game, int index, const Appearance& appearance, bool officer);
// The texture index of another player's face, painted on first use (see face_cache_slot).
int player_face_texture(GameState& game, const Appearance& appearance);
// Copies the frame buffer's rectangle (0, 0, width, height) into the corner of the texture.
void copy_screen_to_texture(GameState& game, int index, int width, int height);

unsigned texture_gl_name(const GameState& game, int index);
// The wrapping mode for textures that must not repeat (GL_CLAMP_TO_EDGE or GL_CLAMP).
int texture_clamp_mode(const TextureState& textures);

// "1.2 Mesa" and "2.1" are above 1.1; "1.1.0" and "1.0" are not.
bool gl_version_above_1_1(const char* version);
// The computer screen's copy target: 1024 when the GL allows it, else 512, else 256.
int computer_target_size(int max_texture_size);
