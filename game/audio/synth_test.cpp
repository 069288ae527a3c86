/*
 * Checks each toolkit rule against worked cases: exact millisecond sample counts, PCM truncation
 * and clamping, envelope shapes, the exp2 approximation's error, filter gains measured on sines,
 * oscillator phase bounds, the single echo, the loop crossfade, normalisation with its tail fade,
 * the serial bit cycle and the pad's envelope. sine_gain runs a filter for one second and keeps
 * the peak of the second half.
 */
#include "game/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(Synth, DurationsBecomeSampleCountsExactly) {
    // Products such as 0.7 × 22050 land just below the integer in floating point.
    const struct {
        int ms, samples;
    } cases[] = {{700, 15435}, {2800, 61740}, {85, 1874}, {250, 5512},    {125, 2756},
                 {210, 4630},  {550, 12127},  {15, 330},  {14600, 321930}};
    for (const auto& c : cases) EXPECT_EQ(samples_for_ms(c.ms), c.samples) << c.ms;
}

TEST(Synth, ToPcmTruncatesAndNeverReachesMinus32768) {
    const struct {
        float x;
        int pcm;
    } cases[] = {{0, 0},     {0.5f, 16383}, {-0.5f, -16383}, {1, 32767},   {-1, -32767},
                 {2, 32767}, {-2, -32767},  {1e-5f, 0},      {-1e-4f, -3}, {-1.0000001f, -32767}};
    for (const auto& c : cases) EXPECT_EQ(to_pcm(c.x), c.pcm) << c.x;
}

TEST(Synth, TrapezoidRampsAtBothEnds) {
    const struct {
        double t, value;
    } cases[] = {{0.9, 0}, {1.0, 0}, {1.05, 0.5}, {1.1, 1}, {1.5, 1}, {1.95, 0.5}, {2.0, 0}, {2.5, 0}};
    for (const auto& c : cases) EXPECT_NEAR(trapezoid(c.t, 1.0, 2.0, 0.1), c.value, 1e-9) << c.t;
}

TEST(Synth, Exp2ApproximationStaysCloseToExp2) {
    // Steps of 0.013 sample many fractional parts over 25 octaves. The bound covers the cubic's
    // worst shortfall, about 0.56%, as the fraction nears 1.
    for (double x = -20; x <= 5; x += 0.013)
        EXPECT_NEAR(exp2_approx(x) / std::exp2(x), 1.0, 6e-3) << x; // a cubic: 0.6 % short near 1
    // At an integer the fraction is 0, so the cubic gives exactly 1 and the exponent bits give
    // exactly 2^-3.
    EXPECT_DOUBLE_EQ(exp2_approx(-3), 0.125);
}

TEST(Synth, BellToneStartsAtItsStrikeAndDies) {
    EXPECT_EQ(bell_tone(-0.001, 440, 5), 0);
    // At tau 0 the 12 ms attack factor is 0.
    EXPECT_EQ(bell_tone(0, 440, 5), 0);
    double early = 0, late = 0;
    // 441 samples span 20 ms, or 8.8 cycles at 440 Hz, so each window reaches the true peak.
    for (int i = 0; i < 441; ++i) {
        early = std::max(early, std::fabs(bell_tone(0.02 + i / 22050.0, 440, 5)));
        late = std::max(late, std::fabs(bell_tone(1.0 + i / 22050.0, 440, 5)));
    }
    EXPECT_GT(early, 0.8);
    // The octave term has decayed by a further 2^-6, so the peak is close to the partial's own
    // 2^-5.
    EXPECT_NEAR(late, std::exp2(-5.0), 0.002); // one second of decay 5: 2^-5
}

// The steady-state gain of a filter for a sine at f.
double sine_gain(Biquad filter, double f) {
    double peak = 0;
    for (int i = 0; i < 22050; ++i) {
        const float y = filter.run(static_cast<float>(sine_at(i, f)));
        // Skipping the first half second keeps the filter's settling transient out of the peak.
        if (i > 11025) peak = std::max(peak, std::fabs(static_cast<double>(y)));
    }
    return peak;
}

TEST(Synth, CookbookFiltersPassAndStopTheirBands) {
    const struct {
        BiquadKind kind;
        double cutoff, q, f, low, high;
    } cases[] = {
        {BiquadKind::LowPass, 1000, 0.707, 100, 0.99, 1.01},
        {BiquadKind::LowPass, 1000, 0.707, 1000, 0.69, 0.72},
        {BiquadKind::LowPass, 1000, 0.707, 8000, 0, 0.02},
        {BiquadKind::HighPass, 300, 0.707, 30, 0, 0.02},
        {BiquadKind::HighPass, 300, 0.707, 5000, 0.99, 1.01},
        {BiquadKind::BandPass, 2400, 0.6, 2400, 0.99, 1.01},
        {BiquadKind::BandPass, 1150, 2, 200, 0, 0.15},
        {BiquadKind::BandPass, 1150, 2, 5000, 0, 0.15},
    };
    // A low-pass at q 0.707 should pass about 0.707 at its cutoff, and a band-pass has unit gain
    // at its centre.
    for (const auto& c : cases) {
        const double gain = sine_gain(biquad_design(c.kind, c.cutoff, c.q), c.f);
        EXPECT_GE(gain, c.low) << static_cast<int>(c.kind) << " " << c.cutoff << " at " << c.f;
        EXPECT_LE(gain, c.high) << static_cast<int>(c.kind) << " " << c.cutoff << " at " << c.f;
    }
}

TEST(Synth, NoiseHighPassTakesOneValueForBothTerms) {
    NoiseHighPass high{{0.3f}};
    // With k = 0.3 the first call smooths 1 to 0.3, so the output is 1 - 0.3 = 0.7.
    EXPECT_FLOAT_EQ(high(1.0f), 0.7f);
    float last = 0;
    for (int i = 0; i < 100; ++i) last = high(1.0f);
    // After 101 steps the smoother holds 1 - 0.7^101, which equals 1 within float rounding.
    EXPECT_NEAR(last, 0.0f, 1e-6); // a steady input is removed entirely
}

TEST(Synth, OscillatorKeepsItsPhaseWithinOneCycle) {
    Osc osc;
    float first = osc.step(2205);
    // 2205 Hz advances the phase by 0.1 per sample, and step returns the sine of the advanced
    // phase, so the first value is sin(0.2π).
    EXPECT_NEAR(first, std::sin(kTwoPi * 0.1), 1e-6);
    for (int i = 1; i < 22050; ++i) {
        osc.step(2205);
        ASSERT_GE(osc.phase, 0);
        ASSERT_LT(osc.phase, 1);
    }
    // 22050 steps of 0.1 make 2205 whole cycles. Adding 0.5 before fmod maps a phase just under 1
    // or just over 0 to about 0.5.
    EXPECT_NEAR(std::fmod(osc.phase + 0.5, 1.0), 0.5, 1e-6); // whole cycles after one second
}

TEST(Synth, EchoIsSingleNotAFeedbackComb) {
    std::vector<float> buffer(100, 0.0f);
    buffer[3] = 1.0f;
    add_echo(buffer, 20, 0.28f);
    EXPECT_FLOAT_EQ(buffer[3], 1.0f);
    EXPECT_FLOAT_EQ(buffer[23], 0.28f);
    // A feedback comb would leave 0.28² here.
    EXPECT_FLOAT_EQ(buffer[43], 0.0f);
    EXPECT_FLOAT_EQ(buffer[63], 0.0f);
}

TEST(Synth, LoopCrossfadeRunsTheEndIntoTheStart) {
    const int count = 6000;
    std::vector<float> buffer(count + kCrossfadeSamples);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = (i < count ? 0.5f : -0.5f) * (1 + static_cast<int>(i % 3)) / 4;
    std::vector<int16_t> out(count);
    loop_crossfade(buffer, out);
    // 125 ms × 22050 / 1000 is 2756.25, truncated to 2756.
    EXPECT_EQ(kCrossfadeSamples, 2756);
    EXPECT_EQ(out[0], to_pcm(buffer[count])); // continues the clip's own end
    const int mid = kCrossfadeSamples / 2;
    const double theta = mid * (kTwoPi / 4) / kCrossfadeSamples;
    EXPECT_EQ(out[mid], to_pcm(static_cast<float>(std::cos(theta) * buffer[count + mid] +
                                                  std::sin(theta) * buffer[mid])));
    // Past the fade the clip passes through unchanged.
    for (int i = kCrossfadeSamples; i < count; ++i)
        ASSERT_EQ(out[static_cast<size_t>(i)], to_pcm(buffer[static_cast<size_t>(i)])) << i;
}

TEST(Synth, NormaliseScalesThePeakAndFadesTheLast200Samples) {
    std::vector<float> buffer(1000, 0.25f);
    // The peak of 0.5 maps to 0.4, so the value 0.25 scales to 0.2.
    buffer[10] = -0.5f;
    std::vector<int16_t> out(buffer.size());
    normalise_to(buffer, 0.4f, out);
    EXPECT_EQ(out[10], to_pcm(-0.4f));
    EXPECT_EQ(out[500], to_pcm(0.2f));
    EXPECT_EQ(out[800], to_pcm(0.2f)); // 200 left: still whole
    // 100 samples left gives a fade of 100 / 200 = 0.5.
    EXPECT_EQ(out[900], to_pcm(0.2f * 0.5f));
    EXPECT_EQ(out[999], to_pcm(0.2f / 200));

    std::vector<float> whisper(300, 0.00001f); // below the peak floor of 0.0001
    std::vector<int16_t> quiet(whisper.size());
    normalise_to(whisper, 0.5f, quiet);
    // The peak is floored at 0.0001, so 0.00001 × 0.5 / 0.0001 = 0.05.
    EXPECT_EQ(quiet[0], to_pcm(0.05f));
}

TEST(Synth, UartCycleIsMarksThenThreeFramedCharacters) {
    const uint8_t bytes[3] = {0xE0, 0xC1, 0x45};
    // Two passes show the pattern repeats every 40 bits.
    for (int cycle = 0; cycle < 2; ++cycle) {
        const int base = cycle * 40;
        for (int n = 0; n < 10; ++n) EXPECT_EQ(uart_bit(bytes, base + n), 1) << n;
        for (int ch = 0; ch < 3; ++ch) {
            const int start = base + 10 + ch * 10;
            EXPECT_EQ(uart_bit(bytes, start), 0);
            int value = 0;
            // The eight data bits are reassembled least significant first.
            for (int b = 0; b < 8; ++b) value |= uart_bit(bytes, start + 1 + b) << b;
            EXPECT_EQ(value, bytes[ch]);
            EXPECT_EQ(uart_bit(bytes, start + 9), 1);
        }
    }
}

TEST(Synth, ChorusPadSwellsAndEndsInSilence) {
    std::vector<float> buffer(22050, 0.0f);
    // Attack 0.2 s, then a release from 0.6 s to silence at 0.9 s, all in one second of buffer.
    chorus_pad(buffer, PadShape{{146.83, 220, 329.63, 369.99}, 0.2, 0.6, 0.9});
    auto loudest = [&](double from, double to) {
        float peak = 0;
        for (int i = static_cast<int>(from * 22050); i < static_cast<int>(to * 22050); ++i)
            peak = std::max(peak, std::fabs(buffer[static_cast<size_t>(i)]));
        return peak;
    };
    // Sample 0 sits at t = 0, where the attack gain is 0.
    EXPECT_EQ(buffer[0], 0.0f);
    // At 20 ms the attack fraction is 0.1, so the smoothstep gives 3(0.1)² - 2(0.1)³ = 0.028.
    EXPECT_LT(loudest(0, 0.02), 0.1f * loudest(0.3, 0.6));
    EXPECT_GT(loudest(0.3, 0.6), 0.1f);
    // From 0.9 s on the release factor is 0, so the buffer holds exact zeros.
    EXPECT_EQ(loudest(0.9, 1.0), 0.0f);
}

} // namespace
