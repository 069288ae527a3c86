// Ambiences and other long noisy sounds.
#include "game/audio/recipes.h"

#include "game/render/random.h"

#include <cmath>
#include <vector>

namespace {
// Samples a seamless loop's generator runs before the clip, so that its filters settle.
constexpr int kPreRoll = samples_for_ms(250);

// Runs next(i) from kPreRoll samples before the clip to kCrossfadeSamples past its end, then
// crossfades the continuation into the start so that the clip loops without a seam.
template <class Generator>
void render_seamless_loop(std::span<int16_t> clip, Generator&& next) {
    const int n = static_cast<int>(clip.size());
    // The kCrossfadeSamples past the clip's end hold the continuation that loop_crossfade blends
    // into the start.
    std::vector<float> buffer(static_cast<size_t>(n + kCrossfadeSamples));
    // Negative i runs the generator through kPreRoll samples whose output is discarded, letting
    // filters settle before the first kept sample.
    for (int i = -kPreRoll; i < n + kCrossfadeSamples; ++i) {
        const float v = next(i);
        if (i >= 0) buffer[static_cast<size_t>(i)] = v;
    }
    loop_crossfade(buffer, clip);
}

// A bird-like chirp: a sine that glides up while it dies away.
struct Chirp {
    // Below this amplitude a chirp counts as finished and its slot can be reused.
    static constexpr double kAudible = 0.002;
    Osc osc;
    double frequency = 0, amplitude = 0;
    bool active() const { return amplitude >= kAudible; }
    // Restarts at phase 0 with a random start frequency and level.
    void start() {
        osc.phase = 0;
        frequency = 500 + 1300 * random_unit();
        amplitude = 0.02 + 0.035 * random_unit();
    }
    double next() {
        const double v = amplitude * osc.step(frequency);
        // Per sample the pitch rises 0.004% and the level falls 0.35%; from 0.02 the level reaches
        // kAudible after about ln 10 / 0.0035 ≈ 657 samples, by which time the pitch has risen
        // about 2.7%.
        frequency *= 1.00004;
        amplitude *= 0.9965;
        return v;
    }
};
} // namespace

void render_room_tone(std::span<int16_t> clip) {
    Smoother rumble{0.04f}, soft{0.2f};
    fill_clip(clip, [&](const ClipPoint& p) {
        return 0.05 * sine_at(p.i, 50) + 0.03 * sine_at(p.i, 100) + 0.35 * soft(rumble(noise()));
    });
}

void render_quiet_hum(std::span<int16_t> clip) {
    Smoother low{0.02f};
    fill_clip(clip, [&](const ClipPoint& p) { return 0.015 * sine_at(p.i, 50) + 0.12 * low(noise()); });
}

void render_electric_bell(std::span<int16_t> clip) {
    fill_clip(clip, [](const ClipPoint& p) {
        // Silent from 1.2 s; the 24 Hz sign test switches the ring between full and a quarter
        // level 48 times a second.
        if (p.t >= 1.2) return 0.0;
        const double ring = 0.18 * sine_at(p.i, 1150) + 0.12 * sine_at(p.i, 1720) + 0.05 * sine_at(p.i, 2900);
        return ring * (std::sin(kTwoPi * 24 * p.t) > 0 ? 1.0 : 0.25);
    });
}

void render_mains_hum(std::span<int16_t> clip) {
    fill_clip(clip, [](const ClipPoint& p) {
        return 0.03 * sine_at(p.i, 100) + 0.02 * sine_at(p.i, 200) + 0.012 * sine_at(p.i, 300);
    });
}

void render_running_water(std::span<int16_t> clip) {
    Smoother coarse{0.12f}, fine{0.3f};
    fill_clip(clip, [&](const ClipPoint& p) {
        // Rises over 0.3 s, holds until 1.6 s, then falls by 1 per second to zero at 2.6 s; t =
        // 2.1 gives 0.5.
        const double envelope = p.t < 0.3 ? p.t / 0.3 : p.t < 1.6 ? 1.0 : (2.6 - p.t) / 1.0;
        // The 5.5 Hz term swings the level between 0.4 and 1.0.
        return 1.6 * fine(coarse(noise())) * (0.7 + 0.3 * sine_at(p.i, 5.5)) * envelope;
    });
}

void render_outdoors(std::span<int16_t> clip) {
    Biquad hiss_band = biquad_design(BiquadKind::BandPass, 2400, 0.6);
    Biquad hiss_top = biquad_design(BiquadKind::LowPass, 4500, 0.7);
    Biquad wind = biquad_design(BiquadKind::LowPass, 260, 0.7);
    Chirp chirps[6];
    render_seamless_loop(clip, [&](int) {
        double v = 0.2 * hiss_top.run(hiss_band.run(noise())) + 0.18 * wind.run(noise());
        // A chirp starts when next_random() is a multiple of 170, taking the first idle slot of
        // six; if all six are busy the start is dropped.
        if (next_random() % 170 == 0) {
            for (Chirp& c : chirps) {
                if (c.active()) continue;
                c.start();
                break;
            }
        }
        for (Chirp& c : chirps)
            if (c.active()) v += c.next();
        return static_cast<float>(v);
    });
}

void render_static(std::span<int16_t> clip) {
    fill_clip(clip, [](const ClipPoint&) { return 0.18 * noise(); });
}

void render_set_hum(std::span<int16_t> clip) {
    Smoother low{0.08f};
    fill_clip(clip, [&](const ClipPoint& p) {
        return 0.25 * low(noise()) + 0.02 * sine_at(p.i, 120) + 0.008 * sine_at(p.i, 2400);
    });
}

void render_random_beeps(std::span<int16_t> clip) {
    constexpr int kSlot = 700;
    fill_clip(clip, [](const ClipPoint& p) {
        // Each 700-sample slot hashes its index; slot 0 hashes to 0, which passes the test and
        // beeps at 300 Hz.
        const uint32_t x = static_cast<uint32_t>(p.i / kSlot) * kSlotHash;
        const double u = sample_time(p.i % kSlot);
        if (!hash_in_lower_part(x) || u >= 0.03) return 0.0;
        // Bits from 20 upward pick a pitch of 300 to 699 Hz; the beep decays linearly over 30 ms
        // from the slot's start.
        const double f = 300 + (x >> 20) % 400;
        return 0.12 * std::sin(kTwoPi * f * u) * (1 - u / 0.03);
    });
}

void render_gated_buzz(std::span<int16_t> clip) {
    Smoother low{0.05f};
    fill_clip(clip, [&](const ClipPoint& p) {
        if (p.t >= 1.2) return 0.0;
        const double gate = std::sin(kTwoPi * 38 * p.t) > 0 ? 1.0 : 0.5;
        // The sine term is a half-sine envelope over 1.2 s; the 38 Hz gate halves every other
        // half-cycle.
        return 0.9 * low(noise()) * std::sin(kTwoPi / 2 * p.t / 1.2) * gate;
    });
}

void render_traffic(std::span<int16_t> clip) {
    Smoother rumble{0.015f}, roar{0.12f};
    fill_clip(clip, [&](const ClipPoint& p) {
        return 1.6 * rumble(noise()) + 0.08 * roar(noise()) + 0.01 * sine_at(p.i, 50);
    });
}

void render_passing_car(std::span<int16_t> clip) {
    Osc engine;
    float s1 = 0;
    Smoother s2{0.3f};
    fill_clip(clip, [&](const ClipPoint& p) {
        // The car is closest at 1.1 s: presence is 1 there and 0.5 at 0.45 s either side.
        const double closeness = (p.t - 1.1) / 0.45;
        const double presence = 1 / (1 + closeness * closeness);
        // A one-pole filter on noise whose coefficient grows from 0.08 to 0.18 with presence, so
        // the tyre noise brightens as the car nears.
        s1 += static_cast<float>(0.08 + 0.1 * presence) * (noise() - s1);
        const double tyres = s2(s1);
        // The engine's pitch drops from 95 to 78 Hz as the car passes at 1.1 s.
        const double hum = square(engine.advance(p.t < 1.1 ? 95 : 78), 0.08f);
        // The leading factor lowers the level by 30% over 2.2 s.
        return (1 - 0.3 * p.t / 2.2) * presence * (hum + 1.2 * tyres);
    });
}

void render_engine(std::span<int16_t> clip) {
    Smoother low{0.05f};
    fill_clip(clip, [&](const ClipPoint& p) {
        // 380 Hz with its second and third harmonics; the third swells and fades at 3 Hz.
        const double harmonics = 0.1 * sine_at(p.i, 380) + 0.05 * sine_at(p.i, 760) +
                                 0.03 * sine_at(p.i, 1140) * (0.5 + 0.5 * std::sin(kTwoPi * 3 * p.t));
        return 0.3 * low(noise()) + harmonics + 0.04 * sine_at(p.i, 50);
    });
}

void render_hum_and_rumble(std::span<int16_t> clip) {
    Biquad r1 = biquad_design(BiquadKind::LowPass, 1900, 0.6);
    Biquad r2 = biquad_design(BiquadKind::LowPass, 3200, 0.7);
    Biquad r3 = biquad_design(BiquadKind::HighPass, 160, 0.7);
    Biquad band = biquad_design(BiquadKind::BandPass, 1150, 2);
    Osc hum;
    double w = 1;
    render_seamless_loop(clip, [&](int i) {
        const double t = sample_time(i);
        const float n = noise();
        // The same noise sample feeds both the rumble chain and the 1150 Hz band-pass whine.
        const double rumble = r3.run(r2.run(r1.run(n)));
        const double whine = band.run(n);
        // A 240 Hz hum whose pitch wobbles ±1.5 Hz once a second, with 2nd, 3rd and 5th harmonics.
        const double phi = kTwoPi * hum.advance(240 + 1.5 * std::sin(kTwoPi * t));
        const double h =
            std::sin(phi) + 0.55 * std::sin(2 * phi) + 0.3 * std::sin(3 * phi) + 0.12 * std::sin(5 * phi);
        // w follows 0.94 ± 0.06 at 3.5 Hz, moving 1% of the way each sample, so the rumble and
        // whine breathe slowly.
        w += 0.01 * (0.94 + 0.06 * std::sin(kTwoPi * 3.5 * t) - w);
        return static_cast<float>(0.012 * h + w * (0.3 * rumble + 0.05 * whine));
    });
}
