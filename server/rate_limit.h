// Token buckets: a capacity that refills at a steady rate.
#pragma once

#include "clock.h"

#include <string>
#include <unordered_map>

class TokenBucket {
  public:
    TokenBucket(double capacity, double per_second);

    // Takes one token when there is one.
    bool take(TimePoint now);
    // At least one token is there (nothing is taken).
    bool available(TimePoint now);
    // Takes one token even below zero: repeated failures keep the bucket empty for longer.
    void charge(TimePoint now);
    // Gives back one token taken or charged for something that turned out not to count.
    void refund(TimePoint now);
    bool full(TimePoint now) const;

  private:
    void refill(TimePoint now);

    double capacity_;
    double per_second_;
    double tokens_;
    TimePoint last_{};
    bool started_ = false;
};

// One bucket per key (a client address, an account), created full on first use and forgotten by
// prune() once it is full again. Never holds more than `max_keys` buckets.
class KeyedLimiter {
  public:
    KeyedLimiter(double capacity, double per_second, size_t max_keys = 100000);

    bool take(const std::string& key, TimePoint now);
    bool available(const std::string& key, TimePoint now);
    void charge(const std::string& key, TimePoint now);
    void refund(const std::string& key, TimePoint now);
    void prune(TimePoint now);

  private:
    TokenBucket* bucket(const std::string& key, TimePoint now);

    double capacity_;
    double per_second_;
    size_t max_keys_;
    std::unordered_map<std::string, TokenBucket> buckets_;
};
