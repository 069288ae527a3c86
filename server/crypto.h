// Password hashing (Argon2id), session tokens and other random values, through libsodium.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct PasswordHashCost {
    uint64_t ops = 2;
    size_t mem_bytes = 64u << 20;
};

// Must succeed once before anything else here is used.
bool crypto_start();

// The encoded Argon2id hash (salt and cost included), or empty when memory ran out.
std::string hash_password(std::string_view password, const PasswordHashCost& cost);
bool verify_password(const std::string& encoded_hash, std::string_view password);

// 128 random bits as 32 lower-case hex digits.
std::string new_token();
bool token_well_formed(std::string_view token);
// What is stored of a token: its BLAKE2b-256 digest in hex.
std::string token_digest(std::string_view token);

// A uniformly random number in [0, upper).
uint32_t random_below(uint32_t upper);
std::string random_hex(size_t bytes);
// SHA-256 of data in hex (names of content-addressed files).
std::string sha256_hex(std::string_view data);

// Overwrites a secret that is no longer needed.
void wipe(std::string& secret);
