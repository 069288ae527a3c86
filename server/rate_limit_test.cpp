#include "server/rate_limit.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(TokenBucket, BurstThenSteadyRate) {
    TimePoint t{};
    TokenBucket b(3, 0.5);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(b.take(t));
    EXPECT_FALSE(b.take(t));
    t += milliseconds(1900);
    EXPECT_FALSE(b.take(t));
    t += milliseconds(100);
    EXPECT_TRUE(b.take(t));
    t += seconds(100);
    EXPECT_TRUE(b.full(t));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(b.take(t)); // never more than the capacity
    EXPECT_FALSE(b.available(t));
}

TEST(TokenBucket, ChargingKeepsItEmptyLonger) {
    TimePoint t{};
    TokenBucket b(2, 1);
    for (int i = 0; i < 4; ++i) b.charge(t);
    t += milliseconds(2500);
    EXPECT_FALSE(b.available(t)); // two tokens owed, half a token back
    t += seconds(1);
    EXPECT_TRUE(b.available(t));
}

TEST(TokenBucket, RefundGivesBackOneTokenUpToTheCapacity) {
    TimePoint t{};
    TokenBucket b(2, 0.001);
    EXPECT_TRUE(b.take(t));
    EXPECT_TRUE(b.take(t));
    b.refund(t);
    EXPECT_TRUE(b.take(t));
    EXPECT_FALSE(b.take(t));
    for (int i = 0; i < 5; ++i) b.refund(t);
    EXPECT_TRUE(b.take(t));
    EXPECT_TRUE(b.take(t));
    EXPECT_FALSE(b.take(t));
}

TEST(KeyedLimiter, KeysAreIndependentAndForgottenWhenFull) {
    TimePoint t{};
    KeyedLimiter l(1, 0.1, 2);
    EXPECT_TRUE(l.take("a", t));
    EXPECT_FALSE(l.take("a", t));
    EXPECT_TRUE(l.take("b", t));
    EXPECT_FALSE(l.take("c", t)); // no room for a third key while both are in use
    t += seconds(10);
    EXPECT_TRUE(l.take("c", t)); // the full ones were forgotten to make room
    EXPECT_TRUE(l.available("a", t));
}

} // namespace
