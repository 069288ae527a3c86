// The passport record that an earlier version of the game left in profile.dat (read only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct LegacyPassport {
    bool present = false;
    std::string nick; // CP1251, at most 19 characters
    uint32_t password_digest = 0;
    int year = 0;
    std::string city;           // CP1251, at most 27 characters
    uint8_t appearance[4] = {}; // face, hairstyle, hair colour, clothes
    int sex = 0;
};

inline constexpr size_t kProfileSize = 80;
inline constexpr size_t kProfileRecordSize = 72;

// The record's scrambling is its own inverse: the same call scrambles and descrambles.
void profile_scramble(uint8_t* record, size_t size);
uint32_t profile_checksum(const uint8_t* record, size_t size);

// Parses the 80 bytes of profile.dat; anything else (size, magic, checksum) gives no passport.
LegacyPassport parse_profile(const uint8_t* data, size_t size);
LegacyPassport read_profile(const std::string& path);
