/*
 * Hands the checked settings to a started engine and reads its figures back for the reports.
 * Exposure, gain and the auto-exposure switch go to the engine itself, the picture settings to its
 * processing context.
 */
#include "engine_controls.h"

#include "camera_report.h"
#include "imaging/frame_geometry.h"
#include "imaging/levels.h"
#include "imaging/measurement.h"
#include "imaging/measuring_rects.h"
#include "imaging/vignetting.h"

namespace cli {

void ApplyCaptureSettings(CommUsbRq5500& engine, const CaptureSettings& s) {
  engine.SetExposure(s.sensor.exposureUs);
  engine.SetGain(static_cast<uint16_t>(s.sensor.gain));
  engine.SetAutoExposureEnable(s.autoExposureOn ? 1 : 0);
  engine.WithContext([&](imaging::ProcessingContext* context) {
    // Without a context the picture settings are left out, while the three engine calls above
    // still stand.
    if (context == nullptr) return;
    imaging::SetAutoExposureTarget(context, static_cast<uint8_t>(s.target));
    imaging::SetHFlip(context, s.hflip ? 1 : 0);
    imaging::SetVFlip(context, s.vflip ? 1 : 0);
    const uint8_t low = static_cast<uint8_t>(s.levelRange[0]);
    const uint8_t high = static_cast<uint8_t>(s.levelRange[1]);
    // The command line offers one range for all four entries: --levels 16,235 fills lows with 16
    // and highs with 235.
    const uint8_t lows[4] = {low, low, low, low};
    const uint8_t highs[4] = {high, high, high, high};
    imaging::SetLevelRange(context, lows, highs);
    imaging::SetVignettingEnable(context, s.vignettingAmount != 0 ? 1 : 0);
    imaging::SetVignettingAmount(context, s.vignettingAmount);
    // Without --rect the context keeps the rectangle it has.
    if (s.hasRect) imaging::SetAERect(context, s.rectangle);
  });
}

std::string ExposureText(const CommUsbRq5500& engine) {
  return ExposureText(engine.LastProgrammedExposure(), engine.LastProgrammedGain());
}

void PrintStatistics(const CommUsbRq5500& engine) {
  PrintStatistics(engine.ReadStatistics(), ExposureText(engine));
}

}  // namespace cli
