#include "game/audio/mixer.h"

#include "game/audio/synth.h"

#include <algorithm>

namespace {
constexpr float kMaxVolume = 16.0f;
constexpr float kMinPitch = 0.25f, kMaxPitch = 64.0f;
constexpr int kUnitRate = 256;

float playable_volume(float volume) {
    if (!(volume > 0)) return 0; // negative and NaN
    return std::min(volume, kMaxVolume);
}

int rate_of(float pitch) {
    if (!(pitch >= kMinPitch)) pitch = kMinPitch; // NaN too
    return static_cast<int>(std::min(pitch, kMaxPitch) * kUnitRate);
}

SoundVoice* free_voice(Mixer& mixer) {
    for (SoundVoice& v : mixer.voices)
        if (v.volume == 0) return &v;
    return nullptr;
}

bool playing(const SoundVoice& v, int id) {
    return v.volume != 0 && v.id == id;
}

void silence(SoundVoice& v) {
    v.volume = 0;
    v.loop = 0;
}

// Keeps a muffled voice's filter memory out of the denormal range (slow on most processors)
// when its clip falls silent: the memory settles here instead of at 0, far below one sample step.
constexpr float kFilterFloor = 1e-15f;

// Adds `count` samples of the voice from mix[0], reading without checking the clip's end.
void add_clear_run(SoundVoice& v, const int16_t* data, float* mix, int count) {
    uint32_t position = v.position;
    for (int n = 0; n < count; ++n, position += static_cast<uint32_t>(v.rate))
        mix[n] += v.volume * data[position >> 8];
    v.position = position;
}

// The same through the one-pole low-pass s += k (x - s), written as s = (1 - k) s + k x and
// stepped two samples at a time so that the memory's chain of dependent operations is half as long.
void add_muffled_run(SoundVoice& v, const int16_t* data, float* mix, int count) {
    uint32_t position = v.position;
    const uint32_t rate = static_cast<uint32_t>(v.rate);
    const float k = v.muffle, keep = 1.0f - k, keep2 = keep * keep;
    float s = v.filter;
    const auto input = [&] {
        const float x = k * (data[position >> 8] + kFilterFloor);
        position += rate;
        return x;
    };
    int n = 0;
    for (; n + 1 < count; n += 2) {
        const float a = input(), b = input();
        mix[n] += v.volume * (keep * s + a);
        s = keep2 * s + (keep * a + b);
        mix[n + 1] += v.volume * s;
    }
    if (n < count) {
        s = keep * s + input();
        mix[n] += v.volume * s;
    }
    v.position = position;
    v.filter = s;
}

void mix_voice(SoundVoice& v, const SoundClip& clip, std::span<float, kBlockSamples> mix) {
    const uint32_t end = static_cast<uint32_t>(clip.count) << 8;
    const uint32_t rate = static_cast<uint32_t>(v.rate);
    int n = 0;
    while (n < kBlockSamples) {
        if (v.position >= end) {
            if (!v.loop) {
                v.volume = 0;
                return;
            }
            v.position %= end; // loops run at rate 256, so this is position - end
        }
        // Reads left before the position passes the end.
        const uint32_t reads = (end - v.position + rate - 1) / rate;
        const int run = static_cast<int>(std::min<uint32_t>(reads, static_cast<uint32_t>(kBlockSamples - n)));
        if (v.muffle < 1)
            add_muffled_run(v, clip.samples.data(), mix.data() + n, run);
        else
            add_clear_run(v, clip.samples.data(), mix.data() + n, run);
        n += run;
    }
}
} // namespace

void mixer_play(Mixer& mixer, const SoundBank& bank, int id, float volume, float pitch) {
    if (!sound_playable(bank, id)) return;
    volume = playable_volume(volume);
    SoundVoice* v = free_voice(mixer);
    if (!v || volume == 0) return;
    *v = SoundVoice{id, 0, 0, rate_of(pitch), volume, 1.0f, 0.0f};
}

void mixer_set_loop_volume(Mixer& mixer, const SoundBank& bank, int id, float volume) {
    if (!sound_playable(bank, id)) return;
    volume = playable_volume(volume);
    for (SoundVoice& v : mixer.voices) {
        if (!playing(v, id) || !v.loop) continue;
        v.volume = volume;
        if (volume == 0) v.loop = 0;
        return;
    }
    if (volume == 0) return;
    if (SoundVoice* v = free_voice(mixer)) *v = SoundVoice{id, 1, 0, kUnitRate, volume, 1.0f, 0.0f};
}

void mixer_set_muffle(Mixer& mixer, int id, float amount) {
    const float factor = amount > 0 ? 1.0f / (1.5f * amount + 1.0f) : 1.0f;
    for (SoundVoice& v : mixer.voices)
        if (playing(v, id)) v.muffle = factor;
}

void mixer_stop(Mixer& mixer, int id) {
    for (SoundVoice& v : mixer.voices)
        if (playing(v, id)) silence(v);
}

void mixer_stop_all(Mixer& mixer) {
    for (SoundVoice& v : mixer.voices) silence(v);
}

void mix_block(Mixer& mixer, const SoundBank& bank, bool sound_on, std::span<int16_t, kBlockSamples> out) {
    mixer.mix.fill(0.0f);
    if (sound_on)
        for (SoundVoice& v : mixer.voices)
            if (v.volume != 0) mix_voice(v, bank.clips[static_cast<size_t>(v.id)], mixer.mix);
    for (int n = 0; n < kBlockSamples; ++n)
        out[static_cast<size_t>(n)] = clamp_pcm(mixer.mix[static_cast<size_t>(n)]);
}
