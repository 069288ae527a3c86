/*
 * Tests the sound section on the null platform, whose control calls decide whether a fake device
 * exists, count block writes and play queued blocks one at a time. Each test gets a fresh
 * GameState, and TearDown closes the sound, so the file-wide audio pointer never outlives a test.
 * busy_voices counts mixer voices with nonzero volume, and silent checks a played block for
 * all-zero samples.
 */
#include "game/audio/sound.h"

#include "game/audio/blips.h"
#include "game/game_state.h"
#include "platform/null/null_control.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int busy_voices(const AudioState& audio) {
    int n = 0;
    for (const SoundVoice& v : audio.mixer.voices) n += v.volume != 0;
    return n;
}

bool silent(const std::vector<int16_t>& block) {
    for (int16_t s : block)
        if (s != 0) return false;
    return true;
}

// The game's sound section, opened on the null platform's fake device (or none).
struct SoundTest : ::testing::Test {
    std::unique_ptr<GameState> game = std::make_unique<GameState>();
    AudioState& audio = game->audio;

    void open(bool device) {
        plat::null_control::audio_set_device(device);
        sound_open(*game);
    }
    // Closing before removing the device leaves the next test with no open output and a null audio
    // pointer.
    void TearDown() override {
        sound_close(*game);
        plat::null_control::audio_set_device(false);
    }
};

// Without open the audio pointer is still null, so none of these requests reaches the mixer.
TEST_F(SoundTest, NothingPlaysBeforeTheOutputOpens) {
    play_sound(7, 1.0f);
    set_loop_volume(0, 0.4f);
    play_voice_blip('a', 1.0f, 1.0f);
    EXPECT_EQ(busy_voices(audio), 0);
}

TEST_F(SoundTest, WithoutADeviceTheGameRunsSilentButVoicesAreAssigned) {
    open(false);
    EXPECT_FALSE(audio.output_open);
    // The bank is built even without a device: 44100 samples are two seconds at 22050 Hz.
    EXPECT_EQ(audio.bank.clips[0].count, 44100);
    set_loop_volume(0, 0.4f);
    play_sound(7, 1.0f);
    EXPECT_EQ(busy_voices(audio), 2);
    sound_pump(*game);
    EXPECT_EQ(plat::null_control::audio_writes(), 0);
    EXPECT_EQ(busy_voices(audio), 2);
}

TEST_F(SoundTest, PumpRefillsOnlyTheBlocksTheDeviceFinished) {
    open(true);
    ASSERT_TRUE(audio.output_open);
    EXPECT_EQ(plat::null_control::audio_writes(), 4); // primed before anything plays
    set_loop_volume(0, 0.4f);
    sound_pump(*game);
    EXPECT_EQ(plat::null_control::audio_writes(), 4);

    std::vector<int16_t> block;
    // Each round plays one queued block, which the device then reports finished, so the pump
    // writes exactly one new block.
    for (int played = 1; played <= 2; ++played) {
        ASSERT_TRUE(plat::null_control::audio_play_block(block));
        EXPECT_TRUE(silent(block));
        sound_pump(*game);
        EXPECT_EQ(plat::null_control::audio_writes(), 4 + played);
    }
    // The two primed blocks still queued play first, then the refills with the loop in them.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(plat::null_control::audio_play_block(block));
        EXPECT_TRUE(silent(block));
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(plat::null_control::audio_play_block(block));
        EXPECT_FALSE(silent(block));
    }
    EXPECT_FALSE(plat::null_control::audio_play_block(block)); // a stall: nothing left queued
    sound_pump(*game);
    // After the stall all four slots are finished, so one pump writes four: 6 + 4 = 10.
    EXPECT_EQ(plat::null_control::audio_writes(), 10);
}

TEST_F(SoundTest, SoundSwitchIsReadForEveryBlock) {
    open(true);
    std::vector<int16_t> block;
    // Playing out the four primed blocks finishes every slot, so the next pump refills all four
    // with sound switched off.
    for (int i = 0; i < 4; ++i) plat::null_control::audio_play_block(block);
    game->app.sound_on = false;
    play_sound(7, 1.0f); // a footstep while switched off
    sound_pump(*game);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(plat::null_control::audio_play_block(block));
        EXPECT_TRUE(silent(block));
    }
    EXPECT_EQ(busy_voices(audio), 1);
    game->app.sound_on = true;
    sound_pump(*game);
    ASSERT_TRUE(plat::null_control::audio_play_block(block));
    EXPECT_FALSE(silent(block)); // heard the moment the switch is on
}

TEST_F(SoundTest, ClosingStopsTheOutputAndLaterRequests) {
    open(true);
    sound_close(*game);
    EXPECT_FALSE(plat::null_control::audio_is_open());
    EXPECT_FALSE(audio.output_open);
    play_sound(7, 1.0f);
    EXPECT_EQ(busy_voices(audio), 0);
}

TEST_F(SoundTest, VoiceBlipPlaysTheCharactersBlipAtAVariedPitch) {
    open(false);
    for (int i = 0; i < 50; ++i) {
        stop_all_sounds();
        play_voice_blip(static_cast<unsigned char>("ё"[0]), 0.78f, 0.6f);
        const SoundVoice& v = audio.mixer.voices[0];
        EXPECT_EQ(v.id, 52);
        EXPECT_FLOAT_EQ(v.volume, 0.6f);
        // The bounds take rate in 1/256 units of pitch times variation: 0.78 × 0.93 × 256 ≈ 185.7
        // and 0.78 × 1.07 × 256 ≈ 213.7, with one unit of slack either side.
        EXPECT_GE(v.rate, static_cast<int>(0.78f * 0.93f * 256) - 1);
        EXPECT_LE(v.rate, static_cast<int>(0.78f * 1.07f * 256) + 1);
    }
    stop_all_sounds();
    play_voice_blip(' ', 1.3f, 0.55f);
    EXPECT_EQ(audio.mixer.voices[0].id, 60);
}

} // namespace
