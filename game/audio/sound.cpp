/*
 * Connects the game's audio section to the platform wave output. sound_open builds the bank,
 * records the section in a file-wide pointer and primes every output block. sound_pump then
 * rewrites each block the device reports finished. The play and stop calls reach the mixer only
 * through that pointer, so they do nothing before sound_open or after sound_close.
 */
#include "game/audio/sound.h"

#include "game/audio/blips.h"
#include "game/game_state.h"
#include "game/render/random.h"
#include "platform/platform.h"

namespace {
// The running game's sound section, from sound_open to sound_close.
AudioState* g_audio = nullptr;

constexpr plat::AudioFormat kOutputFormat{22050, 1, 16};

// sound_on is passed for each block, so switching it off silences the next refills while the
// mixer's voices stay assigned.
void refill(AudioState& audio, bool sound_on, int block) {
    mix_block(audio.mixer, audio.bank, sound_on, audio.block);
    plat::audio_write(block, audio.block.data());
}
} // namespace

void sound_open(GameState& game) {
    AudioState& audio = game.audio;
    build_sound_bank(audio.bank);
    // Set before the device opens, so voices still start and stop when audio_open fails.
    g_audio = &audio;
    audio.output_open = plat::audio_open(kOutputFormat, kBlockSamples, kOutputBlocks);
    if (!audio.output_open) return;
    for (int block = 0; block < kOutputBlocks; ++block) refill(audio, game.app.sound_on, block);
}

void sound_pump(GameState& game) {
    AudioState& audio = game.audio;
    if (!audio.output_open) return;
    for (int block = 0; block < kOutputBlocks; ++block)
        if (plat::audio_block_done(block)) refill(audio, game.app.sound_on, block);
}

void sound_close(GameState& game) {
    if (game.audio.output_open) plat::audio_close();
    game.audio.output_open = false;
    if (g_audio == &game.audio) g_audio = nullptr;
}

void play_sound(int id, float volume) {
    play_sound_pitched(id, volume, 1.0f);
}

void play_sound_pitched(int id, float volume, float pitch) {
    if (g_audio) mixer_play(g_audio->mixer, g_audio->bank, id, volume, pitch);
}

void set_loop_volume(int id, float volume) {
    if (g_audio) mixer_set_loop_volume(g_audio->mixer, g_audio->bank, id, volume);
}

void set_sound_muffle(int id, float amount) {
    if (g_audio) mixer_set_muffle(g_audio->mixer, id, amount);
}

void stop_sound(int id) {
    if (g_audio) mixer_stop(g_audio->mixer, id);
}

void stop_all_sounds() {
    if (g_audio) mixer_stop_all(g_audio->mixer);
}

void play_voice_blip(unsigned char character, float pitch, float volume) {
    // Varies the pitch by a factor in [0.93, 1.07]: a speaker pitch of 0.78 lands between about
    // 0.725 and 0.835.
    if (g_audio)
        play_sound_pitched(voice_blip_sound(character), volume, pitch * (0.93f + 0.14f * random_unit()));
}
