// The sound bank: every sound of the game, computed once at start-up into 16-bit mono clips at
// 22050 Hz. Sounds are named by id 0-60; slots 61-63 stay empty.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kSoundSlots = 64;
inline constexpr int kSoundCount = 61;

struct SoundClip {
    int count = 0;
    std::vector<int16_t> samples;
};

struct SoundBank {
    std::array<SoundClip, kSoundSlots> clips;
};

// Whether a request for the id may start a voice: a filled slot of the bank.
bool sound_playable(const SoundBank& bank, int id);

// The length of a sound in milliseconds (0 outside 0-60).
int sound_length_ms(int id);

// Computes all 61 clips in id order (the shared random generator supplies their noise).
void build_sound_bank(SoundBank& bank);
