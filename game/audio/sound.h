// Sound: the bank of synthesised clips, the 24-voice mixer and the wave output. Everything runs on
// the main thread; the main loop refills the output's blocks once per frame.
#pragma once

#include "game/audio/bank.h"
#include "game/audio/mixer.h"

#include <array>
#include <cstdint>

struct GameState;

inline constexpr int kOutputBlocks = 4;

struct AudioState {
    SoundBank bank;
    Mixer mixer;
    bool output_open = false; // false: no device, the game runs silent
    std::array<int16_t, kBlockSamples> block{};
};

// Builds the bank and opens and primes the output (start-up); the play operations below act on
// this state from then on.
void sound_open(GameState& game);
// Refills every output block the device has finished, reading the sound switch for each.
void sound_pump(GameState& game);
void sound_close(GameState& game);

// Sounds are named by id 0-60; other ids, and any request before sound_open, start nothing.
void play_sound(int id, float volume);
void play_sound_pitched(int id, float volume, float pitch);
// Keeps a looping voice of the id at the volume, starting it when needed; 0 ends it. Ambiences
// call this every frame.
void set_loop_volume(int id, float volume);
// Muffles the playing voices of the id, as heard through walls: 0 or less leaves them clear.
void set_sound_muffle(int id, float amount);
void stop_sound(int id);
void stop_all_sounds();
// One babble blip for a character of speech (a CP1251 byte), at the speaker's pitch and a little
// random variation.
void play_voice_blip(unsigned char character, float pitch, float volume);
