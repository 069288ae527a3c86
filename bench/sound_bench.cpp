// The sound bank's build time (it delays the first frame) and the cost of mixing one block.
#include "game/audio/bank.h"
#include "game/audio/mixer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BuildSoundBank(benchmark::State& state) {
    for (auto _ : state) {
        auto bank = std::make_unique<SoundBank>();
        build_sound_bank(*bank);
        benchmark::DoNotOptimize(bank->clips[0].samples.data());
    }
}
BENCHMARK(BuildSoundBank)->Unit(benchmark::kMillisecond);

// A block with every voice busy: 24 loops of different sounds, all muffled or none.
void MixBlock24Voices(benchmark::State& state) {
    const bool muffled = state.range(0) != 0;
    static const auto bank = [] {
        auto b = std::make_unique<SoundBank>();
        build_sound_bank(*b);
        return b;
    }();
    Mixer mixer;
    for (int id = 0; id < kVoiceCount; ++id) {
        mixer_set_loop_volume(mixer, *bank, id, 0.3f);
        if (muffled) mixer_set_muffle(mixer, id, 1.0f);
    }
    std::array<int16_t, kBlockSamples> out{};
    for (auto _ : state) {
        mix_block(mixer, *bank, true, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlockSamples * kVoiceCount);
}
BENCHMARK(MixBlock24Voices)->ArgName("muffled")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
