#pragma once
// The camera's frame rates as capture programs see them: one frame period per read-out speed level
// (0 slow, 1 fast), in the 100-ns units of frame intervals, and the span of intervals a format may
// ask for. A level is chosen by the interval asked for: the slowest level that still delivers at
// least that rate.

#include <cstdint>

#include "device/sensor_timing.h"

namespace frame_rates {

constexpr int kLevelCount = 2;
constexpr uint8_t kSlowLevel = 0;
constexpr uint8_t kFastLevel = 1;
constexpr int64_t kUnitsPerSecond = 10000000;
constexpr double kUnitsPerMicrosecond = 10.0;

// A level's frame period in 100-ns units, to the nearest unit.
constexpr int64_t PeriodOfLevel(uint8_t level) {
  return static_cast<int64_t>(device::kFramePeriodUs[level] * kUnitsPerMicrosecond + 0.5);
}

// A level's rate rounded down to half a frame per second, the round figure a program asks for
// (7.5 and 15 frames per second, each a little slower than the camera's true rate), as the
// interval of that rate rounded up.
constexpr int64_t NominalIntervalOfLevel(uint8_t level) {
  const auto halfFramesPerSecond =
      static_cast<int64_t>(2 * kUnitsPerSecond / (device::kFramePeriodUs[level] * 10.0));
  return (2 * kUnitsPerSecond + halfFramesPerSecond - 1) / halfFramesPerSecond;
}

// From the fast level's true period, which GetFrameRateList reports and a program may ask for, to
// the slow level's round rate: both levels' periods and round rates lie inside.
constexpr int64_t kShortestInterval = PeriodOfLevel(kFastLevel);
constexpr int64_t kLongestInterval = NominalIntervalOfLevel(kSlowLevel);

// The slowest level whose period is not longer than interval; false for an interval outside the
// span, which no level can deliver.
constexpr bool LevelForInterval(int64_t interval, uint8_t* level) {
  if (interval < kShortestInterval || interval > kLongestInterval) return false;
  *level = interval >= PeriodOfLevel(kSlowLevel) ? kSlowLevel : kFastLevel;
  return true;
}

}  // namespace frame_rates
