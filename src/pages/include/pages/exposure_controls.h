#pragma once
// The Exposure page's rules for its controls: which ones auto exposure leaves to the user, and
// what the two Defaults buttons set.

#include <cstdint>

namespace pages {

// Controls the user may work; the vignetting sliders simply follow the Vignetting check box.
struct ExposureControlsEnabled {
  bool targetSlider;
  bool timeSlider;
  bool timeButton;
  bool gainSlider;
};
// With auto exposure on, the camera chooses time and gain and the user only sets the target.
ExposureControlsEnabled ExposureEnabling(bool autoExposure);

// What the exposure Defaults button sets.
constexpr uint8_t kDefaultAutoExposureTarget = 120;
constexpr uint32_t kDefaultExposureTimeUs = 110000;
constexpr uint16_t kDefaultGain = 100;
// What the vignetting Defaults button sets: no correction, mid point half way (slider 50).
constexpr double kDefaultVignettingAmount = 0.0;
constexpr double kDefaultVignettingMidPoint = 0.125;

}  // namespace pages
