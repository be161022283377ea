/*
 * Turns exposure times and gains into counts and codes for the sensor, clamping exposures to the
 * supported range first.
 */
#include "device/sensor_conversions.h"

#include <algorithm>
#include <cmath>

#include "device/sensor_timing.h"

namespace device {

uint32_t LimitExposure(uint32_t microseconds) {
  return std::clamp(microseconds, kMinExposureUs, kMaxExposureUs);
}

void ExposureToLines(uint8_t level, uint32_t microseconds, uint16_t& lines, uint16_t& leftover) {
  const double clockMHz = kPixelClockMHz[level == 1 ? 1 : 0];
  uint32_t clocks = static_cast<uint32_t>(std::floor(LimitExposure(microseconds) * clockMHz));
  // At least one clock remains after the offset. At level 0, 10000 us is 143182 clocks, less 800
  // is 142382: 78 lines and 1202 left over.
  clocks = std::max(clocks, kExposureOffsetClocks + 1) - kExposureOffsetClocks;
  lines = static_cast<uint16_t>(clocks / kLineClocks);
  leftover = static_cast<uint16_t>(clocks - uint32_t{lines} * kLineClocks);
}

void SplitExposure(uint8_t level, uint32_t microseconds, uint32_t& frames, uint32_t& remainderUs) {
  const double period = kFramePeriodUs[level == 1 ? 1 : 0];
  const uint32_t t = LimitExposure(microseconds);
  frames = static_cast<uint32_t>(std::floor(t / period));
  // At level 1, 200000 us holds 3 periods, 199478 us rounded down, leaving 522.
  remainderUs = t - static_cast<uint32_t>(std::floor(frames * period));
}

uint16_t GainToCode(uint16_t gain) {
  const uint16_t m = static_cast<uint16_t>(std::lround(gain * double{kGainScale} / 100.0));
  // A scaled value outside 773 to 3865 gets the unity code, not the nearest limit. Gain 100 scales
  // to 773, about 17.76 dB, which gives code 335.
  if (m < kGainScale || m > 5 * kGainScale) return kUnityGainCode;
  const double db = 20.0 * std::log10(m / 100.0);
  return static_cast<uint16_t>(std::floor((db - kGainOffsetDb) / kGainStepDb));
}

}  // namespace device
