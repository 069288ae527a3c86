/*
 * Reads the 80-byte passport file. parse_profile checks the size and the four-byte magic, then
 * copies the 72-byte record that follows the stored checksum and descrambles it. It accepts the
 * record only when profile_checksum of the descrambled bytes equals the little-endian value at
 * bytes 4 to 7. String fields end at their first zero byte, and bytes 19 and 55 are forced to zero
 * so neither string can run past its slot. read_profile loads one byte more than the expected
 * size, so a longer file fails the size check instead of being cut to fit.
 */
#include "game/app/profile.h"

#include "platform/platform.h"

#include <cstring>

namespace {
constexpr uint32_t kScrambleSeed = 0x19770901u;
constexpr uint32_t kChecksumMultiplier = 16777619u;

// Keeps the bytes up to the first zero, or all `size` bytes when there is none.
std::string zero_terminated(const uint8_t* bytes, size_t size) {
    const void* end = std::memchr(bytes, 0, size);
    return std::string(reinterpret_cast<const char*>(bytes),
                       end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - bytes) : size);
}
} // namespace

// Each byte is XORed with bits 16 to 23 of a linear congruential sequence that starts from the
// fixed seed, so the keystream depends only on the byte's position and never on the data.
void profile_scramble(uint8_t* record, size_t size) {
    uint32_t state = kScrambleSeed;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        record[i] ^= static_cast<uint8_t>(state >> 16);
    }
}

// Multiply-and-add over the bytes, starting from zero, so an empty record gives 0.
uint32_t profile_checksum(const uint8_t* record, size_t size) {
    uint32_t h = 0;
    for (size_t i = 0; i < size; ++i) h = h * kChecksumMultiplier + record[i];
    return h;
}

LegacyPassport parse_profile(const uint8_t* data, size_t size) {
    LegacyPassport passport;
    if (size != kProfileSize || std::memcmp(data, "DGC1", 4) != 0) return passport;
    uint8_t record[kProfileRecordSize];
    std::memcpy(record, data + 8, sizeof record);
    profile_scramble(record, sizeof record);
    // The top byte is widened to uint32_t before the shift by 24, so the shift cannot reach the
    // sign bit of int.
    const uint32_t stored = data[4] | data[5] << 8 | data[6] << 16 | static_cast<uint32_t>(data[7]) << 24;
    // The checksum covers the plain record, so it is compared only after descrambling.
    if (profile_checksum(record, sizeof record) != stored) return passport;
    record[19] = 0;
    record[55] = 0;
    passport.present = true;
    passport.nick = zero_terminated(record, 20);
    passport.password_digest =
        record[20] | record[21] << 8 | record[22] << 16 | static_cast<uint32_t>(record[23]) << 24;
    // The year is a signed 16-bit little-endian value in bytes 26 and 27; bytes 24 and 25 are not
    // read.
    passport.year = static_cast<int16_t>(record[26] | record[27] << 8);
    passport.city = zero_terminated(record + 28, 28);
    std::memcpy(passport.appearance, record + 56, 4);
    passport.sex = record[60];
    return passport;
}

LegacyPassport read_profile(const std::string& path) {
    uint8_t data[kProfileSize + 1];
    const int64_t n = plat::load_file_bytes(path, data, sizeof data);
    return n < 0 ? LegacyPassport{} : parse_profile(data, static_cast<size_t>(n));
}
