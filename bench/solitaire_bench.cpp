// Solitaire's won animation with the trail full (700 places): one frame as the window runs it (the
// flying card's next place stamped into the trail picture, the dropped place cleared and the newer
// places over it stamped again), against stamping the whole trail afresh, which the frame avoids.
#include "game/pc/solitaire/solitaire.h"
#include "game/render/random.h"

#include <benchmark/benchmark.h>

namespace {

using namespace solitaire;

// All four foundations full and the game won, the animation not yet started.
void win(Game& game) {
    for (int f = 0; f < kFoundations; ++f) {
        Pile& pile = game.piles[static_cast<size_t>(kFirstFoundation + f)];
        pile = Pile{};
        for (int r = 0; r < 13; ++r) pile.cards[static_cast<size_t>(pile.count++)] = (f * 13 + r) | kFaceUp;
    }
    game.won = true;
}

struct FullTrail {
    Game game;
    Settings settings;
    SolitaireTrail trail;

    FullTrail() {
        seed_random(1);
        win(game);
        while (game.bounce.trail_count < kTrailLimit) step();
    }
    // The animation starts over from full foundations when the cards have all flown, keeping the trail.
    void step() {
        if (game.bounce.done()) {
            const Bounce kept = game.bounce;
            win(game);
            game.bounce = kept;
            game.bounce.started = 0;
        }
        solitaire_trail_step(trail, game, settings, next_random);
    }
};

void SolitaireWonFrame(benchmark::State& state) {
    FullTrail t;
    for (auto _ : state) {
        t.step();
        benchmark::DoNotOptimize(t.trail.picture.rgba.data());
    }
}
BENCHMARK(SolitaireWonFrame);

void SolitaireWholeTrailStamp(benchmark::State& state) {
    FullTrail t;
    for (auto _ : state) {
        solitaire_trail_stamp(t.trail, t.game.bounce, 0, 0, kSolitaireTrailW, kSolitaireTrailH);
        benchmark::DoNotOptimize(t.trail.picture.rgba.data());
    }
}
BENCHMARK(SolitaireWholeTrailStamp);

} // namespace
