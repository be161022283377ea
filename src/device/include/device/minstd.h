#pragma once
// The minimal standard generator the link draws its link word, handshake challenge and request
// numbers with, each draw seeded from the current time in seconds.

#include <cstdint>

namespace device {

constexpr uint32_t kMinstdModulus = 2147483647u;

// seed = seconds since 1970 (low 32 bits) modulo the modulus, 0 replaced by 1.
uint32_t MinstdSeed(uint64_t secondsSince1970);
uint32_t MinstdSeedFromTime();
// One step: x * 48271 mod (2^31 - 1), in 1 .. modulus - 1 for x in that range.
uint32_t MinstdNext(uint32_t x);
// Maps x in 1 .. modulus - 1 uniformly onto low .. high.
uint32_t MinstdToRange(uint32_t x, uint32_t low, uint32_t high);

}  // namespace device
