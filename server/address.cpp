/*
 * Builds the key that per-address limits count by, from a 4- or 16-byte address in network order.
 */
#include "address.h"

#include <algorithm>
#include <cstdio>

std::string address_key(std::span<const uint8_t> b) {
    char text[48];
    if (b.size() == 16) {
        const bool mapped = b[10] == 0xFF && b[11] == 0xFF &&
                            std::all_of(b.begin(), b.begin() + 10, [](uint8_t v) { return v == 0; });
        if (!mapped) {
            std::snprintf(text, sizeof text, "%x:%x:%x:%x::/64", b[0] << 8 | b[1], b[2] << 8 | b[3],
                          b[4] << 8 | b[5], b[6] << 8 | b[7]);
            return text;
        }
        // Keeps the last 4 bytes, which are the embedded IPv4 address, for the IPv4 branch below.
        b = b.subspan(12);
    }
    if (b.size() != 4) return "?";
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}
