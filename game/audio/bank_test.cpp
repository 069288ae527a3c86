/*
 * Checks the built sound bank against its table and against what each sound should contain: clip
 * lengths, sample range, the exact beep, normalised peaks, and the tones of the chime, busy tone
 * and dial-up call, measured with tone_amplitude. strongest_tone and low_band_fraction are helpers
 * for the last checks.
 */
#include "game/audio/bank.h"

#include "game/audio/audio_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Takes the absolute value in int, so a sample of -32768 gives 32768 rather than overflowing
// int16_t.
int peak_of(std::span<const int16_t> samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(Bank, EveryClipHasItsLengthInSamples) {
    // Length in seconds × 22050, truncated, by id.
    const int expected[kSoundCount] = {
        44100, 57330,  9922,  551,   661,   19845, 321930, 1984,   44100, 1543,  2425,  1764,  1323,
        2205,  151263, 66150, 7717,  44100, 57330, 44100,  15435,  22050, 13230, 44100, 26460, 13230,
        8820,  44100,  24255, 70560, 26460, 6615,  5512,   330,    74970, 7717,  6615,  88200, 9922,
        7717,  44100,  48510, 44100, 19845, 66150, 44100,  145530, 52920, 12127, 17640, 61740, 1874,
        1874,  1874,   1874,  1874,  1874,  1874,  1874,   1874,   1874};
    const SoundBank& bank = shared_bank();
    int total = 0;
    for (int id = 0; id < kSoundCount; ++id) {
        const SoundClip& clip = bank.clips[static_cast<size_t>(id)];
        EXPECT_EQ(clip.count, expected[id]) << "sound " << id;
        EXPECT_EQ(clip.samples.size(), static_cast<size_t>(clip.count)) << "sound " << id;
        EXPECT_TRUE(sound_playable(bank, id));
        total += clip.count;
    }
    // The sum pins the whole bank at 1972143 samples.
    EXPECT_EQ(total, 1972143);
    // Slots past the last id must stay empty and unplayable, as must ids outside the array.
    for (int id = kSoundCount; id < kSoundSlots; ++id) {
        EXPECT_EQ(bank.clips[static_cast<size_t>(id)].count, 0);
        EXPECT_FALSE(sound_playable(bank, id));
    }
    EXPECT_FALSE(sound_playable(bank, -1));
    EXPECT_FALSE(sound_playable(bank, kSoundSlots));
}

TEST(Bank, NoSampleReachesMinus32768) {
    for (int id = 0; id < kSoundCount; ++id) {
        const auto samples = clip_samples(id);
        // Keeping every sample within ±32767 leaves the range symmetric; each clip must also reach
        // a non-zero sample.
        EXPECT_TRUE(std::none_of(samples.begin(), samples.end(), [](int16_t s) { return s == -32768; }))
            << id;
        EXPECT_GT(peak_of(samples), 0) << "sound " << id << " is silent";
    }
}

TEST(Bank, BeepIsAnExactSquareWave) {
    const auto beep = clip_samples(32);
    ASSERT_EQ(beep.size(), 5512u);
    // Id 32 is 250 ms, so 5512 samples, alternating every 11 samples between +3932 and -3932 with
    // nothing in between.
    for (size_t i = 0; i < beep.size(); ++i) ASSERT_EQ(beep[i], (i / 11) % 2 == 0 ? 3932 : -3932) << i;
}

TEST(Bank, NormalisedClipsPeakAtTheirLevelAndFadeOut) {
    const struct {
        int id;
        float level;
    } cases[] = {{34, 0.36f}, {35, 0.22f}, {36, 0.19f}, {47, 0.28f}, {48, 0.38f}, {49, 0.24f}};
    for (const auto& c : cases) {
        const auto samples = clip_samples(c.id);
        const int level = to_pcm(c.level);
        // The peak must equal the level exactly, and the last sample must be within about half a
        // percent of it, level / 200 + 1.
        EXPECT_EQ(peak_of(samples), level) << "sound " << c.id;
        EXPECT_LE(std::abs(samples.back()), level / 200 + 1) << "sound " << c.id;
    }
}

TEST(Bank, ChimePlaysItsThreeNotesInTurn) {
    const double notes[3] = {784, 659.3, 523.3};
    // The notes start every 550 ms: at_ms(550) is 12127 and at_ms(1100) is 24255. Each window
    // skips the first 20 ms and spans 280 ms, and its own note must be above 3000 and over three
    // times either other note.
    const int starts[3] = {0, 12127, 24255};
    const auto chime = clip_samples(1);
    for (int k = 0; k < 3; ++k) {
        const int from = starts[k] + at_ms(20), count = at_ms(280);
        const double own = tone_amplitude(chime, notes[k], from, count);
        EXPECT_GT(own, 3000) << "note " << k;
        for (int other = 0; other < 3; ++other) {
            if (other == k) continue;
            EXPECT_GT(own, 3 * tone_amplitude(chime, notes[other], from, count)) << k << " vs " << other;
        }
    }
}

TEST(Bank, BusyToneIs425HzHalfASecondOnAndOff) {
    const auto busy = clip_samples(50);
    for (int period = 0; period < 4; ++period) {
        // Each 700 ms period must hold the tone from 20 to 330 ms in and be nearly silent from 370
        // to 680 ms; four periods cover the 2800 ms clip.
        const int start = at_ms(700 * period);
        EXPECT_GT(tone_amplitude(busy, 425, start + at_ms(20), at_ms(310)), 3000) << period;
        EXPECT_LT(tone_amplitude(busy, 425, start + at_ms(370), at_ms(310)), 100) << period;
    }
}

// The strongest of a set of tones in a window, and the strongest of the rest.
struct Strongest {
    int index = 0;
    double peak = 0, runner_up = 0;
};
// When a tone beats the peak, the old peak becomes the runner-up; a tie with the peak counts as
// runner-up, so index keeps the first tone that reached it.
Strongest strongest_tone(std::span<const int16_t> samples, std::span<const double> tones, int from,
                         int count) {
    Strongest s;
    for (size_t k = 0; k < tones.size(); ++k) {
        const double a = tone_amplitude(samples, tones[k], from, count);
        if (a > s.peak) {
            s.runner_up = s.peak;
            s.peak = a;
            s.index = static_cast<int>(k);
        } else {
            s.runner_up = std::max(s.runner_up, a);
        }
    }
    return s;
}

TEST(Bank, DialUpDialsTheDigits8610249AfterADialTone) {
    const auto call = clip_samples(6);
    // A 425 Hz dial tone must be present between 300 and 1300 ms.
    EXPECT_GT(tone_amplitude(call, 425, at_ms(300), at_ms(1000)), 3000);
    const double rows[4] = {697, 770, 852, 941}, columns[3] = {1209, 1336, 1477};
    const char keys[4][4] = {"123", "456", "789", "*0#"};
    std::string dialled;
    for (int digit = 0; digit < 7; ++digit) {
        // Digits come every 170 ms from 1450 ms, and each is read over 75 ms starting 10 ms in.
        // Its row and column tones must both top 2000 while every other row and column stays under
        // 400, and the two indices pick the key from the grid.
        const int from = at_ms(1450 + 170 * digit + 10), count = at_ms(75);
        const Strongest row = strongest_tone(call, rows, from, count);
        const Strongest column = strongest_tone(call, columns, from, count);
        EXPECT_GT(std::min(row.peak, column.peak), 2000) << digit;
        EXPECT_LT(std::max(row.runner_up, column.runner_up), 400) << digit;
        dialled += keys[row.index][column.index];
    }
    EXPECT_EQ(dialled, "8610249");
}

// How much of a clip lies below about 70 Hz, relative to the whole: about 0.025 for noise minus
// its own smoothed copy, about 0.12 when the copy is of another draw.
double low_band_fraction(std::span<const int16_t> samples) {
    // Compares the energy of the smoothed signal with that of the whole clip and returns the
    // square root, a ratio of amplitudes.
    Smoother low{0.02f};
    double all = 0, below = 0;
    for (int16_t s : samples) {
        const double l = low(s);
        all += static_cast<double>(s) * s;
        below += l * l;
    }
    return std::sqrt(below / all);
}

TEST(Bank, HighPassedNoiseHasNoRumble) {
    // Subtracting a smoothed copy of a second, unrelated draw would leave that copy's rumble in.
    for (int id : {26, 30, 39}) EXPECT_LT(low_band_fraction(clip_samples(id)), 0.06) << "sound " << id;
}

} // namespace
