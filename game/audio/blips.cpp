#include "game/audio/blips.h"

#include "game/audio/recipes.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {
// Searched in this order, case-sensitively; literals are CP1251 bytes in game code.
constexpr std::string_view kVowels[5] = {"аяАЯaA", "еэёЕЭЁeE", "иыйИЫЙiIyY", "оОoO", "уюУЮuU"};

// (F1, F2) in Hz of the vowels, shared by the consonant blips in the same order.
constexpr double kFormants[5][2] = {{800, 1250}, {480, 1850}, {300, 2250}, {520, 900}, {330, 760}};

// A two-pole resonator with pole radius 0.985.
struct Resonator {
    double feedback;
    double y1 = 0, y2 = 0;
    explicit Resonator(double f) : feedback(1.97 * std::cos(kTwoPi * f / kSampleRate)) {}
    double run(double x) {
        const double y = feedback * y1 - 0.970225 * y2 + x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Falling glottal pulses: a short ramp at the start of every cycle over a small negative floor.
double glottal_pulse(double phase) {
    return phase < 0.08 ? 1 - phase / 0.08 : -0.06;
}

double blip_envelope(double t) {
    return t < 0.008 ? t / 0.008 : std::max(0.0, 1 - (t - 0.008) / 0.077);
}
} // namespace

int voice_blip_sound(unsigned char character) {
    for (int v = 0; v < 5; ++v)
        if (kVowels[v].find(static_cast<char>(character)) != std::string_view::npos)
            return kFirstVowelBlip + v;
    return kFirstConsonantBlip + character * 7 % 5;
}

void render_blip(std::span<int16_t> clip, int vowel, bool consonant) {
    Osc pitch;
    Resonator f1(kFormants[vowel][0]), f2(kFormants[vowel][1]);
    double hiss = 0;
    fill_clip(clip, [&](const ClipPoint& p) {
        double excitation = glottal_pulse(pitch.advance(150 - 260 * p.t));
        if (consonant && p.t < 0.018) {
            hiss += 0.7 * (noise() - hiss);
            excitation = 1.6 * hiss;
        }
        return blip_envelope(p.t) * (0.022 * f1.run(excitation) + 0.012 * f2.run(excitation));
    });
}
