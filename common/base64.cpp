/*
 * Converts bytes to base64 text and back. encode packs each three bytes into 24 bits and writes
 * four characters, with '=' for the bytes a short last group lacks. decode shifts six bits in for
 * each alphabet character and emits a byte whenever eight are held. decode_strict reads whole
 * groups of four and zeroes the padded places. Both decoders go through value, which returns -1
 * for any character outside the alphabet.
 */
#include "base64.h"

#include <cstdint>

namespace base64 {
namespace {

// The index of each character is its six-bit value; value below is the inverse mapping.
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

std::string encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Missing bytes stay zero: "M" (0x4D) gives v = 0x4D0000, whose first two digits are 19
        // and 16, written "TQ", then two '='.
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

std::string decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t bits = 0;
    int held = 0;
    for (char c : text) {
        const int d = value(c);
        if (d < 0) continue;
        // Older bits shift out of the 32-bit word. At most 12 bits are ever held before a byte is
        // taken, so nothing still needed is lost.
        bits = bits << 6 | static_cast<uint32_t>(d);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<char>(bits >> held & 0xFF));
        }
    }
    return out;
}

std::optional<std::string> decode_strict(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding is counted only in the last group: "TQ==" gives 2 and "TWE=" gives 1. An '='
        // anywhere else reaches value, which refuses the text.
        const int padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            // Padded places count as zero bits, so they add nothing to the bytes written below.
            const int d = k >= 4 - static_cast<size_t>(padding) ? 0 : value(text[i + k]);
            if (d < 0) return std::nullopt;
            v = v << 6 | static_cast<uint32_t>(d);
        }
        out += static_cast<char>(v >> 16);
        if (padding < 2) out += static_cast<char>(v >> 8 & 0xFF);
        if (padding < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

} // namespace base64
