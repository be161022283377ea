/*
 * Packs a stream's raw counters into the reported structure and derives two rates from them in
 * 64-bit integer arithmetic, so that the scaling cannot overflow.
 */
#include "engine/engine_statistics.h"

namespace {
int32_t RoundedRatio(uint64_t numerator, uint64_t denominator) {
  if (denominator == 0) return 0;
  // Half the denominator added first rounds to nearest: 2 good frames in 3 calls give (2000 + 1) /
  // 3 = 667.
  return static_cast<int32_t>((numerator + denominator / 2) / denominator);
}
}  // namespace

EngineStatistics MakeStatistics(uint32_t elapsedMs, uint32_t goodFrames, uint32_t captureCalls,
                                uint32_t readPasses) {
  EngineStatistics s{};
  s.elapsedMs = elapsedMs;
  s.goodFrames = static_cast<int32_t>(goodFrames);
  s.captureCalls = static_cast<int32_t>(captureCalls);
  s.successPerMille = RoundedRatio(uint64_t{goodFrames} * 1000, captureCalls);
  s.framesPer10s = RoundedRatio(uint64_t{goodFrames} * 10000, elapsedMs);
  s.readPasses = static_cast<int32_t>(readPasses);
  return s;
}
