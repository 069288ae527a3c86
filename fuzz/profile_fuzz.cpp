// profile.dat, the passport an earlier version left in the data folder: 80 bytes with a magic, a
// checksum and a scrambled record. Inputs of the record's size are wrapped into a valid file (so that
// the fields themselves get fuzzed); every other input is read as the whole file.
#include "fuzz/fuzz_check.h"
#include "game/app/profile.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LegacyPassport passport;
    if (size == kProfileRecordSize) {
        uint8_t file[kProfileSize] = {'D', 'G', 'C', '1'};
        uint8_t* record = file + 8;
        std::memcpy(record, data, kProfileRecordSize);
        const uint32_t sum = profile_checksum(record, kProfileRecordSize);
        for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(sum >> (8 * i));
        profile_scramble(record, kProfileRecordSize);
        passport = parse_profile(file, sizeof file);
        FUZZ_CHECK(passport.present);
    } else {
        passport = parse_profile(data, size);
    }
    if (passport.present) FUZZ_CHECK(passport.nick.size() <= 19 && passport.city.size() <= 27);
    return 0;
}
