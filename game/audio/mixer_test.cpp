/*
 * Tests the mixer against a small hand-made bank whose clips hold constant or ramp samples, so
 * mixed output can be checked sample by sample. Each test gets a fresh fixture, so all voices
 * start free. mix() mixes one block into out, and busy_voices and audible_samples count the voices
 * with a volume and the non-zero output samples.
 */
#include "game/audio/mixer.h"

#include "game/audio/audio_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int kFlat = 0;   // 3000 samples of 1000
constexpr int kRamp = 1;   // sample i is i, 1500 samples
constexpr int kLow = 2;    // 600 samples of -20000
constexpr int kEmpty = 5;  // no clip
constexpr int kLast = 60;  // 10 samples of 7
constexpr int kSpare = 61; // filled, but outside the ids

void put_clip(SoundBank& bank, int id, std::vector<int16_t> samples) {
    SoundClip& clip = bank.clips[static_cast<size_t>(id)];
    clip.count = static_cast<int>(samples.size());
    clip.samples = std::move(samples);
}

const SoundBank& test_bank() {
    // Built once for the whole test program; the tests only read it.
    static const SoundBank bank = [] {
        SoundBank b;
        put_clip(b, kFlat, std::vector<int16_t>(3000, 1000));
        std::vector<int16_t> ramp(1500);
        for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i);
        put_clip(b, kRamp, ramp);
        put_clip(b, kLow, std::vector<int16_t>(600, -20000));
        put_clip(b, kLast, std::vector<int16_t>(10, 7));
        put_clip(b, kSpare, std::vector<int16_t>(10, 7));
        return b;
    }();
    return bank;
}

struct MixerTest : ::testing::Test {
    Mixer mixer;
    std::array<int16_t, kBlockSamples> out{};
    const SoundBank& bank = test_bank();

    void mix(bool sound_on = true) { mix_block(mixer, bank, sound_on, out); }
    int busy_voices() const {
        int n = 0;
        for (const SoundVoice& v : mixer.voices) n += v.volume != 0;
        return n;
    }
    int audible_samples() const {
        int n = 0;
        for (int16_t s : out) n += s != 0;
        return n;
    }
};

TEST_F(MixerTest, OneShotReadsEverySampleOnceThenFreesItself) {
    // 1500 ramp samples at rate 256: the first block gives 0-1023, the second gives 1024-1499 in
    // its first 476 samples and then silence, and the voice frees itself.
    mixer_play(mixer, bank, kRamp, 1.0f, 1.0f);
    mix();
    for (int n = 0; n < kBlockSamples; ++n) ASSERT_EQ(out[static_cast<size_t>(n)], n);
    mix();
    for (int n = 0; n < 476; ++n) ASSERT_EQ(out[static_cast<size_t>(n)], 1024 + n);
    for (int n = 476; n < kBlockSamples; ++n) ASSERT_EQ(out[static_cast<size_t>(n)], 0);
    EXPECT_EQ(busy_voices(), 0);
}

TEST_F(MixerTest, PitchBecomesAnEightBitFixedPointRate) {
    // Rate is pitch × 256 after clamping to 0.25-64: 1.5 gives 384, anything at or below 0.25 and
    // NaN give 64, and huge or infinite pitches give 64 × 256.
    const struct {
        float pitch;
        int rate;
    } cases[] = {{1, 256},          {2, 512},
                 {1.5f, 384},       {0.25f, 64},
                 {0.1f, 64},        {-3, 64},
                 {0, 64},           {std::numeric_limits<float>::quiet_NaN(), 64},
                 {1e30f, 64 * 256}, {std::numeric_limits<float>::infinity(), 64 * 256}};
    for (const auto& c : cases) {
        mixer_stop_all(mixer);
        mixer_play(mixer, bank, kFlat, 1.0f, c.pitch);
        EXPECT_EQ(mixer.voices[0].rate, c.rate) << c.pitch;
    }
}

TEST_F(MixerTest, SlowVoicesReadTheNearestLowerSample) {
    mixer_play(mixer, bank, kRamp, 1.0f, 0.1f);
    mix();
    // Rate 64 steps a quarter sample per output, and position >> 8 rounds down, so output n reads
    // sample n / 4.
    for (int n = 0; n < kBlockSamples; ++n) ASSERT_EQ(out[static_cast<size_t>(n)], n / 4) << n;
}

TEST_F(MixerTest, PitchTwoEndsInHalfTheTime) {
    const struct {
        float pitch;
        int heard;
    } cases[] = {{1, 3000}, {2, 1500}, {4, 750}};
    for (const auto& c : cases) {
        // 3000 samples at rate 512 last 1500 outputs. Four blocks, 4096 outputs, are enough for
        // every case, and each voice ends before the next case starts in the same slot.
        mixer_play(mixer, bank, kFlat, 1.0f, c.pitch);
        int heard = 0;
        for (int block = 0; block < 4; ++block) {
            mix();
            heard += audible_samples();
        }
        EXPECT_EQ(heard, c.heard) << c.pitch;
        EXPECT_EQ(busy_voices(), 0);
    }
}

TEST_F(MixerTest, FullVoicesClipAtPlusMinus32767) {
    const SoundBank& real = shared_bank();
    // Ten beeps sum to ±39320, clamped to ±32767; two clips of -20000 give -40000, clamped to
    // -32767 and not -32768.
    for (int i = 0; i < 10; ++i) mixer_play(mixer, real, 32, 1.0f, 1.0f);
    mix_block(mixer, real, true, out);
    for (int n = 0; n < kBlockSamples; ++n)
        ASSERT_EQ(out[static_cast<size_t>(n)], (n / 11) % 2 == 0 ? 32767 : -32767) << n;

    mixer_stop_all(mixer);
    mixer_play(mixer, bank, kLow, 1.0f, 1.0f);
    mixer_play(mixer, bank, kLow, 1.0f, 1.0f);
    mix();
    EXPECT_EQ(out[0], -32767);
}

TEST_F(MixerTest, TwentyFifthVoiceIsDropped) {
    for (int i = 0; i < kVoiceCount; ++i) mixer_play(mixer, bank, kFlat, 0.25f, 1.0f);
    const auto before = mixer.voices;
    // All 24 voices are busy, so both the one-shot and the new loop are dropped; each voice gives
    // 0.25 × 1000.
    mixer_play(mixer, bank, kRamp, 1.0f, 1.0f);
    mixer_set_loop_volume(mixer, bank, kRamp, 1.0f);
    for (int i = 0; i < kVoiceCount; ++i)
        EXPECT_EQ(mixer.voices[static_cast<size_t>(i)].id, before[static_cast<size_t>(i)].id);
    mix();
    EXPECT_EQ(out[5], 6000); // 24 × 250, nothing of the ramp
}

TEST_F(MixerTest, RefusesIdsWithoutAClip) {
    // -1, 64 and 100000 are outside the bank, 5 and 63 are empty, and 61 is filled but past the
    // last id; 60 is the highest id that plays.
    for (int id : {-1, kEmpty, kSpare, 63, 64, 100000}) {
        mixer_play(mixer, bank, id, 1.0f, 1.0f);
        mixer_set_loop_volume(mixer, bank, id, 1.0f);
        EXPECT_EQ(busy_voices(), 0) << id;
    }
    mixer_play(mixer, bank, kLast, 1.0f, 1.0f);
    EXPECT_EQ(busy_voices(), 1);
}

TEST_F(MixerTest, VolumesThatCannotPoisonABlock) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (float volume : {0.0f, -0.5f, nan, -inf}) {
        // 0, negative, NaN and minus infinity all count as 0, so nothing starts.
        mixer_play(mixer, bank, kFlat, volume, 1.0f);
        mixer_set_loop_volume(mixer, bank, kFlat, volume);
        EXPECT_EQ(busy_voices(), 0) << volume;
    }
    mixer_set_loop_volume(mixer, bank, kFlat, 0.5f);
    mixer_set_loop_volume(mixer, bank, kFlat, nan); // ends the loop like 0
    EXPECT_EQ(busy_voices(), 0);
    EXPECT_EQ(mixer.voices[0].loop, 0);

    // Infinite volumes become 16: twelve voices of -20000 and twelve of 1000 sum to -3648000,
    // still finite, which clamps to -32767.
    for (int i = 0; i < kVoiceCount; ++i) mixer_play(mixer, bank, i % 2 ? kFlat : kLow, inf, 1.0f);
    mix();
    for (float m : mixer.mix) ASSERT_TRUE(std::isfinite(m));
    EXPECT_EQ(out[0], -32767);
}

TEST_F(MixerTest, LoopVolumeRules) {
    // No loop of the id and volume 0: nothing.
    mixer_set_loop_volume(mixer, bank, kFlat, 0.0f);
    EXPECT_EQ(busy_voices(), 0);

    // A one-shot of the id is left alone by volume 0, and a loop starts beside it.
    mixer_play(mixer, bank, kFlat, 0.3f, 1.0f);
    // Volume 0 only looks at looping voices, so the one-shot keeps its 0.3 and the loop starts in
    // the next free voice.
    mixer_set_loop_volume(mixer, bank, kFlat, 0.0f);
    EXPECT_EQ(busy_voices(), 1);
    EXPECT_FLOAT_EQ(mixer.voices[0].volume, 0.3f);
    mixer_set_loop_volume(mixer, bank, kFlat, 0.5f);
    ASSERT_EQ(busy_voices(), 2);
    const SoundVoice& loop = mixer.voices[1];
    EXPECT_EQ(loop.loop, 1);
    EXPECT_EQ(loop.rate, 256);
    EXPECT_FLOAT_EQ(mixer.voices[0].volume, 0.3f);

    // A new volume keeps position and muffle and is heard in the next block.
    mixer_stop(mixer, kFlat);
    mixer_set_loop_volume(mixer, bank, kFlat, 0.5f);
    // Amount 2 gives factor 0.25. After a block the filter has settled near 1000, so volume 0.5
    // gives about 500, and 0.2 gives about 200 from the first sample of the next block.
    mixer_set_muffle(mixer, kFlat, 2.0f);
    mix();
    EXPECT_NEAR(out[kBlockSamples - 1], 500, 1);
    mixer_set_loop_volume(mixer, bank, kFlat, 0.2f);
    EXPECT_EQ(busy_voices(), 1);
    EXPECT_EQ(mixer.voices[0].position, 1024u * 256u);
    EXPECT_FLOAT_EQ(mixer.voices[0].muffle, 0.25f);
    mix();
    EXPECT_NEAR(out[0], 200, 1);

    // Volume 0 ends it and clears its loop flag.
    mixer_set_loop_volume(mixer, bank, kFlat, 0.0f);
    EXPECT_EQ(busy_voices(), 0);
    EXPECT_EQ(mixer.voices[0].loop, 0);
}

TEST_F(MixerTest, LoopRunsOnPastTheEndOfItsClip) {
    mixer_set_loop_volume(mixer, bank, kRamp, 1.0f);
    mix();
    mix();
    // The second block resumes at sample 1024; output 475 reads the last sample, 1499, and output
    // 476 wraps to sample 0.
    EXPECT_EQ(out[475], 1499);
    EXPECT_EQ(out[476], 0);
    EXPECT_EQ(out[477], 1);
    EXPECT_EQ(busy_voices(), 1);
}

TEST_F(MixerTest, LoopStartsOnceAVoiceIsFree) {
    for (int i = 0; i < kVoiceCount; ++i) mixer_play(mixer, bank, kLast, 1.0f, 1.0f);
    // With every voice busy the loop is dropped, not queued; the 10-sample clips end within the
    // block, and the next request finds voice 0 free.
    mixer_set_loop_volume(mixer, bank, kFlat, 1.0f);
    EXPECT_EQ(mixer.voices[0].id, kLast);
    mix(); // the short clips end
    mixer_set_loop_volume(mixer, bank, kFlat, 1.0f);
    EXPECT_EQ(busy_voices(), 1);
    EXPECT_EQ(mixer.voices[0].id, kFlat);
}

TEST_F(MixerTest, MuffleAmountSetsTheLowPass) {
    // Factor is 1 / (1.5 amount + 1): amount 2 gives 0.25 and amount 1 gives 0.4; zero, negative
    // and NaN amounts leave the voice unfiltered.
    const struct {
        float amount, factor;
    } cases[] = {{0, 1}, {-1, 1}, {std::numeric_limits<float>::quiet_NaN(), 1}, {2, 0.25f}, {1, 0.4f}};
    for (const auto& c : cases) {
        mixer_stop_all(mixer);
        mixer_play(mixer, bank, kFlat, 1.0f, 1.0f);
        mixer_set_muffle(mixer, kFlat, c.amount);
        EXPECT_FLOAT_EQ(mixer.voices[0].muffle, c.factor) << c.amount;
    }
}

TEST_F(MixerTest, MuffledVoiceIsSmoothedAcrossBlocks) {
    mixer_play(mixer, bank, kFlat, 1.0f, 1.0f);
    mixer_set_muffle(mixer, kFlat, 2.0f);
    mixer_play(mixer, bank, kRamp, 1.0f, 1.0f); // started later: unfiltered
    EXPECT_FLOAT_EQ(mixer.voices[1].muffle, 1.0f);
    mixer_stop(mixer, kRamp);
    mix();
    // The first output is 0.25 × 1000 = 250; the next is 0.75 × 250 + 250 = 437.5, heard as 437.
    EXPECT_EQ(out[0], 250);
    EXPECT_EQ(out[1], 437);
    EXPECT_NEAR(out[kBlockSamples - 1], 1000, 1);
    EXPECT_NEAR(mixer.voices[0].filter, 1000.0f, 0.01f);
    // The filter's memory carries over: the next block starts where this one ended.
    mix();
    EXPECT_NEAR(out[0], 1000, 1);
    mix();
    // The third block holds the last 3000 - 2048 = 952 samples, so output 951 is the last heard
    // and output 952 is silent.
    EXPECT_NEAR(out[3000 - 2048 - 1], 1000, 1);
    EXPECT_EQ(out[3000 - 2048], 0);
}

TEST_F(MixerTest, SwitchedOffBlocksAreSilentAndFreezeTheVoices) {
    mixer_play(mixer, bank, kRamp, 1.0f, 1.0f);
    mix();
    const uint32_t position = mixer.voices[0].position;
    // mixer_play still takes a voice while the sound is switched off; only the mixing is skipped.
    mixer_play(mixer, bank, kFlat, 1.0f, 1.0f); // a footstep while switched off
    for (int i = 0; i < 3; ++i) {
        mix(false);
        EXPECT_EQ(audible_samples(), 0);
    }
    EXPECT_EQ(mixer.voices[0].position, position);
    EXPECT_EQ(busy_voices(), 2);
    mix();
    // The ramp resumes at sample 1024 and the flat clip starts from its first sample, 1000.
    EXPECT_EQ(out[0], 1024 + 1000); // both resume where they were
}

TEST_F(MixerTest, StoppingSilencesOneShotsAndLoops) {
    mixer_play(mixer, bank, kFlat, 1.0f, 1.0f);
    mixer_set_loop_volume(mixer, bank, kFlat, 1.0f);
    mixer_set_loop_volume(mixer, bank, kRamp, 1.0f);
    // Stopping an id silences its one-shot in voice 0 and its loop in voice 1, and clears that
    // loop flag; the ramp loop in voice 2 plays on.
    mixer_stop(mixer, kFlat);
    EXPECT_EQ(busy_voices(), 1);
    EXPECT_EQ(mixer.voices[1].loop, 0);
    EXPECT_EQ(mixer.voices[2].id, kRamp);
    mixer_play(mixer, bank, kFlat, 1.0f, 1.0f);
    mixer_stop_all(mixer);
    EXPECT_EQ(busy_voices(), 0);
    for (const SoundVoice& v : mixer.voices) EXPECT_EQ(v.loop, 0);
    mix();
    EXPECT_EQ(audible_samples(), 0);
}

} // namespace
