// Appearance codes: the game reads them from ENTER and NAME and from its own passport, the server
// canonicalises the one REG carries, all through one reader. It must take any text; what it reads is
// always in range, and the canonical code reads back the same and is its own canonical form.
#include "common/appearance.h"
#include "fuzz/fuzz_check.h"
#include "server/nick.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool in_range(const Appearance& a) {
    return (a.sex == 1 || a.sex == 2) && a.face >= 0 && a.face < 4 && a.hairstyle >= 0 && a.hairstyle < 4 &&
           a.hair_colour >= 0 && a.hair_colour < 5 && a.clothes >= 0 && a.clothes < 6 && a.trousers >= 0 &&
           a.trousers < 4;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view code(reinterpret_cast<const char*>(data), size);

    if (const auto look = parse_appearance_code(code)) {
        FUZZ_CHECK(in_range(*look));
        const std::string written = appearance_code(*look);
        const auto back = parse_appearance_code(written);
        FUZZ_CHECK(back && *back == *look);
        FUZZ_CHECK(normalise_appearance(written, look->sex) == written);
    }

    for (const int sex : {1, 2}) {
        const std::string canonical = normalise_appearance(code, sex);
        if (canonical.empty()) continue;
        const auto look = parse_appearance_code(canonical);
        FUZZ_CHECK(look && look->sex == sex && in_range(*look));
        FUZZ_CHECK(normalise_appearance(canonical, sex) == canonical);
    }
    return 0;
}
