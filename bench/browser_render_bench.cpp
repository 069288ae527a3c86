// The browser's page area in one frame at the desk: a typical 20-KB page whose ten pictures are in
// the cache and ready, drawn into the screen's command list (the GL painter replays it into the
// screen's texture only when the picture changed). The frame that meets the page first lays it out
// and draws it; the frames after it only draw.
#include "bench/html_pages.h"
#include "game/pc/ui/command_painter.h"
#include "game/pc/ui/null_painter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace {

// The browser window's page area on the screen, without its scroll bar.
constexpr int kPageX = 4, kPageY = 96, kPageW = 488, kPageH = 226;

struct Desk {
    PcNullPainter screen; // stands in for the painter that draws the screen, for its fonts
    PcCommandPainter commands{screen};
    html::PainterFonts fonts{commands};
    BenchPictures pictures{false};
    std::unique_ptr<html::Document> doc = std::make_unique<html::Document>();
    html::PageView view;
    html::Frame frame;
    PcUi ui;
    size_t page_bytes = 0;

    // The page laid out, at its top as it is first shown.
    Desk() {
        const std::string page = typical_page(7);
        page_bytes = page.size();
        html::load_page(*doc, page, "http://www.dilgrad.ru/index.htm");
        ui.painter = &commands;
        frame.x = kPageX;
        frame.y = kPageY;
        frame.width = kPageW;
        frame.height = kPageH;
        layout();
    }
    void layout() {
        html::layout(*doc, kPageW, fonts, pictures);
        view.selection = {};
    }
    void draw() {
        commands.begin();
        html::draw(ui, *doc, view, frame, pictures);
    }
    // The page's distinct pictures, or -1 when one of them would still be downloading.
    int ready_pictures() const {
        std::set<std::string_view> addresses;
        for (int i = 0; i < doc->item_count; ++i) {
            const html::Item& it = doc->items[static_cast<size_t>(i)];
            if (it.type != html::ItemType::picture) continue;
            if (it.bytes != 0) return -1;
            addresses.insert(doc->pool.view(it.address));
        }
        return static_cast<int>(addresses.size());
    }
    bool check(benchmark::State& state) const {
        const int pictures = ready_pictures();
        state.counters["bytes"] = static_cast<double>(page_bytes);
        state.counters["pictures"] = pictures;
        state.counters["items"] = doc->item_count;
        if (pictures == 10) return true;
        state.SkipWithError("the page should show ten pictures, all ready");
        return false;
    }
};

void BrowserPageLayoutAndDraw(benchmark::State& state) {
    Desk desk;
    if (!desk.check(state)) return;
    for (auto _ : state) {
        desk.layout();
        desk.draw();
        benchmark::DoNotOptimize(desk.commands.fingerprint());
    }
}
BENCHMARK(BrowserPageLayoutAndDraw)->Unit(benchmark::kMillisecond);

void BrowserPageDraw(benchmark::State& state) {
    Desk desk;
    if (!desk.check(state)) return;
    for (auto _ : state) {
        desk.draw();
        benchmark::DoNotOptimize(desk.commands.fingerprint());
    }
}
BENCHMARK(BrowserPageDraw)->Unit(benchmark::kMicrosecond);

} // namespace
