/*
 * Creates and fills the game's table of GL textures, addressed by index. generate_textures runs
 * once with a current GL context. It first decides whether edge clamping is available, then
 * generates all texture names. Next it uploads the painted catalogue and allocates three empty
 * screen-copy targets. Last it fills the billboard slots with placeholders and paints the two
 * default faces. Painted pictures go through the shared canvas: a painter draws on it, then
 * canvas_upload binds the index, sets filtering and repeat wrapping, and uploads the flipped image
 * with its mipmap chain. The copy targets are instead filled later by copy_screen_to_texture.
 */
#include "game/render/textures.h"

#include "game/game_state.h"
#include "game/render/mipmap.h"
#include "game/render/texture_catalogue.h"

#include <GL/gl.h>
#include <vector>

#ifndef GL_CLAMP_TO_EDGE // a GL 1.1 header lacks it
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace {

constexpr int kFoliageTexture = 9;
constexpr uint32_t kBillboardPlaceholder = 0x101418;

void bind(const GameState& game, int index) {
    // texture_gl_name yields 0 for an index outside 0..kTextureCount-1, so a bad index binds GL's
    // default texture rather than reading past the name array.
    glBindTexture(GL_TEXTURE_2D, texture_gl_name(game, index));
    bind_texture_fix();
}

void upload_level(int level, const RgbaImage& img) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.rgba.data());
}

void make_copy_target(GameState& game, int index, int size) {
    bind(game, index);
    const GLint clamp = texture_clamp_mode(game.textures);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clamp);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clamp);
    // One zero byte per channel, three per pixel: a 1024 side needs 3,145,728 bytes. Only level 0
    // is allocated, so the minifying filter above must be a non-mipmap one or the texture would be
    // incomplete.
    const std::vector<uint8_t> black(static_cast<size_t>(size) * size * 3);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, black.data());
}

void make_copy_targets(GameState& game) {
    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    // The sizes line up with indices 45, 46 and 47 through kTvScreenTexture + i; only the computer
    // screen's side depends on the GL's limit.
    game.textures.copy_target_sizes = {256, 256, computer_target_size(max_size)};
    for (int i = 0; i < 3; ++i)
        make_copy_target(game, kTvScreenTexture + i, game.textures.copy_target_sizes[static_cast<size_t>(i)]);
}

void fill_billboard_placeholders(GameState& game) {
    Canvas& canvas = game.textures.canvas;
    for (int index = kBillboardFirstTexture; index < kTextureCount; ++index) {
        // Each billboard slot from kBillboardFirstTexture to the end of the table gets a 4 by 4
        // picture of one shade, uploaded like any painted texture, mipmaps included.
        canvas_begin(canvas, 4, 4);
        fill_shade(canvas, 0, 0, 4, 4, kBillboardPlaceholder, 0);
        canvas_upload(game, index);
    }
}

} // namespace

void generate_textures(GameState& game) {
    TextureState& textures = game.textures;
    // edge_clamp must be set before make_copy_targets reads it through texture_clamp_mode, and
    // every name must exist before the first canvas_upload binds one.
    textures.edge_clamp = gl_version_above_1_1(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    glGenTextures(kTextureCount, textures.names.data());
    paint_catalogue(textures.canvas, [&](int index, const Canvas&) { canvas_upload(game, index); });
    make_copy_targets(game);
    fill_billboard_placeholders(game);
    paint_face(game, kOfficerFaceTexture, Appearance{}, true);
    paint_face(game, kPlayerFaceTexture, Appearance{.sex = 1}, false);
}

void canvas_upload(GameState& game, int index) {
    // "/nomip" disables mipmaps, so the minifying filter falls back to GL_NEAREST; otherwise a
    // positive fast_graphics trades the blend between mip levels for the nearest level.
    const bool mipmaps = !game.app.command_line.has("/nomip");
    const GLint min_filter = !mipmaps                     ? GL_NEAREST
                             : game.app.fast_graphics > 0 ? GL_LINEAR_MIPMAP_NEAREST
                                                          : GL_LINEAR_MIPMAP_LINEAR;
    bind(game, index);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const RgbaImage image = flipped_image(game.textures.canvas);
    upload_level(0, image);
    if (!mipmaps) return;
    // Only texture 9 builds its chain with MipAlpha::Foliage; every other index uses
    // MipAlpha::Mean.
    const MipAlpha alpha = index == kFoliageTexture ? MipAlpha::Foliage : MipAlpha::Mean;
    int level = 0;
    // Level 0 is already uploaded, so the pre-increment numbers the chain's images from 1.
    for (const RgbaImage& mip : mip_chain(image, alpha)) upload_level(++level, mip);
}

void paint_face(GameState& game, int index, const Appearance& appearance, bool officer) {
    paint_face_picture(game.textures.canvas, appearance, officer);
    canvas_upload(game, index);
}

int player_face_texture(GameState& game, const Appearance& appearance) {
    const FaceSlot slot = face_cache_slot(game.textures.faces, appearance_key(appearance));
    // The cache slot maps onto consecutive indices from kFaceCacheFirstTexture; the face is
    // painted only when face_cache_slot sets paint, and a reused slot returns its index untouched.
    const int index = kFaceCacheFirstTexture + slot.slot;
    if (slot.paint) paint_face(game, index, appearance, false);
    return index;
}

void copy_screen_to_texture(GameState& game, int index, int width, int height) {
    bind(game, index);
    // The copy only replaces texels of the existing level 0, so width and height must fit inside
    // the side allocated by make_copy_target, 256 to 1024.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
}

unsigned texture_gl_name(const GameState& game, int index) {
    return index >= 0 && index < kTextureCount ? game.textures.names[static_cast<size_t>(index)] : 0;
}

int texture_clamp_mode(const TextureState& textures) {
    return textures.edge_clamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
}

bool gl_version_above_1_1(const char* version) {
    if (!version || !version[0]) return false;
    // Any first character above '1' counts as a newer major version, so "2.1" passes without
    // further checks.
    if (version[0] > '1') return true;
    // A major version of 1 needs a minor digit of 2 to 9 right after the dot: "1.2" passes, while
    // "1.1.0", "1", "1.x" and "1.0 Mesa" fail.
    return version[0] == '1' && version[1] == '.' && version[2] > '1' && version[2] <= '9';
}

int computer_target_size(int max_texture_size) {
    // With a limit of 1023 the middle test applies and the side is 512; any limit below 512 still
    // yields 256.
    return max_texture_size >= 1024 ? 1024 : max_texture_size >= 512 ? 512 : 256;
}
