// Short effects: clicks, steps, thuds, rattles and buzzes.
#include "game/audio/recipes.h"

#include "game/render/random.h"

#include <algorithm>
#include <cmath>

namespace {
// Squared and cubed p.e give fades that fall faster than linear toward the clip's end.
double sq(double x) {
    return x * x;
}
double cube(double x) {
    return x * x * x;
}
} // namespace

void render_stamp(std::span<int16_t> clip) {
    Smoother low{0.5f};
    fill_clip(clip, [&](const ClipPoint& p) {
        // The phase 2π(70t - 60t²) sweeps the pitch down at 70 - 120t Hz, e.g. 40 Hz at 0.25 s.
        const double thump = 0.9 * std::sin(kTwoPi * (70 - 60 * p.t) * p.t) * cube(p.e);
        // The noise fades over the first 40 ms; max keeps it at zero afterwards.
        return thump + 0.8 * low(noise()) * std::max(0.0, 1 - p.t / 0.04);
    });
}

void render_key_tick(std::span<int16_t> clip) {
    fill_clip(clip,
              [](const ClipPoint& p) { return (0.25 * noise() + 0.25 * sine_at(p.i, 1800)) * sq(p.e); });
}

void render_click(std::span<int16_t> clip) {
    fill_clip(clip, [](const ClipPoint& p) { return 0.5 * sine_at(p.i, 900) * cube(p.e); });
}

void render_clatter(std::span<int16_t> clip) {
    // Every 787 samples a 160-sample flap of noise fades linearly; the rest of each period is
    // silent.
    constexpr int kPeriod = 787, kFlap = 160;
    fill_clip(clip, [](const ClipPoint& p) {
        const int k = p.i % kPeriod;
        if (k >= kFlap) return 0.0;
        const double flap = noise() * (1 - static_cast<double>(k) / kFlap);
        // random_unit() adds a per-sample level jitter on top of the clip-long fall.
        return flap * 0.35 * p.e * (0.6 + 0.4 * random_unit());
    });
}

void render_step(std::span<int16_t> clip) {
    Smoother low{0.15f};
    fill_clip(clip, [&](const ClipPoint& p) { return 0.9 * low(noise()) * sq(p.e); });
}

void render_chirp(std::span<int16_t> clip) {
    fill_clip(clip, [](const ClipPoint& p) {
        // Instantaneous frequency is 520 + 25714·t Hz, reaching 2320 Hz at 0.07 s.
        return 0.35 * std::sin(kTwoPi * p.t * (520 + 900 * p.t / 0.07)) * sq(p.e);
    });
}

void render_thud(std::span<int16_t> clip) {
    Smoother low{0.3f};
    fill_clip(clip, [&](const ClipPoint& p) {
        double v = 0.45 * sine_at(p.i, 190) * cube(p.e);
        // The smoother only runs while t < 15 ms, so the noise stops abruptly there.
        if (p.t < 0.015) v += 0.5 * low(noise());
        return 0.9 * v;
    });
}

void render_puff(std::span<int16_t> clip) {
    Smoother low{0.35f};
    fill_clip(clip, [&](const ClipPoint& p) { return 0.7 * low(noise()) * sq(p.e); });
}

void render_metal_click(std::span<int16_t> clip) {
    NoiseHighPass high{{0.5f}};
    fill_clip(clip, [&](const ClipPoint& p) {
        const double ring = 0.6 * high(noise()) + 0.25 * sine_at(p.i, 2300);
        // Full level for the first 30 ms, then 30%, under the cubed fall.
        return ring * cube(p.e) * (p.t < 0.03 ? 1.0 : 0.3);
    });
}

void render_knock(std::span<int16_t> clip) {
    Smoother low{0.06f};
    fill_clip(clip, [&](const ClipPoint& p) { return 1.4 * low(noise()) * p.e; });
}

void render_thump(std::span<int16_t> clip) {
    Smoother low{0.2f};
    fill_clip(clip, [&](const ClipPoint& p) {
        // The 85 Hz tone dies over 0.12 s, noise covers the first 50 ms, and the whole falls
        // linearly to zero at 0.35 s.
        double v = 0.5 * sine_at(p.i, 85) * std::max(0.0, 1 - p.t / 0.12);
        if (p.t < 0.05) v += 0.4 * low(noise());
        return v * (1 - p.t / 0.35);
    });
}

void render_bursts(std::span<int16_t> clip) {
    Smoother low{0.5f};
    fill_clip(clip, [&](const ClipPoint& p) {
        // Each 0.22 s cycle starts a 70 ms noise burst with a linear decay; the smoother is fed
        // only during bursts, so its state carries from one burst to the next.
        const double u = std::fmod(p.t, 0.22);
        return u < 0.07 ? 0.6 * low(noise()) * (1 - u / 0.07) : 0.0;
    });
}

void render_switch_on(std::span<int16_t> clip) {
    fill_clip(clip, [](const ClipPoint& p) {
        const double a = 1 - p.t / 0.6;
        // a reaches zero at 0.6 s: the 50 Hz thump fades with a² and the 7800 Hz whine with a;
        // noise marks the first 20 ms.
        double v = 0.35 * sine_at(p.i, 50) * a * a + 0.04 * sine_at(p.i, 7800) * a;
        if (p.t < 0.02) v += 0.5 * noise();
        return v;
    });
}

void render_rattle(std::span<int16_t> clip) {
    constexpr int kSlot = 900;
    const int strike = samples_for_ms(6);
    fill_clip(clip, [&](const ClipPoint& p) {
        // Slots of 900 samples in a cycle of seven; slots 1, 2 and 5 carry 6 ms of noise. i = 1900
        // is slot 2, 100 samples in.
        const int slot = p.i / kSlot % 7;
        const bool struck = slot == 1 || slot == 2 || slot == 5;
        return struck && p.i % kSlot < strike ? 0.5 * noise() : 0.0;
    });
}

void render_creak(std::span<int16_t> clip) {
    Osc osc;
    fill_clip(clip, [&](const ClipPoint& p) {
        // 2·phase - 1 turns the oscillator phase into a sawtooth; the pitch climbs 300 Hz a second
        // from 320 Hz with a 13 Hz, ±40 Hz wobble.
        const double saw = 2 * osc.advance(320 + 300 * p.t + 40 * std::sin(kTwoPi * 13 * p.t)) - 1;
        // Full level while the 31 Hz sine exceeds -0.2, a little over half of each cycle, and 0.2
        // otherwise.
        const double judder = std::sin(kTwoPi * 31 * p.t) > -0.2 ? 1.0 : 0.2;
        return saw * 0.12 * judder * (1 - p.t / 0.6);
    });
}

void render_swish(std::span<int16_t> clip) {
    NoiseHighPass high{{0.3f}};
    fill_clip(clip,
              [&](const ClipPoint& p) { return 0.25 * high(noise()) * std::sin(kTwoPi / 2 * p.t / 0.4); });
}

void render_buzz(std::span<int16_t> clip) {
    Osc osc;
    fill_clip(clip, [&](const ClipPoint& p) {
        // Pitch 80 ± 30 Hz at 3 Hz; the half-sine spans 1.1 s and a 9 Hz tremolo moves the level
        // between 0.2 and 1.0.
        const double phase = osc.advance(80 + 30 * std::sin(kTwoPi * 3 * p.t));
        return square(phase, 0.2f) * std::sin(kTwoPi / 2 * p.t / 1.1) *
               (0.6 + 0.4 * std::sin(kTwoPi * 9 * p.t));
    });
}

void render_rustle(std::span<int16_t> clip) {
    constexpr int kSlot = 1500;
    NoiseHighPass high{{0.4f}};
    fill_clip(clip, [&](const ClipPoint& p) {
        const uint32_t slot = static_cast<uint32_t>(p.i / kSlot) + 7;
        // Each 1500-sample slot index, offset by 7, is hashed; slots in the lower part play at
        // 20%, the rest at full level.
        return 0.3 * high(noise()) * (hash_in_lower_part(slot * 0x85EBCA77u) ? 0.2 : 1.0);
    });
}

void render_drop(std::span<int16_t> clip) {
    Smoother low{0.2f};
    fill_clip(clip, [&](const ClipPoint& p) {
        // Pitch falls at 90 - 240t Hz, e.g. 66 Hz at 0.1 s.
        double v = 0.7 * std::sin(kTwoPi * (90 - 120 * p.t) * p.t) * cube(p.e);
        if (p.t < 0.03) v += 0.3 * low(noise());
        return v;
    });
}

void render_beep(std::span<int16_t> clip) {
    // The sign flips every 11 samples, a square wave with a 22-sample period.
    fill_clip(clip, [](const ClipPoint& p) { return p.i / 11 % 2 == 0 ? 0.12 : -0.12; });
}

void render_tick(std::span<int16_t> clip) {
    fill_clip(clip, [](const ClipPoint& p) { return 0.3 * noise() * sq(p.e); });
}

void render_falling_buzz(std::span<int16_t> clip) {
    Osc osc;
    fill_clip(clip, [&](const ClipPoint& p) {
        // Pitch falls from 1500 Hz by 500 Hz over 0.45 s, with a 23 Hz, ±120 Hz wobble.
        const double phase = osc.advance(1500 - 500 * p.t / 0.45 + 120 * std::sin(kTwoPi * 23 * p.t));
        // Over a cycle 0.3 × 0.2 - 0.7 × 0.08 = 0.004, so the pulse is nearly free of offset.
        const double pulse = phase < 0.3 ? 0.2 : -0.08;
        return pulse * std::sin(kTwoPi / 2 * p.t / 0.45) * (std::sin(kTwoPi * 60 * p.t) > 0 ? 1.0 : 0.6);
    });
}

void render_noise_burst(std::span<int16_t> clip) {
    NoiseHighPass high{{0.35f}};
    fill_clip(clip, [&](const ClipPoint& p) {
        // Rises over 40 ms, then falls to zero at 0.35 s; squaring curves both slopes.
        const double a = p.t < 0.04 ? p.t / 0.04 : 1 - (p.t - 0.04) / 0.31;
        return 0.22 * high(noise()) * a * a;
    });
}
