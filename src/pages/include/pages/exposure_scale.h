#pragma once
// The Exposure page's slider scales: slider position <-> camera value for the exposure time (a
// cube-root scale, so that short times get fine steps), the auto-exposure target, the gain and the
// vignetting amount and mid point.

#include <cstdint>

namespace pages {

// The camera's shortest and longest exposure times.
constexpr uint32_t kExposureTimeMinUs = 127;
constexpr uint32_t kExposureTimeMaxUs = 60000000;

// A slider's range of positions.
struct SliderRange {
  int min;
  int max;
};
constexpr SliderRange kTargetSliderRange = {4, 255};
constexpr SliderRange kGainSliderRange = {100, 500};  // 100 is 1.00x
constexpr SliderRange kVignettingAmountSliderRange = {-100, 100};
constexpr SliderRange kVignettingMidPointSliderRange = {0, 100};

// The exposure-time slider's ends for the times minTimeUs ... maxTimeUs (771 ... 60000 for the
// camera's range). Positions grow with the cube root of the time: position p stands for
// 1000 x max x (p / max)^3 microseconds, where max = TimeSliderMax.
uint32_t TimeSliderMin(uint32_t minTimeUs = kExposureTimeMinUs,
                       uint32_t maxTimeUs = kExposureTimeMaxUs);
uint32_t TimeSliderMax(uint32_t maxTimeUs = kExposureTimeMaxUs);
// Exposure time -> slider position, clamped to the slider's ends.
uint32_t TimeToSlider(uint32_t timeUs, uint32_t minTimeUs = kExposureTimeMinUs,
                      uint32_t maxTimeUs = kExposureTimeMaxUs);
// Slider position -> exposure time; the ends give exactly the shortest and longest times.
uint32_t SliderToTime(uint32_t position, uint32_t minTimeUs = kExposureTimeMinUs,
                      uint32_t maxTimeUs = kExposureTimeMaxUs);

// The target is one byte and the gain 16 bits of a position, as the camera takes them.
uint8_t TargetFromSlider(int position);
uint16_t GainFromSlider(int position);

// The vignetting amount in radians: a position is 0.6 degree, so +-100 are +-pi/3. Reading an
// amount back truncates, so that 100 comes back as 99 (the round trip gives 99.99999999999999).
double VignettingAmountFromSlider(int position);
int SliderFromVignettingAmount(double amount);
// The mid point: 100 positions for 0 ... 0.25, read back with the same truncation (29, 57 and 58
// come back one lower).
double VignettingMidPointFromSlider(int position);
int SliderFromVignettingMidPoint(double midPoint);

}  // namespace pages
