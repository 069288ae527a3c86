// The browser's disk page cache: looking a page up in "Temporary Internet Files" while the cache
// holds its whole budget of 2 MiB, as typical 20-KB pages and as the largest pages of 256 KB. The
// lookup reads the page's file and checks its header (target: well under 1 ms).
#include "game/pc/browser/browser_rules.h"
#include "platform/posix/test_folder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Fills the cache with pages of `size` bytes up to its budget; returns the address of one of them.
std::string fill(const TestFolder& dir, size_t size) {
    std::string address;
    for (size_t i = 0; (i + 1) * (size + 64) <= web::kPageCacheBudget; ++i) {
        address = "http://www.site" + std::to_string(i) + ".net/index.htm";
        web::store_page(dir.path, address, static_cast<int>(size),
                        std::string(size, 'a' + static_cast<char>(i % 26)));
    }
    return address;
}

void BM_DiskCacheLookup(benchmark::State& state) {
    const TestFolder dir;
    const size_t size = static_cast<size_t>(state.range(0));
    const std::string address = fill(dir, size);
    const bool hit = state.range(1) != 0;
    const std::string wanted = hit ? address : "http://www.elsewhere.net/";
    std::string page;
    int declared = 0;
    for (auto _ : state) {
        const bool found = web::find_page(dir.path, wanted, page, declared);
        if (found != hit) state.SkipWithError("lookup gave the wrong answer");
        benchmark::DoNotOptimize(page.data());
    }
    state.SetLabel(std::to_string(web::page_cache_usage(dir.path).files) + " pages in the cache");
}
BENCHMARK(BM_DiskCacheLookup)
    ->ArgNames({"page_bytes", "hit"})
    ->Args({20000, 1})
    ->Args({static_cast<int64_t>(web::kMaxCachedPage), 1})
    ->Args({20000, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace
