// Notepad's display lines are rebuilt every frame: their cost on a full text, and that of the
// heaviest single edit, replacing every character of a full text.
#include "game/pc/notepad/notepad_rules.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace notepad;

// A full text of 59-byte lines of words.
std::string full_text() {
    std::string text;
    while (text.size() < kMaxText) text += "Привет, это строка текста в блокноте for the page <b>!</b>\n";
    text.resize(kMaxText);
    return text;
}

Advance proportional_advance() {
    Advance a;
    for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint8_t>(5 + i % 5);
    return a;
}

void BuildNotepadLines(benchmark::State& state) {
    const bool wrap = state.range(0) != 0;
    const std::string text = full_text();
    const Advance advance = proportional_advance();
    Lines lines;
    for (auto _ : state) {
        build_lines(text, advance, wrap, lines);
        benchmark::DoNotOptimize(lines.start.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BuildNotepadLines)->ArgName("wrap")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void ReplaceAllInFullText(benchmark::State& state) {
    const std::string text(kMaxText, 'a');
    Document doc;
    for (auto _ : state) {
        reset(doc, text);
        benchmark::DoNotOptimize(replace_all(doc, Search{"A", false, true}, "b"));
    }
}
BENCHMARK(ReplaceAllInFullText)->Unit(benchmark::kMicrosecond);

} // namespace
