// Chimes, bells, tunes and jingles.
#include "game/audio/recipes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
// A struck bell partial of a chord or an arpeggio.
struct Bell {
    // start is in seconds from the clip's start; frequency and decay go to bell_tone, and gain
    // scales its result.
    double start, frequency, decay, gain;
};

double ring(std::span<const Bell> bells, double t) {
    double sum = 0;
    // Each bell is evaluated at the time since its own start.
    for (const Bell& b : bells) sum += b.gain * bell_tone(t - b.start, b.frequency, b.decay);
    return sum;
}

double semitones(double base, int n) {
    // Equal-tempered steps: semitones(523.25, 12) = 1046.5 and semitones(130.8, -3) ≈ 110.
    return base * std::exp2(n / 12.0);
}

// Bells normalised to a peak level.
void render_bells(std::span<int16_t> clip, std::span<const Bell> bells, float level) {
    // The whole clip is rendered into floats first, because normalise_to takes the finished buffer
    // to reach the peak level.
    std::vector<float> buffer(clip.size());
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<float>(ring(bells, sample_time(static_cast<int>(i))));
    normalise_to(buffer, level, clip);
}

// A pad with bells over it, the bells fading out linearly from `fade_from` to the clip's end, and
// an optional single echo.
struct Jingle {
    PadShape pad;
    Bell bells[4];
    // Seconds; infinity keeps the fade at 1 for the whole clip.
    double fade_from;
    int echo_delay; // samples; 0 for none
    float level;
};

void render_jingle(std::span<int16_t> clip, const Jingle& jingle) {
    std::vector<float> buffer(clip.size(), 0.0f);
    // The pad is written first and the bells are added on top of it.
    chorus_pad(buffer, jingle.pad);
    const int n = static_cast<int>(buffer.size());
    const double end = sample_time(n);
    for (int i = 0; i < n; ++i) {
        const double t = sample_time(i);
        // Linear from 1 at fade_from to 0 at the clip's end, sample_time(n).
        const double fade = t < jingle.fade_from ? 1.0 : (end - t) / (end - jingle.fade_from);
        buffer[static_cast<size_t>(i)] += static_cast<float>(fade * ring(jingle.bells, t));
    }
    // The echo is applied to pad and bells together, before normalising.
    if (jingle.echo_delay > 0) add_echo(buffer, jingle.echo_delay, 0.28f);
    normalise_to(buffer, jingle.level, clip);
}
} // namespace

void render_chime(std::span<int16_t> clip) {
    const double notes[3] = {784, 659.3, 523.3};
    // The three notes start 550 ms apart.
    const int starts[3] = {0, samples_for_ms(550), samples_for_ms(1100)};
    fill_clip(clip, [&](const ClipPoint& p) {
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            if (p.i < starts[k]) continue;
            const double tau = sample_time(p.i - starts[k]), w = kTwoPi * notes[k] * tau;
            // The 2.01 factor slightly detunes the second partial.
            const double tone = std::sin(w) + 0.35 * std::sin(2.01 * w) + 0.15 * std::sin(3 * w);
            const double decay = 2.2 * tau;
            // The decay is 1 / (1 + (2.2τ)³), about 0.086 at τ = 1 s, and a 10 ms linear ramp
            // softens the attack.
            v += tone / (1 + decay * decay * decay) * std::min(tau / 0.01, 1.0) * 0.22;
        }
        return v;
    });
}

void render_chiptune(std::span<int16_t> clip) {
    // A melody step lasts 0.2143 s, so the 32-step loop lasts about 6.86 s; hi-hat slots are half
    // a step.
    constexpr double kStep = 0.2143, kHatSlot = 0.1071;
    constexpr int kRest = -99;
    static constexpr int kMelody[32] = {0, 4, 7, 12, 11, 7,  4,  2, 0, 4, 7,  9,  7, 4,     2, -1,
                                        0, 4, 7, 12, 14, 12, 11, 9, 7, 9, 11, 12, 7, kRest, 0, kRest};
    static constexpr int kBass[4] = {0, -3, -7, -5};
    Osc lead, bass;
    float hat = 0;
    fill_clip(clip, [&](const ClipPoint& p) {
        const int step = static_cast<int>(std::floor(p.t / kStep));
        const int k = step % 32;
        // The bass changes every eight steps, walking 0, -3, -7 and -5 semitones from 130.8 Hz.
        double v = square(bass.advance(semitones(130.8, kBass[k / 8])), 0.09f);
        if (kMelody[k] != kRest) {
            // Every step with k % 3 == 2 is raised by 2.3%; step 15 plays semitones(523.25, -1) ≈
            // 493.9 Hz.
            const double f = semitones(523.25, kMelody[k]) * (k % 3 == 2 ? 1.023 : 1.0);
            // Notes play at full level for 0.17 s, then at 0.2 for the rest of the step.
            v += square(lead.advance(f), 0.16f) * (p.t - step * kStep < 0.17 ? 1.0 : 0.2);
        }
        const int slot = static_cast<int>(std::floor(p.t / kHatSlot));
        // On even slots, a 20 ms burst of noise smoothed by a one-pole filter.
        if (slot % 2 == 0 && p.t - slot * kHatSlot < 0.02) {
            hat += 0.9f * (noise() - hat);
            v += 0.12 * hat;
        }
        return v;
    });
}

void render_startup_jingle(std::span<int16_t> clip) {
    // Four rising bell notes, fading from 2.9 s, with a 210 ms echo.
    const Jingle jingle{
        {{146.83, 220, 329.63, 369.99}, 0.9, 2.2, 3.35},
        {{0.35, 440, 2.6, 0.9}, {0.75, 587.33, 2.6, 0.9}, {1.15, 659.26, 2.6, 0.9}, {1.6, 880, 1.3, 0.9}},
        2.9,
        samples_for_ms(210),
        0.36f};
    render_jingle(clip, jingle);
}

void render_shutdown_jingle(std::span<int16_t> clip) {
    // Four falling bell notes, with no fade (infinite fade_from) and no echo.
    const Jingle jingle{
        {{146.83, 220, 293.66, 369.99}, 0.3, 1.0, 2.35},
        {{0.05, 880, 3, 0.9}, {0.35, 739.99, 3, 0.9}, {0.65, 587.33, 3, 0.9}, {0.95, 440, 2, 0.9}},
        std::numeric_limits<double>::infinity(),
        0,
        0.28f};
    render_jingle(clip, jingle);
}

void render_bell_pair(std::span<int16_t> clip) {
    // The second bell enters 60 ms after the first.
    const Bell bells[] = {{0, 659.26, 10, 1}, {0.06, 987.77, 10, 0.8}};
    render_bells(clip, bells, 0.22f);
}

void render_success(std::span<int16_t> clip) {
    const Bell bells[] = {{0, 880, 12, 1}, {0.07, 1318.51, 12, 0.7}};
    render_bells(clip, bells, 0.19f);
}

void render_minor_chord(std::span<int16_t> clip) {
    // All three bells strike together.
    const Bell bells[] = {{0, 196, 6, 1}, {0, 233.08, 6, 1}, {0, 293.66, 7, 0.6}};
    render_bells(clip, bells, 0.38f);
}

void render_arpeggio(std::span<int16_t> clip) {
    // Four notes 80 ms apart.
    const Bell bells[] = {
        {0, 783.99, 7, 1}, {0.08, 987.77, 7, 1}, {0.16, 1174.66, 7, 1}, {0.24, 1567.98, 6, 0.6}};
    render_bells(clip, bells, 0.24f);
}

void render_square_tune(std::span<int16_t> clip) {
    static constexpr int kTune[16] = {0, 4, 7, 4, 9, 7, 4, 2, 0, 4, 7, 12, 11, 7, 9, 7};
    Osc lead, bass;
    Smoother y1{0.25f}, y2{0.5f};
    fill_clip(clip, [&](const ClipPoint& p) {
        // Four notes per second; the 16-note tune loops every 4 s.
        const int k = static_cast<int>(std::floor(4 * p.t));
        // Each note's envelope falls from 1 to 1 - 0.25 / 0.3 ≈ 0.17 by the next note.
        const double melody =
            square(lead.advance(semitones(330, kTune[k % 16])), 0.25f) * (1 - std::fmod(p.t, 0.25) / 0.3);
        // k & 12 takes only 0, 4, 8 or 12, so the bass holds kTune[0], [4], [8] and [12] (0, 9, 0
        // and 11 semitones above 110 Hz) for four notes each.
        const double x = melody + square(bass.advance(semitones(110, kTune[k & 12])), 0.15f) + 0.07 * noise();
        const float a = y1(static_cast<float>(x));
        const float b = y2(a);
        return 0.3 * (a - 0.6 * b);
    });
}

void render_double_bell(std::span<int16_t> clip) {
    fill_clip(clip, [](const ClipPoint& p) {
        const double tone = 0.2 * sine_at(p.i, 2093) + 0.12 * sine_at(p.i, 3136) + 0.06 * sine_at(p.i, 4699);
        // exp2(-9t) halves every 1/9 s; a second strike at 0.12 s adds 60% more.
        double strikes = std::exp2(-9 * p.t);
        if (p.t > 0.12) strikes += 0.6 * std::exp2(-9 * (p.t - 0.12));
        return tone * strikes;
    });
}

void render_school_bell(std::span<int16_t> clip) {
    fill_clip(clip, [](const ClipPoint& p) {
        // A strike every 0.0357143 s, about 28 a second, each decaying as 2^(-160u).
        const double strike = exp2_approx(-160 * std::fmod(p.t, 0.0357143));
        // Full until 2.7 s, then linear to zero at 3.0 s.
        const double overall = p.t < 2.7 ? 1.0 : (3.0 - p.t) / 0.3;
        const double tone = 0.16 * sine_at(p.i, 1210) + 0.1 * sine_at(p.i, 2630) + 0.06 * sine_at(p.i, 3780);
        // The strike only moves the level between 0.35 and 1.0, so the ring never stops between
        // strikes.
        return tone * (0.35 + 0.65 * strike) * overall;
    });
}

void render_busy_tone(std::span<int16_t> clip) {
    Osc tone;
    fill_clip(clip, [&](const ClipPoint& p) {
        // A 0.7 s cadence: 425 Hz for 0.35 s with 6 ms edges, then silence over a faint noise
        // floor.
        const double u = std::fmod(p.t, 0.7);
        return 0.004 * noise() + 0.11 * trapezoid(u, 0, 0.35, 0.006) * tone.step(425);
    });
}
