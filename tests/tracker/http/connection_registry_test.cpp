/*
 * Checks AddressKeyOf, which turns a client address into the key its per-address connection count
 * is kept under; two addresses share a count exactly when their keys are equal.
 */
#include "tracker/http/connection_registry.h"

#include <gtest/gtest.h>

namespace dorva::tracker {
namespace {

AddressKey KeyOf(const char* address) {
    return AddressKeyOf(boost::asio::ip::make_address(address));
}

// Which client addresses share one per-address count.
TEST(AddressKey, OneHostCountsOnceHoweverItConnects) {
    struct Case {
        const char *a, *b;
        bool same;
    };
    const Case cases[] = {
        {"192.0.2.7", "192.0.2.7", true},
        {"192.0.2.7", "192.0.2.8", false},
        {"192.0.2.7", "::ffff:192.0.2.7", true},                        // through a dual-stack listener
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:ffff", true},  // one /64
        {"2001:db8:1:2::1", "2001:db8:1:3::1", false},
        {"::1", "::2", true},
        {"::ffff:192.0.2.7", "::ffff:192.0.2.8", false},
    };
    // IPv4 and its IPv4-mapped form share a key, and IPv6 addresses share one when their first 64
    // bits match, so ::1 and ::2 do. Mapped IPv4 addresses still differ by host.
    for (const auto& c : cases) EXPECT_EQ(KeyOf(c.a) == KeyOf(c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
}  // namespace dorva::tracker
