#pragma once
// The integer form of a level table, which the vector path evaluates instead of looking bytes up:
// entry(x) = 0 for x <= low, else min(255, q(min(x - low, span))), where
// q(a) = (((a * inputScale + offset) * multiplier) >> 16) >> shift equals trunc(a * 255.0 / span)
// for every a in 0..span, all intermediate values fitting 16 bits.

#include <cstdint>

namespace imaging::kernels {

struct LevelRamp {
  uint8_t low;
  uint8_t span;  // 1..255
  uint16_t inputScale;
  uint16_t offset;
  uint16_t multiplier;
  uint8_t shift;  // 1..15
};

// The ramp whose entries equal the table's, or false when the table is no such ramp.
bool RampFromTable(const uint8_t table[256], LevelRamp& ramp);
// The ramp for low and span (span 1..255), whether or not it was built from a table.
LevelRamp MakeRamp(uint8_t low, uint8_t span);
uint8_t EvaluateRamp(const LevelRamp& ramp, uint8_t x);

}  // namespace imaging::kernels
