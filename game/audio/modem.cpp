// A telephone-line dial and modem handshake: dial tone, dialled digits, ringback, the answer tone,
// the V.21-like exchange, the carrier pair with line probing, tone-pair windows, hiss and data,
// all squeezed through a telephone band.
#include "game/audio/recipes.h"

#include <cmath>

namespace {

// When each stage of the call happens, in seconds from the start of the clip.
struct ModemTimeline {
    // All fields are absolute times in seconds except digit_period and digit_length, which are a
    // spacing and a duration. Stages may overlap and are then summed: in kLongCall the answer tone
    // runs until 6.3 s while the low FSK channel already starts at 5.85 s.
    double dial_tone_start, dial_tone_end;
    double first_digit, digit_period, digit_length;
    double ringback_start, ringback_end;
    double answer_click, answer_start, answer_end;
    double low_fsk_start, high_fsk_start, fsk_end;
    double carrier_start, scrambled_end, probing_start, probe_drop, probing_end, carrier_end;
    double first_window_start, hiss_start, hiss_end, data_start, data_end;
};

// Values follow the field order. With digit_period 0.17 the seventh digit starts at 1.45 + 6 ×
// 0.17 = 2.47 s and ends at 2.565 s, before ringback at 3.0 s; in kShortCall it ends at 0.7 + 6 ×
// 0.12 + 0.07 = 1.49 s, before 1.75 s.
constexpr ModemTimeline kLongCall{0.25, 1.35, 1.45, 0.17, 0.095, 3.0,  4.0, 4.55, 4.7,  6.3,   5.85,  6.2,
                                  6.75, 6.9,  7.08, 7.5,  7.66,  8.25, 8.7, 8.75, 8.85, 11.45, 11.52, 14.5};
constexpr ModemTimeline kShortCall{0.12, 0.62, 0.7, 0.12, 0.07, 1.75, 2.3,  2.4, 2.5,  3.5,  3.2,  3.45,
                                   3.8,  3.9,  4.0, 4.2,  4.32, 4.62, 4.85, 4.9, 4.98, 5.75, 5.82, 6.5};

// The digits 8, 6, 1, 0, 2, 4, 9 as tone pairs.
constexpr double kDtmfLow[7] = {852, 770, 697, 941, 697, 770, 852};
constexpr double kDtmfHigh[7] = {1336, 1477, 1209, 1336, 1336, 1209, 1477};
// Length of kDtmfLow and kDtmfHigh; dialling() sounds nothing once the digit index k reaches this
// count.
constexpr int kDigitCount = 7;

// Bytes each FSK channel sends through uart_bit, indexed by the bit count n since that channel
// started.
constexpr uint8_t kLowChannelBytes[3] = {0xE0, 0xC1, 0x45};
constexpr uint8_t kHighChannelBytes[3] = {0xE0, 0xC1, 0x85};
// Target levels that data() steps through, 15 entries per second, cycling after 8.
constexpr double kDataLevels[8] = {1.0, 0.72, 0.9, 0.58, 1.0, 0.8, 0.64, 0.95};
// Length of the noise table filled once in the constructor; the first tone window's burst replays
// it, so the burst repeats every 331 samples.
constexpr int kNoiseTable = 331;
// Harmonics of 150 Hz summed by probe_tones(), the highest at 25 × 150 = 3750 Hz.
constexpr int kProbeHarmonics = 25;

// Half-open test: a stage ending at `end` is silent on a sample that lands exactly there.
bool within(double t, double start, double end) {
    return t >= start && t < end;
}

// A decaying click at `at` seconds.
double click(double t, double at, double length, double base, double spread) {
    // The level starts at base + spread × noise() and falls linearly to zero over `length`
    // seconds; before `at`, u is negative and the click is zero.
    const double u = t - at;
    return within(u, 0, length) ? (base + spread * noise()) * (1 - u / length) : 0.0;
}

// Produces one sample per call; oscillators, the scrambler's last symbol and the data level carry
// state from call to call, so sample() must be called with i rising by one each time, as
// render_modem does.
class ModemRenderer {
  public:
    // The timeline is held by reference and must outlive the renderer. Index 0 of probe_offsets_
    // stays zero so that j can index it directly.
    explicit ModemRenderer(const ModemTimeline& timeline) : tl_(timeline) {
        for (float& v : table_) v = noise();
        for (int j = 1; j <= kProbeHarmonics; ++j) {
            probe_offsets_[j][0] = std::cos(kTwoPi * j * j / 42.0);
            probe_offsets_[j][1] = std::sin(kTwoPi * j * j / 42.0);
        }
    }

    int16_t sample(int i) {
        const double t = sample_time(i);
        double m = 0;
        // A faint noise floor runs from the line pickup at 0.03 s until data ends.
        if (within(t, 0.03, tl_.data_end)) m += 0.004 * noise();
        m += click(t, 0.03, 0.006, 0.35, 0.3) + click(t, tl_.answer_click, 0.005, 0.2, 0.2);
        m += dialling(i, t) + answer_tone(t) + fsk(t) + carrier(t) + tone_windows(i, t) + hiss(t) + data(t);
        // The sum passes a 300 Hz high-pass, then low-passes at 3400 and 3600 Hz, which gives the
        // telephone band.
        return to_pcm(band_low2_.run(band_low1_.run(band_high_.run(static_cast<float>(m)))));
    }

  private:
    // Dial tone, the dialled digits and the ringback.
    double dialling(int i, double t) const {
        double m = 0;
        const double dial = trapezoid(t, tl_.dial_tone_start, tl_.dial_tone_end, 0.008);
        if (dial > 0) m += 0.11 * dial * sine_at(i, 425);
        if (t >= tl_.first_digit) {
            // k counts digit periods since the first digit and u is the time inside the current
            // one; for kLongCall, t = 1.80 gives k = floor(0.35 / 0.17) = 2 and u = 0.01, so the
            // third pair (697 + 1209 Hz) sounds.
            const int k = static_cast<int>(std::floor((t - tl_.first_digit) / tl_.digit_period));
            const double u = t - tl_.first_digit - k * tl_.digit_period;
            if (k < kDigitCount && u < tl_.digit_length)
                m += 0.085 * trapezoid(u, 0, tl_.digit_length, 0.004) *
                     (sine_at(i, kDtmfLow[k]) + sine_at(i, kDtmfHigh[k]));
        }
        const double ringback = trapezoid(t, tl_.ringback_start, tl_.ringback_end, 0.01);
        if (ringback > 0) m += 0.1 * ringback * sine_at(i, 425);
        return m;
    }

    // 2100 Hz with a phase reversal every 0.45 s and a slow tremolo.
    double answer_tone(double t) {
        if (!within(t, tl_.answer_start, tl_.answer_end)) return 0;
        const double since = t - tl_.answer_start;
        // Every other 0.45 s span adds half a cycle to the phase, inverting the tone; since = 0.5
        // s gives span 1, so the tone is inverted there.
        const double reversal = static_cast<int>(since / 0.45) % 2 == 1 ? 0.5 : 0.0;
        // answer_ only advances while the tone is inside its window.
        const double phase = answer_.advance(2100);
        return 0.085 * trapezoid(t, tl_.answer_start, tl_.answer_end, 0.01) *
               (1 + 0.2 * std::sin(kTwoPi * 15 * since)) * std::sin(kTwoPi * (phase + reversal));
    }

    // Two 300 bit/s channels of frequency-shift keying.
    double fsk(double t) {
        double m = 0;
        // The low channel stops 0.02 s before fsk_end and the high one 0.1 s before it.
        const double low_end = tl_.fsk_end - 0.02;
        if (within(t, tl_.low_fsk_start, low_end)) {
            // n is the bit index at 300 bit/s: 0.1 s after the channel starts, n = 30.
            const int n = static_cast<int>(std::floor((t - tl_.low_fsk_start) * 300));
            // In the low channel's last 0.1 s, from fsk_end - 0.12 to fsk_end - 0.02, the bytes
            // give way to a pattern that is 1 only when n % 10 == 9.
            const int bit = t < tl_.fsk_end - 0.12 ? uart_bit(kLowChannelBytes, n) : n % 10 == 9;
            // Bit 1 sends 980 Hz and bit 0 1180 Hz; the high channel below uses 1650 and 1850 Hz.
            m += 0.07 * trapezoid(t, tl_.low_fsk_start, low_end, 0.002) * low_fsk_.step(bit ? 980 : 1180);
        }
        const double high_end = tl_.fsk_end - 0.1;
        if (within(t, tl_.high_fsk_start, high_end)) {
            const int n = static_cast<int>(std::floor((t - tl_.high_fsk_start) * 300));
            const int bit = uart_bit(kHighChannelBytes, n);
            m +=
                0.055 * trapezoid(t, tl_.high_fsk_start, high_end, 0.002) * high_fsk_.step(bit ? 1650 : 1850);
        }
        return m;
    }

    // 1200 and 2400 Hz carriers: scrambled, then phase reversals, line probing, silence, scrambled.
    double carrier(double t) {
        if (!within(t, tl_.carrier_start, tl_.carrier_end)) return 0;
        const double gain = trapezoid(t, tl_.carrier_start, tl_.carrier_end, 0.006);
        // For kLongCall, 8.25 + 0.55 × 0.45 ≈ 8.50 s, after which scrambling resumes until
        // carrier_end at 8.7 s.
        const double rescramble = tl_.probing_end + 0.55 * (tl_.carrier_end - tl_.probing_end);
        // Length of the reversal span, 7.5 - 7.08 = 0.42 s in kLongCall.
        const double reversals = tl_.probing_start - tl_.scrambled_end;
        double g = 0.05, h = 0.07, m = 0;
        if (t < tl_.scrambled_end || t >= rescramble) {
            scramble(t);
            h = 0.065;
        } else if (t < tl_.probing_start) {
            // These assign 0.5 rather than add it, dropping the scrambler's offsets: the 2400 Hz
            // carrier flips at 30% of the span (7.206 s in kLongCall) and the 1200 Hz one at 55%
            // (7.311 s).
            e_ = t >= tl_.scrambled_end + 0.3 * reversals ? 0.5 : 0.0;
            c_ = t >= tl_.scrambled_end + 0.55 * reversals ? 0.5 : 0.0;
        } else if (t < tl_.probing_end) {
            // During probing the 1200 Hz carrier is muted (h = 0) and the 2400 Hz one drops to
            // 0.03; the probe tones fall from 0.034 to 0.02 at probe_drop.
            m += gain * probe_tones() * (t < tl_.probe_drop ? 0.034 : 0.02);
            g = 0.03;
            h = 0;
        } else {
            // Between probing_end and rescramble both carriers play with their phase offsets
            // cleared.
            c_ = e_ = 0;
        }
        // Both oscillators advance on every sample in the window, even while a gain is zero, so
        // their phases keep moving.
        const double high = std::sin(kTwoPi * (carrier_2400_.advance(2400) + e_));
        const double low = std::sin(kTwoPi * (carrier_1200_.advance(1200) + c_));
        return m + gain * (g * high + h * low);
    }

    // Pseudo-random half-cycle phase jumps, 600 times a second.
    void scramble(double t) {
        // Symbol index at 600 per second, e.g. 4200 at t = 7.0 s; later calls within the same
        // symbol return early, so each symbol draws its jumps once.
        const int64_t s = static_cast<int64_t>(std::floor(600 * t));
        if (s == last_symbol_) return;
        last_symbol_ = s;
        // Bits 16 and 22 of the hashed symbol index decide separately whether c_ and e_ jump half
        // a cycle; the offsets accumulate, and only their fraction matters to sin.
        const uint32_t x = static_cast<uint32_t>(s) * kSlotHash;
        if (x & (1u << 16)) c_ += 0.5;
        if (x & (1u << 22)) e_ += 0.5;
    }

    // Harmonics j of 150 Hz, cos(2π (j φ + j²/42)), leaving out 900, 1200, 1800 and 2400 Hz. The
    // harmonics' rotations are powers of the fundamental's, so one sine and cosine serve them all.
    double probe_tones() {
        // One cosine and sine of the fundamental's angle are computed per sample.
        const double angle = kTwoPi * probe_.advance(150);
        const double step_re = std::cos(angle), step_im = std::sin(angle);
        double re = 1, im = 0, sum = 0;
        for (int j = 1; j <= kProbeHarmonics; ++j) {
            // Multiplying (re, im) by the step on each pass leaves it at (cos jθ, sin jθ) for
            // harmonic j.
            const double next_re = re * step_re - im * step_im;
            im = re * step_im + im * step_re;
            re = next_re;
            // re·cos(offset) - im·sin(offset) equals cos(jθ + offset), the harmonic with its fixed
            // offset from the constructor.
            if (j != 6 && j != 8 && j != 12 && j != 16)
                sum += re * probe_offsets_[j][0] - im * probe_offsets_[j][1];
        }
        return sum;
    }

    // Two windows of 320 + 3520 Hz that flip sign near their end; the first ends in a noise burst.
    double tone_windows(int i, double t) const {
        // The windows bracket the hiss: in kLongCall they span 8.75–8.85 s and 11.45–11.52 s.
        const double windows[2][2] = {{tl_.first_window_start, tl_.hiss_start},
                                      {tl_.hiss_end, tl_.data_start}};
        for (int w = 0; w < 2; ++w) {
            const double start = windows[w][0], end = windows[w][1];
            if (!within(t, start, end)) continue;
            const double level = trapezoid(t, start, end, 0.003);
            // j is the fraction of the window elapsed. In the first kLongCall window the sign
            // flips at 8.82 s (70%) and the noise burst takes over at 8.835 s (85%); the second
            // window never turns to noise.
            const double j = (t - start) / (end - start);
            if (j >= 0.85 && w == 0) return 0.2 * level * table_[i % kNoiseTable];
            const double sign = j < 0.7 ? 1.0 : -1.0;
            return 0.06 * level * sign * (sine_at(i, 320) + sine_at(i, 3520));
        }
        return 0;
    }

    double hiss(double t) const {
        const double level = trapezoid(t, tl_.hiss_start, tl_.hiss_end, 0.004);
        // A 3.1 Hz wobble moves the hiss level by ±7%.
        return level > 0 ? 0.3 * level * noise() * (0.93 + 0.07 * std::sin(kTwoPi * 3.1 * t)) : 0.0;
    }

    // Coloured noise whose level wanders, easing to a steady level in the last 0.35 s.
    double data(double t) {
        if (!within(t, tl_.data_start, tl_.data_end)) return 0;
        double value;
        // Before the last 0.35 s, subtracting 0.55 of the previous noise sample tilts the noise
        // toward high frequencies.
        if (t < tl_.data_end - 0.35) {
            const float n = noise();
            value = n - 0.55 * previous_data_noise_;
            previous_data_noise_ = n;
            // level_ moves 0.4% of the way toward the current target each sample; 0.2 s after
            // data_start the index is floor(3) % 8 = 3, a target of 0.58.
            level_ +=
                0.004 * (kDataLevels[static_cast<int>(std::floor((t - tl_.data_start) * 15)) % 8] - level_);
        } else {
            value = noise();
            // In the tail, plain white noise is used and the level eases toward 0.62.
            level_ += 0.004 * (0.62 - level_);
        }
        // The extra 0.08 of unscaled noise keeps a floor under the wandering level.
        return trapezoid(t, tl_.data_start, tl_.data_end, 0.006) * (0.08 * noise() + 0.36 * level_ * value);
    }

    const ModemTimeline& tl_;
    float table_[kNoiseTable];
    Biquad band_high_ = biquad_design(BiquadKind::HighPass, 300, 0.707);
    Biquad band_low1_ = biquad_design(BiquadKind::LowPass, 3400, 0.707);
    Biquad band_low2_ = biquad_design(BiquadKind::LowPass, 3600, 0.6);
    Osc answer_, low_fsk_, high_fsk_, carrier_1200_, carrier_2400_, probe_;
    double probe_offsets_[kProbeHarmonics + 1][2] = {}; // cos and sin of each harmonic's phase offset
    // Phase offsets in cycles of the 1200 Hz (c_) and 2400 Hz (e_) carriers, set by scramble() and
    // the reversal stage.
    double c_ = 0, e_ = 0;
    // Starts at -1 so that the first symbol, whose index is 0 or more, always draws its jumps.
    int64_t last_symbol_ = -1;
    // Level of the data noise, starting at 1 and eased toward kDataLevels targets.
    double level_ = 1;
    float previous_data_noise_ = 0;
};

void render_modem(std::span<int16_t> clip, const ModemTimeline& timeline) {
    ModemRenderer renderer(timeline);
    // Samples are produced strictly in order, which the renderer's stateful oscillators and
    // filters need.
    for (size_t i = 0; i < clip.size(); ++i) clip[i] = renderer.sample(static_cast<int>(i));
}

} // namespace

void render_dial_up(std::span<int16_t> clip) {
    render_modem(clip, kLongCall);
}
void render_dial_up_short(std::span<int16_t> clip) {
    render_modem(clip, kShortCall);
}
