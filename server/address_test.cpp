/*
 * Checks address keys for IPv4, plain IPv6, mapped IPv6 and bad lengths, and checks that client
 * ids wrap past the last one while skipping live ids.
 */
#include "server/address.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(AddressKey, Ipv4AsItIsIpv6ByItsSlash64) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* key;
    };
    // The third case shows that bytes past the first eight are ignored. The fifth shows that ::1
    // is not treated as mapped.
    const Case cases[] = {
        {{127, 0, 0, 1}, "127.0.0.1"},
        {{0x20, 0x01, 0x0d, 0xb8, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 5}, "2001:db8:1:2::/64"},
        {{0x20, 0x01, 0x0d, 0xb8, 0, 1, 0, 2, 0xff, 0xff, 1, 2, 3, 4, 5, 6}, "2001:db8:1:2::/64"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 10, 1, 2, 3}, "10.1.2.3"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "0:0:0:0::/64"},
        {{1, 2, 3}, "?"},
    };
    for (const Case& c : cases) EXPECT_EQ(address_key(c.bytes), c.key);
}

TEST(ClientIds, WrapToOneAndSkipIdsInUse) {
    ClientIds ids(ClientIds::kLast - 1);
    const std::set<ClientId> live = {ClientIds::kLast, 1, 2};
    const auto in_use = [&](ClientId id) { return live.count(id) > 0; };
    // The starting id is free, so the first take returns it unchanged.
    EXPECT_EQ(ids.take(in_use), ClientIds::kLast - 1);
    EXPECT_EQ(ids.take(in_use), 3u); // kLast, 1 and 2 are live
    EXPECT_EQ(ids.take(in_use), 4u);
}

} // namespace
