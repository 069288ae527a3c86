// The synthesiser's toolkit: the pieces every clip of the sound bank is built from. Used only while
// the bank is built at start-up. Times are seconds; sample i of a clip is at t = i / kSampleRate.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

inline constexpr int kSampleRate = 22050;

// The one rule that turns a duration into a sample count: whole milliseconds × 22.05, truncated.
// Every duration of the bank is a whole number of milliseconds, so this is exact where a
// floating-point product would land a hair below the integer (0.7 s must give 15435 samples).
constexpr int samples_for_ms(int ms) {
    return static_cast<int>(static_cast<int64_t>(ms) * kSampleRate / 1000);
}

inline constexpr double kTwoPi = 6.283185307179586;

// Time of sample i.
constexpr double sample_time(int i) {
    return static_cast<double>(i) / kSampleRate;
}

// A value in sample units clamped to ±32767 (never -32768) and truncated toward zero.
inline int16_t clamp_pcm(float v) {
    if (v > 32767.0f) return 32767;
    if (v < -32767.0f) return -32767;
    return static_cast<int16_t>(v);
}

// 16-bit sample of a value in about [-1, 1]: × 32767, truncated toward zero, within ±32767.
inline int16_t to_pcm(float x) {
    return clamp_pcm(x * 32767.0f);
}

// A fresh value in [-1, 1] from the program's shared generator.
float noise();

// sin(2π f i / 22050), from the absolute sample index.
double sine_at(int i, double f);

// An oscillator with a phase of its own in [0, 1).
struct Osc {
    double phase = 0;
    // Advances by one sample at f Hz and returns the new phase (minus its floor).
    double advance(double f) {
        phase += f / kSampleRate;
        if (phase >= 1 || phase < 0) phase -= std::floor(phase); // the usual case needs no floor call
        return phase;
    }
    // osc_step: advances and returns sin(2π phase).
    float step(double f);
};

// A square wave of ±level from a phase in [0, 1): high for the first half of the cycle.
inline float square(double phase, float level) {
    return phase < 0.5 ? level : -level;
}

// One-pole smoother: s += k (x - s), s starting at 0.
struct Smoother {
    float k;
    float s = 0;
    float operator()(float x) { return s += k * (x - s); }
};

// A value minus its smoothed copy: the caller passes one noise draw, used for both terms.
struct NoiseHighPass {
    Smoother low;
    float operator()(float n) { return n - low(n); }
};

enum class BiquadKind { LowPass, HighPass, BandPass };

// The cookbook biquad at 22050 Hz, direct form I, coefficients divided by a0.
struct Biquad {
    float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    float run(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};
Biquad biquad_design(BiquadKind kind, double frequency, double q);

// 0 outside [start, end], ramps of `ramp` seconds at both ends, 1 between.
double trapezoid(double t, double start, double end, double ramp);

// 2^x from the floor and a cubic for the fraction.
double exp2_approx(double x);

// A struck partial with its octave, tau seconds after the strike (0 before it).
double bell_tone(double tau, double f, double decay);

// Adds a soft pad of four notes (two detuned saws each, low-passed) with a smooth attack and a
// squared release ending at `end` seconds.
struct PadShape {
    double frequencies[4];
    double attack, release_start, end;
};
void chorus_pad(std::span<float> buffer, const PadShape& shape);

// One echo of the dry signal, `delay` samples later (not a feedback comb: the buffer is walked
// from its end downwards, so every sample adds a sample not yet echoed itself).
void add_echo(std::span<float> buffer, int delay, float gain);

// Samples of the crossfade that makes a clip loop without a seam (0.125 s).
inline constexpr int kCrossfadeSamples = samples_for_ms(125);

// `buffer` holds out.size() + kCrossfadeSamples samples; the first kCrossfadeSamples of `out` fade
// from the continuation of the clip's end into its start.
void loop_crossfade(std::span<const float> buffer, std::span<int16_t> out);

// Scales the buffer so that its peak becomes `level`, with a fade over the last 200 samples.
void normalise_to(std::span<const float> buffer, float level, std::span<int16_t> out);

// Bit n of an endless 40-bit cycle: 10 mark bits, then three asynchronous characters of `bytes`
// (start bit, eight bits least significant first, stop bit).
int uart_bit(const uint8_t bytes[3], int n);
