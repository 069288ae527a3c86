// Start-up work of the renderer that runs before the first frame, and location chunking.
#include "game/game_state.h"
#include "game/render/geometry.h"
#include "game/render/text.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Every iteration builds all four atlases afresh, so the reported time is their sum; DoNotOptimize
// keeps each result from being dropped.
void BM_StandardFontAtlases(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(build_font_atlas("Tahoma", 13, false, false));
        benchmark::DoNotOptimize(build_font_atlas("Tahoma", 13, true, false));
        benchmark::DoNotOptimize(build_font_atlas("Tahoma", 30, true, false));
        benchmark::DoNotOptimize(build_font_atlas("Courier New", 16, true, false));
    }
}
BENCHMARK(BM_StandardFontAtlases)->Unit(benchmark::kMillisecond);

// A synthetic location of 50,000 vertices: boxes spread over 200 x 200 m, captured and partitioned.
void BM_CaptureAndChunk50kVertices(benchmark::State& state) {
    auto game = std::make_unique<GameState>();
    for (auto _ : state) {
        begin_capture(*game);
        // Reseeding at 7 makes every iteration emit the same boxes.
        uint32_t seed = 7;
        while (game->geometry.captured.size() < 50000) {
            // This is a linear congruential step that wraps modulo 2^32. From 7 it gives
            // 3429651764, so x = 1764 / 10 = 176.4 m; z takes bits from 11 up, and both fall in
            // 0-199.9.
            seed = seed * 1103515245u + 12345u;
            const float x = static_cast<float>(seed % 2000) / 10,
                        z = static_cast<float>((seed >> 11) % 2000) / 10;
            // Each box spans 1 x 2 x 1 from its corner, and the first argument is the seed's top
            // byte modulo 40, so 0-39. The last box may carry the count past 50,000.
            emit_box(*game, static_cast<int>(seed >> 24) % 40, x, 0, z, x + 1, 2, z + 1, 0xC0C0C0, 1,
                     kAllFaces, false);
        }
        const ChunkPlan plan = plan_chunks(game->geometry.captured, game->geometry.captured_textures, 8);
        benchmark::DoNotOptimize(plan.cells.size());
        game->geometry.capturing = false;
    }
}
BENCHMARK(BM_CaptureAndChunk50kVertices)->Unit(benchmark::kMillisecond);

} // namespace
