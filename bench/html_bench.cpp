// The HTML engine: load and layout of a typical 20-KB page with tables and pictures, of each of the
// hostile pages (every one must stay a few milliseconds), and drawing and hit testing the typical
// page with a painter that draws nothing.
#include "bench/html_pages.h"
#include "game/pc/ui/null_painter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string repeated(std::string_view piece, size_t bytes) {
    std::string s;
    while (s.size() + piece.size() <= bytes) s += piece;
    return s;
}

// The hostile pages, each as bad as the engine's limits let it be.
std::string hostile_page(int which) {
    const std::string big(60000, 'v');
    switch (which) {
        case 0: { // every table at its limit: 8 nested levels, each a full grid of cells
            std::string s;
            for (int level = 0; level < 9; ++level) {
                s += "<table border=1 cellpadding=2 width=100%>";
                for (int r = 0; r < 6; ++r) {
                    s += "<tr>";
                    for (int c = 0; c < 6; ++c)
                        s += "<td nowrap>cell " + std::to_string(r * 6 + c) + " text</td>";
                    s += "</tr>";
                }
                s += "<tr><td colspan=6>";
            }
            return s;
        }
        case 1: // one grid of 64 rows and 32 columns
            return "<table>" + repeated("<tr>" + repeated("<td>x</td>", 32 * 10) + "</tr>", 65000) +
                   "</table>";
        case 2: // 10,000 nested tags
            return repeated("<b><i><u><font size=+1><div><blockquote><ul><li>", 65000);
        case 3: // unterminated comment and attribute
            return "<p>text<!-- never closed " + big;
        case 4:
            return "<p>text<a href=\"" + big;
        case 5: // 60-KB attribute values
            return "<img alt=\"" + big + "\" src=x.gif><font color=\"" + std::string(4000, 'f') +
                   "\">x</font>";
        case 6: // numeric entities that are no character
            return repeated("&#99999999; ", 65000);
        case 7: // huge pictures
            return repeated("<img width=99999 height=99999 src=big.gif>", 65000);
        case 8: // spans of 0 and 1,000,000
            return repeated("<table><tr><td colspan=0 rowspan=0>a<td colspan=1000000 rowspan=1000000>b</tr>"
                            "<tr><td>c</td></tr></table>",
                            65000);
        case 9: { // a map with 1,000 areas
            std::string s = "<map name=m>";
            for (int i = 0; i < 1000; ++i)
                s +=
                    "<area shape=poly coords='1,2,30,4,5,60,7,8,9,10,11,12' href=a" + std::to_string(i) + ">";
            return s + "</map><img src=map.gif width=300 height=200 usemap=#m>";
        }
        case 10: { // a form with 1,000 controls
            std::string s = "<form>";
            for (int i = 0; i < 1000; ++i)
                s += i % 3 == 0   ? "<input name=n" + std::to_string(i) + " value=v>"
                     : i % 3 == 1 ? "<select name=s><option>a<option selected>b</select>"
                                  : "<textarea name=t>text</textarea>";
            return s + "</form>";
        }
        case 11: // one word of 60 KB in a cell, measured a character a line
            return "<table><tr><td>" + big + "</td><td>x</td></tr></table>";
        case 12: // 16 scroll boxes, each laid out twice
            return repeated("<div style='overflow:auto;height:40px'>" + repeated("line of text<br>", 3000) +
                                "</div>",
                            65000);
        default: // words: the display list fills up
            return repeated("word ", 65000);
    }
}
constexpr int kHostileCases = 14;

struct Fixture {
    PcNullPainter painter;
    html::PainterFonts fonts{painter};
    BenchPictures pictures{true};
    std::unique_ptr<html::Document> doc = std::make_unique<html::Document>();
};

void HtmlTypicalLoadAndLayout(benchmark::State& state) {
    Fixture f;
    const std::string page = typical_page();
    for (auto _ : state) {
        html::load_page(*f.doc, page, "http://www.dilgrad.ru/index.htm");
        html::layout(*f.doc, 492 - 16, f.fonts, f.pictures);
        benchmark::DoNotOptimize(f.doc->item_count);
    }
    state.counters["bytes"] = static_cast<double>(page.size());
    state.counters["items"] = f.doc->item_count;
}
BENCHMARK(HtmlTypicalLoadAndLayout)->Unit(benchmark::kMillisecond);

void HtmlHostileLoadAndLayout(benchmark::State& state) {
    Fixture f;
    const std::string page = hostile_page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        html::load_page(*f.doc, page, "http://evil.ru/");
        html::layout(*f.doc, 492 - 16, f.fonts, f.pictures);
        benchmark::DoNotOptimize(f.doc->item_count);
    }
    state.counters["items"] = f.doc->item_count;
}
BENCHMARK(HtmlHostileLoadAndLayout)->DenseRange(0, kHostileCases - 1)->Unit(benchmark::kMillisecond);

// One frame of the typical page in the default page area, scrolled into its middle.
void HtmlTypicalDraw(benchmark::State& state) {
    Fixture f;
    html::load_page(*f.doc, typical_page(), "http://www.dilgrad.ru/index.htm");
    html::layout(*f.doc, 492 - 16, f.fonts, f.pictures);
    PcUi ui;
    ui.painter = &f.painter;
    html::PageView view;
    view.scroll = f.doc->height / 2;
    html::Frame frame;
    frame.x = 10;
    frame.y = 80;
    frame.width = 492 - 16;
    frame.height = 228;
    for (auto _ : state) {
        html::draw(ui, *f.doc, view, frame, f.pictures);
        benchmark::DoNotOptimize(view.scroll);
    }
}
BENCHMARK(HtmlTypicalDraw)->Unit(benchmark::kMicrosecond);

void HtmlTypicalHit(benchmark::State& state) {
    Fixture f;
    html::load_page(*f.doc, typical_page(), "http://www.dilgrad.ru/index.htm");
    html::layout(*f.doc, 492 - 16, f.fonts, f.pictures);
    html::PageView view;
    int y = 0;
    for (auto _ : state) {
        y = (y + 37) % f.doc->height;
        benchmark::DoNotOptimize(html::hit(*f.doc, view, 200, y, INT_MAX));
        benchmark::DoNotOptimize(html::word_at(*f.doc, view, f.fonts, 200, y, INT_MAX, true));
    }
}
BENCHMARK(HtmlTypicalHit)->Unit(benchmark::kMicrosecond);

} // namespace
