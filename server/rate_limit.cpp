/*
 * Token buckets refill lazily: each operation first credits the time since the previous one at
 * per_second, capped at capacity, then takes, checks, charges or refunds. KeyedLimiter keeps one
 * bucket per key, made full on first use; at max_keys it first prunes buckets that would be full,
 * and a key that still finds no room gets no bucket, so take and available answer false.
 */
#include "rate_limit.h"

#include <algorithm>
#include <ctime>

int64_t unix_now() {
    return static_cast<int64_t>(std::time(nullptr));
}

TokenBucket::TokenBucket(double capacity, double per_second)
    : capacity_(capacity), per_second_(per_second), tokens_(capacity) {}

// The first call only stamps the time; an earlier now adds nothing and leaves last_ in place.
// Capacity 3 at 0.5 per second, when empty, gains one token in 2 s.
void TokenBucket::refill(TimePoint now) {
    if (started_ && now > last_)
        tokens_ = std::min(capacity_, tokens_ + seconds_between(last_, now) * per_second_);
    if (!started_ || now > last_) last_ = now;
    started_ = true;
}

bool TokenBucket::take(TimePoint now) {
    refill(now);
    if (tokens_ < 1) return false;
    tokens_ -= 1;
    return true;
}

bool TokenBucket::available(TimePoint now) {
    refill(now);
    return tokens_ >= 1;
}

void TokenBucket::charge(TimePoint now) {
    refill(now);
    // Debt stops at minus the capacity: capacity 2 charged four times sits at -2 and at 1 per
    // second needs 3 s to reach one token.
    tokens_ = std::max(tokens_ - 1, -capacity_);
}

void TokenBucket::refund(TimePoint now) {
    refill(now);
    tokens_ = std::min(tokens_ + 1, capacity_);
}

// Works out the refill without storing it, so prune can ask without changing a bucket.
bool TokenBucket::full(TimePoint now) const {
    const double elapsed = started_ && now > last_ ? seconds_between(last_, now) : 0;
    return tokens_ + elapsed * per_second_ >= capacity_;
}

KeyedLimiter::KeyedLimiter(double capacity, double per_second, size_t max_keys)
    : capacity_(capacity), per_second_(per_second), max_keys_(max_keys) {}

TokenBucket* KeyedLimiter::bucket(const std::string& key, TimePoint now) {
    if (auto it = buckets_.find(key); it != buckets_.end()) return &it->second;
    if (buckets_.size() >= max_keys_) prune(now);
    if (buckets_.size() >= max_keys_) return nullptr;
    return &buckets_.emplace(key, TokenBucket(capacity_, per_second_)).first->second;
}

bool KeyedLimiter::take(const std::string& key, TimePoint now) {
    TokenBucket* b = bucket(key, now);
    return b && b->take(now);
}

bool KeyedLimiter::available(const std::string& key, TimePoint now) {
    TokenBucket* b = bucket(key, now);
    return b && b->available(now);
}

void KeyedLimiter::charge(const std::string& key, TimePoint now) {
    if (TokenBucket* b = bucket(key, now)) b->charge(now);
}

// Uses find rather than bucket(), so a refund never creates a bucket or prunes others.
void KeyedLimiter::refund(const std::string& key, TimePoint now) {
    if (const auto it = buckets_.find(key); it != buckets_.end()) it->second.refund(now);
}

void KeyedLimiter::prune(TimePoint now) {
    std::erase_if(buckets_, [now](auto& entry) { return entry.second.full(now); });
}
