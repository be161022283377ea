/*
 * Converts between slider positions and camera values without keeping any state. The time
 * functions share one cube-root curve whose ends come from TimeSliderMin and TimeSliderMax, so
 * both directions need the same time range to agree. Time and vignetting conversions truncate, and
 * a position converted there and back may come out one lower.
 */
#include "pages/exposure_scale.h"

#include <cmath>

#include "pages/truncation.h"

namespace pages {
namespace {

constexpr double kMicrosecondsPerMillisecond = 1000.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerHalfTurn = 180.0;
// Radians per degree of position, and the factor back written out as the literal 0.6 pi; the
// round trip's last bit, and so which positions come back one lower, depends on both as they are.
constexpr double kAmountPerDegree = 0.6;
constexpr double kAmountBackDivisor = 1.8849555921538759;
constexpr double kMidPointPositions = 100.0;
constexpr double kMidPointMax = 0.25;
constexpr double kMidPointBackFactor = 4.0;  // 1 / kMidPointMax

uint32_t ClampUnsigned(uint32_t value, uint32_t low, uint32_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

}  // namespace

uint32_t TimeSliderMin(uint32_t minTimeUs, uint32_t maxTimeUs) {
  // As a double, it keeps the product below out of 32-bit arithmetic, which it would overflow.
  const double max = maxTimeUs;
  // Adding 1 before truncating moves the end up to a position whose time is not too short: the
  // root gives 770.38, so 771, which stands for 127.3 us, where 770 would stand for 126.8.
  return TruncateSaturated<uint32_t>(
      std::cbrt(minTimeUs * max * max) / kMicrosecondsPerMillisecond + 1.0);
}

uint32_t TimeSliderMax(uint32_t maxTimeUs) {
  return TruncateSaturated<uint32_t>(maxTimeUs / kMicrosecondsPerMillisecond);
}

uint32_t TimeToSlider(uint32_t timeUs, uint32_t minTimeUs, uint32_t maxTimeUs) {
  const double sliderMax = TimeSliderMax(maxTimeUs);
  const uint32_t position = TruncateSaturated<uint32_t>(
      sliderMax * std::cbrt(timeUs / (kMicrosecondsPerMillisecond * sliderMax)));
  // The shortest time needs the clamp: 127 us gives 770, one below the slider's end.
  return ClampUnsigned(position, TimeSliderMin(minTimeUs, maxTimeUs), TimeSliderMax(maxTimeUs));
}

uint32_t SliderToTime(uint32_t position, uint32_t minTimeUs, uint32_t maxTimeUs) {
  const uint32_t sliderMax = TimeSliderMax(maxTimeUs);
  if (position == TimeSliderMin(minTimeUs, maxTimeUs)) return minTimeUs;
  if (position == sliderMax) return maxTimeUs;
  // Position 30000 of 60000 gives 0.5, cubed 0.125, and so 7500000 us.
  const double ratio = position / static_cast<double>(sliderMax);
  const uint32_t timeUs = TruncateSaturated<uint32_t>(kMicrosecondsPerMillisecond * sliderMax *
                                                      (ratio * ratio * ratio));
  return ClampUnsigned(timeUs, minTimeUs, maxTimeUs);
}

// A position above 255 would wrap, 256 to 0; kTargetSliderRange stays below that.
uint8_t TargetFromSlider(int position) { return static_cast<uint8_t>(position & 0xFF); }

uint16_t GainFromSlider(int position) { return static_cast<uint16_t>(position & 0xFFFF); }

double VignettingAmountFromSlider(int position) {
  return position * kPi / kDegreesPerHalfTurn * kAmountPerDegree;
}

int SliderFromVignettingAmount(double amount) {
  return TruncateSaturated<int>(amount * kDegreesPerHalfTurn / kAmountBackDivisor);
}

double VignettingMidPointFromSlider(int position) {
  return position / kMidPointPositions * kMidPointMax;
}

int SliderFromVignettingMidPoint(double midPoint) {
  return TruncateSaturated<int>(midPoint * kMidPointPositions * kMidPointBackFactor);
}

}  // namespace pages
