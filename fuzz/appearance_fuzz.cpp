// Appearance codes: the game reads them from ENTER and NAME (parse_appearance) and from its own
// passport (parse_appearance_code); the server canonicalises the one REG carries
// (normalise_appearance). Each must take any text, and the two sides must agree on what the other
// writes: the server's canonical code reads back the same in both game parsers, and the code the game
// sends comes back from the server unchanged.
#include "fuzz/fuzz_check.h"
#include "game/net/passport.h"
#include "game/net/players.h"
#include "server/nick.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool same(const Appearance& a, const Appearance& b) {
    return a.sex == b.sex && a.face == b.face && a.hairstyle == b.hairstyle &&
           a.hair_colour == b.hair_colour && a.clothes == b.clothes && a.trousers == b.trousers;
}

bool in_range(const Appearance& a) {
    return (a.sex == 1 || a.sex == 2) && a.face >= 0 && a.face < 4 && a.hairstyle >= 0 && a.hairstyle < 4 &&
           a.hair_colour >= 0 && a.hair_colour < 5 && a.clothes >= 0 && a.clothes < 6 && a.trousers >= 0 &&
           a.trousers < 4;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view code(reinterpret_cast<const char*>(data), size);

    Appearance seen;
    if (!parse_appearance(code, seen)) FUZZ_CHECK(same(seen, Appearance{1, 0, 0, 0, 0, 0}));

    if (const auto look = parse_appearance_code(code)) {
        FUZZ_CHECK(in_range(*look));
        const std::string sent = appearance_code(*look);
        FUZZ_CHECK(normalise_appearance(sent, look->sex) == sent);
        Appearance back;
        FUZZ_CHECK(parse_appearance(sent, back) && same(back, *look));
    }

    for (const int sex : {1, 2}) {
        const std::string canonical = normalise_appearance(code, sex);
        if (canonical.empty()) continue;
        Appearance look;
        FUZZ_CHECK(parse_appearance(canonical, look) && look.sex == sex && in_range(look));
        const auto own = parse_appearance_code(canonical);
        FUZZ_CHECK(own && same(*own, look));
        FUZZ_CHECK(normalise_appearance(canonical, sex) == canonical);
    }
    return 0;
}
