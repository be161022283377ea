/*
 * Makes the target slider and the manual controls exclusive: true enables only the target, false
 * the other three.
 */
#include "pages/exposure_controls.h"

namespace pages {

ExposureControlsEnabled ExposureEnabling(bool autoExposure) {
  ExposureControlsEnabled enabled;
  enabled.targetSlider = autoExposure;
  enabled.timeSlider = !autoExposure;
  enabled.timeButton = !autoExposure;
  enabled.gainSlider = !autoExposure;
  return enabled;
}

}  // namespace pages
