/*
 * Thin wrappers over libsodium: Argon2id password hashing and verification, random hex values and
 * tokens, BLAKE2b and SHA-256 digests as lower-case hex, and wiping secrets. crypto_start must
 * succeed before any of them is used.
 */
#include "crypto.h"

#include <sodium.h>

#include <algorithm>

namespace {

std::string hex(const unsigned char* bytes, size_t size) {
    // sodium_bin2hex needs room for two digits per byte plus the terminating NUL, which is popped
    // afterwards.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

bool lower_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

bool crypto_start() {
    return sodium_init() >= 0;
}

std::string hash_password(std::string_view password, const PasswordHashCost& cost) {
    char out[crypto_pwhash_STRBYTES];
    // Writes a NUL-terminated string holding algorithm, cost and salt; a nonzero result yields an
    // empty hash.
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost.ops, cost.mem_bytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return out;
}

bool verify_password(const std::string& encoded_hash, std::string_view password) {
    return crypto_pwhash_str_verify(encoded_hash.c_str(), password.data(), password.size()) == 0;
}

std::string random_hex(size_t bytes) {
    unsigned char buf[64];
    // Requests over 64 bytes are capped, so random_hex(100) returns 128 hex digits, not 200.
    bytes = std::min(bytes, sizeof buf);
    randombytes_buf(buf, bytes);
    return hex(buf, bytes);
}

std::string new_token() {
    return random_hex(16);
}

bool token_well_formed(std::string_view token) {
    // Only the form new_token makes passes: exactly 32 lower-case hex digits.
    return token.size() == 32 && std::all_of(token.begin(), token.end(), lower_hex);
}

std::string token_digest(std::string_view token) {
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return hex(digest, sizeof digest);
}

uint32_t random_below(uint32_t upper) {
    return randombytes_uniform(upper);
}

std::string sha256_hex(std::string_view data) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    return hex(digest, sizeof digest);
}

void wipe(std::string& secret) {
    if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
    secret.clear();
}
