/*
 * Turns a time into a generator state, steps it and scales it to a range; callers carry the state
 * themselves.
 */
#include "device/minstd.h"

#include <ctime>

namespace device {

uint32_t MinstdSeed(uint64_t secondsSince1970) {
  const uint32_t seed = static_cast<uint32_t>(secondsSince1970 & 0xFFFFFFFFu) % kMinstdModulus;
  // Zero would stay zero at every step.
  return seed == 0 ? 1 : seed;
}

uint32_t MinstdSeedFromTime() { return MinstdSeed(static_cast<uint64_t>(std::time(nullptr))); }

uint32_t MinstdNext(uint32_t x) {
  return static_cast<uint32_t>((uint64_t{x} * 48271u) % kMinstdModulus);
}

uint32_t MinstdToRange(uint32_t x, uint32_t low, uint32_t high) {
  // 64 bits wide, so the full 32-bit range does not wrap to 0.
  const uint64_t span = uint64_t{high} - low + 1;
  const uint64_t offset = (uint64_t{x} - 1) * span / (kMinstdModulus - 1);
  return offset >= span ? high : low + static_cast<uint32_t>(offset);
}

}  // namespace device
