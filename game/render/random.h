// The program's shared random generator: xorshift-32 (shifts 13, 17, 5). One sequence serves
// every Part, so the order of draws matters where pictures must come out the same each run.
#pragma once

#include <cstdint>

void seed_random(uint32_t value);
uint32_t next_random();
// (low 16 bits of the next value) / 65535: a float in [0, 1].
float random_unit();
