// The start-up textures on the processor: painting the catalogue, and the same with the flipped
// upload image and mipmap chain that canvas_upload builds for each picture.
#include "game/render/faces.h"
#include "game/render/mipmap.h"
#include "game/render/texture_catalogue.h"

#include <benchmark/benchmark.h>

namespace {

void paint_faces(Canvas& canvas) {
    paint_face_picture(canvas, {}, true);
    paint_face_picture(canvas, {.sex = 1}, false);
    benchmark::DoNotOptimize(canvas.pixels.data());
}

void BM_PaintTextureCatalogue(benchmark::State& state) {
    Canvas canvas;
    for (auto _ : state) {
        paint_catalogue(canvas, [](int, const Canvas& c) { benchmark::DoNotOptimize(c.pixels.data()); });
        paint_faces(canvas);
    }
}
BENCHMARK(BM_PaintTextureCatalogue)->Unit(benchmark::kMillisecond);

void BM_PaintTextureCatalogueWithMipmaps(benchmark::State& state) {
    Canvas canvas;
    const auto mipmaps = [](int index, const Canvas& c) {
        const RgbaImage image = flipped_image(c);
        const std::vector<RgbaImage> chain =
            mip_chain(image, index == 9 ? MipAlpha::Foliage : MipAlpha::Mean);
        benchmark::DoNotOptimize(chain.data());
    };
    for (auto _ : state) {
        paint_catalogue(canvas, mipmaps);
        paint_faces(canvas);
        mipmaps(23, canvas);
    }
}
BENCHMARK(BM_PaintTextureCatalogueWithMipmaps)->Unit(benchmark::kMillisecond);

} // namespace
