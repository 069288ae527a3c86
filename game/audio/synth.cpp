/*
 * Implements the pieces the bank's clips are built from: noise and sines, the oscillator step,
 * cookbook biquad coefficients, envelopes with a fast exp2, a struck bell partial, a detuned-saw
 * pad, a single echo, a loop crossfade, a peak normaliser and a repeating serial bit source. noise
 * draws from the shared generator, so clip content depends on how many draws came before.
 */
#include "game/audio/synth.h"

#include "game/render/random.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

float noise() {
    return 2.0f * random_unit() - 1.0f;
}

double sine_at(int i, double f) {
    // Whole cycles taken off first: sin is much cheaper on a small argument.
    double cycles = f * i / kSampleRate;
    // A cast truncates toward zero, which is correct for positive cycles. Negative ones need
    // floor, so the remainder stays in [0, 1).
    cycles -= cycles >= 0 ? static_cast<double>(static_cast<int64_t>(cycles)) : std::floor(cycles);
    return std::sin(kTwoPi * cycles);
}

float Osc::step(double f) {
    return static_cast<float>(std::sin(kTwoPi * advance(f)));
}

// alpha sets the bandwidth from q. BandPass leaves b1 at 0 and has unit gain at its centre. Every
// coefficient is divided by a0 = 1 + alpha, so run has no a0 term.
Biquad biquad_design(BiquadKind kind, double frequency, double q) {
    const double w0 = kTwoPi * frequency / kSampleRate;
    const double cw = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
        case BiquadKind::LowPass:
            b0 = b2 = (1.0 - cw) / 2.0;
            b1 = 1.0 - cw;
            break;
        case BiquadKind::HighPass:
            b0 = b2 = (1.0 + cw) / 2.0;
            b1 = -(1.0 + cw);
            break;
        case BiquadKind::BandPass:
            b0 = alpha;
            b2 = -alpha;
            break;
    }
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0 = static_cast<float>(b0 / a0);
    f.b1 = static_cast<float>(b1 / a0);
    f.b2 = static_cast<float>(b2 / a0);
    f.a1 = static_cast<float>(-2.0 * cw / a0);
    f.a2 = static_cast<float>((1.0 - alpha) / a0);
    return f;
}

// With start 1, end 2 and ramp 0.1, t = 1.05 gives min(1, 0.5, 9.5) = 0.5. Outside the span both
// ramps go negative and max clamps the result to 0.
double trapezoid(double t, double start, double end, double ramp) {
    return std::max(0.0, std::min({1.0, (t - start) / ramp, (end - t) / ramp}));
}

double exp2_approx(double x) {
    const double whole = std::floor(x);
    const double y = x - whole;
    const double fraction = 1.0 + y * (0.6931472 + y * (0.2402265 + y * 0.0555041));
    // These guards keep whole + 1023 within 1 to 2046, a normal double's exponent. The cubic
    // reaches 1.9889 as y nears 1, about 0.56% short of 2.
    if (whole < -1022) return 0; // below the normal doubles: nothing audible
    if (whole > 1023) return std::numeric_limits<double>::infinity();
    // 2^whole built directly from its exponent bits (cheaper than ldexp; runs millions of times).
    return fraction * std::bit_cast<double>(static_cast<uint64_t>(whole + 1023) << 52);
}

double bell_tone(double tau, double f, double decay) {
    if (tau < 0) return 0;
    const double w = kTwoPi * f * tau, s = std::sin(w);
    const double octave = 2 * s * std::cos(w); // sin 2w, from the same sin and cos
    return (s + 0.22 * octave * exp2_approx(-6 * tau)) * exp2_approx(-decay * tau) *
           std::min(tau / 0.012, 1.0);
}

namespace {
// Smoothstep attack, then a squared linear release to silence at the end.
double pad_gain(const PadShape& shape, double t) {
    const double a = std::min(t / shape.attack, 1.0);
    double g = (3 - 2 * a) * a * a;
    if (t > shape.release_start) {
        // r falls from 1 at release_start to 0 at end and is held at 0 after it, so the pad is
        // exactly silent from end on.
        const double r = std::max(0.0, 1 - (t - shape.release_start) / (shape.end - shape.release_start));
        g *= r * r;
    }
    return g;
}
} // namespace

void chorus_pad(std::span<float> buffer, const PadShape& shape) {
    Osc saws[4][2];
    Biquad low = biquad_design(BiquadKind::LowPass, 1300, 0.6);
    for (size_t i = 0; i < buffer.size(); ++i) {
        double sum = 0;
        for (int note = 0; note < 4; ++note) {
            const double f = shape.frequencies[note];
            // Each phase lies in [0, 1), so a pair sums to [0, 2) and subtracting 1 centres it on
            // zero.
            sum += saws[note][0].advance(f * 0.9965) + saws[note][1].advance(f * 1.0035) - 1;
        }
        const double t = sample_time(static_cast<int>(i));
        buffer[i] += static_cast<float>(pad_gain(shape, t) * low.run(static_cast<float>(sum)));
    }
}

void add_echo(std::span<float> buffer, int delay, float gain) {
    for (size_t i = buffer.size(); i-- > static_cast<size_t>(delay);)
        buffer[i] += gain * buffer[i - static_cast<size_t>(delay)];
}

void loop_crossfade(std::span<const float> buffer, std::span<int16_t> out) {
    const size_t count = out.size();
    for (size_t i = 0; i < count; ++i) {
        float x = buffer[i];
        if (i < kCrossfadeSamples) {
            // theta runs from 0 toward π/2. At i = 0 the output is the continuation buffer[count],
            // and by the end of the fade it is almost all buffer[i], so the loop wraps without a
            // jump.
            const double theta = static_cast<double>(i) * (kTwoPi / 4) / kCrossfadeSamples;
            x = static_cast<float>(std::cos(theta) * buffer[count + i] + std::sin(theta) * buffer[i]);
        }
        out[i] = to_pcm(x);
    }
}

void normalise_to(std::span<const float> buffer, float level, std::span<int16_t> out) {
    // The 0.0001 floor avoids dividing by zero on a silent buffer. A quieter buffer stays below
    // level: a peak of 0.00001 at level 0.5 gives 0.05.
    float peak = 0.0001f;
    for (float x : buffer) peak = std::max(peak, std::fabs(x));
    const size_t count = out.size();
    for (size_t j = 0; j < count; ++j) {
        const size_t left = count - j;
        const float fade = left > 199 ? 1.0f : static_cast<float>(left) / 200.0f;
        out[j] = to_pcm(level * buffer[j] / peak * fade);
    }
}

// r is the position in the 40-bit cycle. Past the 10 marks, q / 10 picks the character and c the
// slot: 0 is the start bit, 9 the stop bit, and 1 to 8 the data bits. For example, n = 23 gives q
// 13, character 1, bit 2.
int uart_bit(const uint8_t bytes[3], int n) {
    const int r = n % 40;
    if (r <= 9) return 1;
    const int q = r - 10, c = q % 10;
    if (c == 0) return 0;
    if (c == 9) return 1;
    return (bytes[q / 10] >> (c - 1)) & 1;
}
