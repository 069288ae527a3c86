// Client addresses as the per-address limits see them, and the ids given to connections.
#pragma once

#include "transport.h"

#include <cstdint>
#include <span>
#include <string>

// The key per-address limits count by: an IPv4 address as it is, an IPv6 address by its /64 (one
// subscriber usually holds a whole /64), an IPv4-mapped IPv6 address as its IPv4 address. `bytes`
// is the address in network order, 4 or 16 bytes; anything else is "?".
std::string address_key(std::span<const uint8_t> bytes);

// Connection ids: positive 32-bit integers, as the protocol carries them. After the last one the
// count starts again from 1, skipping every id still in use, so a live player is never aliased.
class ClientIds {
  public:
    static constexpr ClientId kLast = 0x7FFFFFFF;

    explicit ClientIds(ClientId first = 1) : next_(first) {}

    // The next id for which `in_use` is false (0 when all of them are taken).
    template <typename InUse>
    ClientId take(InUse in_use) {
        for (ClientId tried = 0; tried < kLast; ++tried) {
            const ClientId id = next_;
            next_ = next_ == kLast ? 1 : next_ + 1;
            if (!in_use(id)) return id;
        }
        return 0;
    }

  private:
    ClientId next_;
};
