// HOME, the home state from the server: one decoded line whose key=value fields home_apply takes
// into the game's record (numbers, number lists, the fridge, texts with their length limits), and the
// Internet cards' balances the modem reads from it.
#include "common/dgc.h"
#include "fuzz/fuzz_check.h"
#include "game/life/home.h"
#include "game/pc/dialup/dialup_rules.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static dgc::Decoder decoder;
    HomeLife life;
    home_apply(life, decoder.decode(std::string_view(reinterpret_cast<const char*>(data), size)));
    FUZZ_CHECK(life.tvch >= 1 && life.tvch <= 5);
    FUZZ_CHECK(life.grades.size() <= 1200 && life.clue.size() <= 160 && life.clueroom.size() <= 12 &&
               life.date.size() <= 64);
    const dialup::Cards cards = dialup::read_cards(life.card, life.cards);
    FUZZ_CHECK(cards.trial >= 0);
    for (int seconds : cards.seconds) FUZZ_CHECK(seconds >= 0);
    return 0;
}
