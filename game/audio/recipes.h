// The bank's recipes, one function per sound (or family of sounds), each filling a whole clip.
// Internal to the bank: the rest of the game names sounds only by id.
#pragma once

#include "game/audio/synth.h"

#include <cstdint>
#include <span>

using Recipe = void (*)(std::span<int16_t> clip);

// Where one sample of a clip stands: index, time in seconds and e = 1 - i/N, a linear fall over
// the whole clip.
struct ClipPoint {
    int i;
    double t;
    double e;
};

// Writes value(point) for every sample of the clip through to_pcm.
template <class Value>
void fill_clip(std::span<int16_t> clip, Value&& value) {
    const int n = static_cast<int>(clip.size());
    for (int i = 0; i < n; ++i) {
        const ClipPoint p{i, sample_time(i), 1.0 - static_cast<double>(i) / n};
        clip[static_cast<size_t>(i)] = to_pcm(static_cast<float>(value(p)));
    }
}

// Multiplier of the hashes that pick slots of the rhythmic sounds (32-bit products).
inline constexpr uint32_t kSlotHash = 0x9E3779B1u;
// Whether a 32-bit hash falls in the lower 3/8 of its range.
constexpr bool hash_in_lower_part(uint32_t x) {
    return x <= 0x5FFFFFFFu;
}

// Short effects: clicks, steps, thuds, rattles and buzzes (recipes_effects.cpp).
void render_stamp(std::span<int16_t> clip);        // 2
void render_key_tick(std::span<int16_t> clip);     // 3
void render_click(std::span<int16_t> clip);        // 4
void render_clatter(std::span<int16_t> clip);      // 5
void render_step(std::span<int16_t> clip);         // 7
void render_chirp(std::span<int16_t> clip);        // 9
void render_thud(std::span<int16_t> clip);         // 10
void render_puff(std::span<int16_t> clip);         // 11
void render_metal_click(std::span<int16_t> clip);  // 12
void render_knock(std::span<int16_t> clip);        // 13
void render_thump(std::span<int16_t> clip);        // 16
void render_bursts(std::span<int16_t> clip);       // 20
void render_switch_on(std::span<int16_t> clip);    // 22
void render_rattle(std::span<int16_t> clip);       // 24
void render_creak(std::span<int16_t> clip);        // 25
void render_swish(std::span<int16_t> clip);        // 26
void render_buzz(std::span<int16_t> clip);         // 28
void render_rustle(std::span<int16_t> clip);       // 30
void render_drop(std::span<int16_t> clip);         // 31
void render_beep(std::span<int16_t> clip);         // 32
void render_tick(std::span<int16_t> clip);         // 33
void render_falling_buzz(std::span<int16_t> clip); // 38
void render_noise_burst(std::span<int16_t> clip);  // 39

// Ambiences and other long noisy sounds (recipes_ambience.cpp).
void render_room_tone(std::span<int16_t> clip);      // 0
void render_quiet_hum(std::span<int16_t> clip);      // 8
void render_electric_bell(std::span<int16_t> clip);  // 15
void render_mains_hum(std::span<int16_t> clip);      // 17
void render_running_water(std::span<int16_t> clip);  // 18
void render_outdoors(std::span<int16_t> clip);       // 19
void render_static(std::span<int16_t> clip);         // 21
void render_set_hum(std::span<int16_t> clip);        // 23
void render_random_beeps(std::span<int16_t> clip);   // 27
void render_gated_buzz(std::span<int16_t> clip);     // 29
void render_traffic(std::span<int16_t> clip);        // 40
void render_passing_car(std::span<int16_t> clip);    // 41
void render_engine(std::span<int16_t> clip);         // 42
void render_hum_and_rumble(std::span<int16_t> clip); // 45

// Chimes, bells, tunes and jingles (recipes_music.cpp).
void render_chime(std::span<int16_t> clip);           // 1
void render_chiptune(std::span<int16_t> clip);        // 14
void render_startup_jingle(std::span<int16_t> clip);  // 34
void render_bell_pair(std::span<int16_t> clip);       // 35
void render_success(std::span<int16_t> clip);         // 36
void render_square_tune(std::span<int16_t> clip);     // 37
void render_double_bell(std::span<int16_t> clip);     // 43
void render_school_bell(std::span<int16_t> clip);     // 44
void render_shutdown_jingle(std::span<int16_t> clip); // 47
void render_minor_chord(std::span<int16_t> clip);     // 48
void render_arpeggio(std::span<int16_t> clip);        // 49
void render_busy_tone(std::span<int16_t> clip);       // 50

// The telephone line and modem handshake (modem.cpp).
void render_dial_up(std::span<int16_t> clip);       // 6
void render_dial_up_short(std::span<int16_t> clip); // 46

// Speech blips (blips.cpp): vowel 0-4, with or without a consonant's noise onset.
void render_blip(std::span<int16_t> clip, int vowel, bool consonant);
