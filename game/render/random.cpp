/*
 * Keeps one xorshift state at file scope; seeding resets it and each draw advances it.
 */
#include "game/render/random.h"

namespace {
uint32_t g_state = 1;
}

void seed_random(uint32_t value) {
    // Under xorshift, a state of zero stays zero forever, so 0 is replaced by 1.
    g_state = value ? value : 1;
}

uint32_t next_random() {
    uint32_t s = g_state;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return g_state = s;
}

float random_unit() {
    return static_cast<float>(next_random() & 0xFFFF) / 65535.0f;
}
