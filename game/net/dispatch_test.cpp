#include "game/game_state.h"
#include "game/net/dispatch.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Dispatch, LinesNoPartTakesAreNotedOncePerName) {
    auto game = std::make_unique<GameState>();
    dgc::Decoder decoder;
    for (const char* raw : {"POPLS\t1\tx", "POPLS\t2\ty", "MSENT\t230", "CQMSG\t1"})
        link_dispatch(*game, decoder.decode(raw));
    EXPECT_EQ(count(game->app.diag_log, "unhandled server line: POPLS"), 1u);
    EXPECT_EQ(count(game->app.diag_log, "unhandled server line: MSENT"), 1u);
    // A name with its owner is no unknown line even when it is too short to take.
    EXPECT_EQ(count(game->app.diag_log, "unhandled server line: CQMSG"), 0u);
    // The set of noted names is bounded, whatever a server sends.
    for (int i = 0; i < 500; ++i) {
        std::string name = std::to_string(i);
        name.insert(name.begin(), 'X');
        link_dispatch(*game, decoder.decode(name));
    }
    EXPECT_LE(game->link.unhandled_seen.size(), 64u);
}

} // namespace
