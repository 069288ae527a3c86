// The software mixer: 24 voices reading clips of the sound bank at a fixed-point rate, summed into
// blocks of 1024 16-bit samples. Plain data and functions: the output device only takes the blocks.
#pragma once

#include "game/audio/bank.h"

#include <array>
#include <cstdint>
#include <span>

inline constexpr int kVoiceCount = 24;
inline constexpr int kBlockSamples = 1024;

struct SoundVoice {
    int id = 0;
    int loop = 0;          // 1 for a loop kept alive by mixer_set_loop_volume
    uint32_t position = 0; // samples, 8 fraction bits
    int rate = 0;          // samples per output sample, 8 fraction bits; 256 plays at the recorded pitch
    float volume = 0;      // 0: the voice is free
    float muffle = 0;      // 1 unfiltered; below 1 the coefficient of a one-pole low-pass
    float filter = 0;      // the low-pass memory, kept from block to block
};

struct Mixer {
    std::array<SoundVoice, kVoiceCount> voices{};
    std::array<float, kBlockSamples> mix{};
};

// Volumes are taken as given within [0, 16]; a negative or NaN volume counts as 0 and anything
// larger as 16, so that no request can make a block overflow or go NaN. Pitches below 0.25 (and
// NaN) play at 0.25, above 64 at 64.

// Starts a one-shot in the first free voice; dropped when all are busy, the volume is 0, or the
// id has no clip.
void mixer_play(Mixer& mixer, const SoundBank& bank, int id, float volume, float pitch);
// Sets the volume of the playing loop of the id (0 ends it), or starts the loop when there is none.
void mixer_set_loop_volume(Mixer& mixer, const SoundBank& bank, int id, float volume);
// Low-passes every playing voice of the id: amount <= 0 unfiltered, else factor 1/(1.5 amount + 1).
void mixer_set_muffle(Mixer& mixer, int id, float amount);
void mixer_stop(Mixer& mixer, int id);
void mixer_stop_all(Mixer& mixer);

// Mixes the next block. With the sound switch off the block is silent and every voice stays as it is.
void mix_block(Mixer& mixer, const SoundBank& bank, bool sound_on, std::span<int16_t, kBlockSamples> out);
