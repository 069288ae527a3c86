// Helpers shared by the sound tests.
#pragma once

#include "game/audio/bank.h"
#include "game/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <span>

// The whole bank, built once for the test program.
inline const SoundBank& shared_bank() {
    static const SoundBank bank = [] {
        SoundBank b;
        build_sound_bank(b);
        return b;
    }();
    return bank;
}

inline std::span<const int16_t> clip_samples(int id) {
    return shared_bank().clips[static_cast<size_t>(id)].samples;
}

// Amplitude of the component at f Hz in samples [from, from + count) (Goertzel), in sample units:
// a full-scale sine at f gives about 32767.
inline double tone_amplitude(std::span<const int16_t> samples, double f, int from, int count) {
    const double w = kTwoPi * f / kSampleRate, coefficient = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (int i = from; i < from + count; ++i) {
        const double s = samples[static_cast<size_t>(i)] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 2 * std::sqrt(std::max(power, 0.0)) / count;
}

inline int at_ms(double ms) {
    return static_cast<int>(ms * kSampleRate / 1000);
}
