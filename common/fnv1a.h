#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// FNV-1a, 32 bits: cache file names, download checks and other short fingerprints.
constexpr uint32_t fnv1a(const void* data, size_t size, uint32_t hash = 0x811C9DC5u) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

constexpr uint32_t fnv1a(std::string_view text, uint32_t hash = 0x811C9DC5u) {
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}
