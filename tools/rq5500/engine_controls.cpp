#include "engine_controls.h"

#include <cstdio>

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
  engine.WithContext([&](ProcessingContext* context) {
    // Without a context the picture settings are skipped silently, though exposure and gain have
    // already been set.
    if (context == nullptr) return;
    SetAutoExposureTarget(context, static_cast<uint8_t>(s.target));
    SetHFlip(context, s.hflip ? 1 : 0);
    SetVFlip(context, s.vflip ? 1 : 0);
    const uint8_t low = static_cast<uint8_t>(s.levelRange[0]);
    const uint8_t high = static_cast<uint8_t>(s.levelRange[1]);
    // The one pair fills all four slots: 16,235 gives {16, 16, 16, 16} and {235, 235, 235, 235}.
    const uint8_t lows[4] = {low, low, low, low};
    const uint8_t highs[4] = {high, high, high, high};
    SetLevelRange(context, lows, highs);
    // Only an amount of exactly 0 turns the correction off; negative ones keep it on.
    SetVignettingEnable(context, s.vignettingAmount != 0 ? 1 : 0);
    SetVignettingAmount(context, s.vignettingAmount);
    if (s.hasRect) SetAERect(context, s.rectangle);
  });
}

std::string ExposureText(const CommUsbRq5500& engine) {
  char text[64];
  std::snprintf(text, sizeof text, "exposure %.1f ms, gain %.2fx",
                engine.LastProgrammedExposure() / 1000.0, engine.LastProgrammedGain() / 100.0);
  return text;
}

void PrintStatistics(const CommUsbRq5500& engine) {
  const EngineStatistics s = engine.ReadStatistics();
  std::printf(
      "%d frames in %.2f s (%.1f frames/s), %d of %d frame requests answered (%.1f%%), %d read "
      "passes; %s\n",
      s.goodFrames, s.elapsedMs / 1000.0, s.framesPer10s / 10.0, s.goodFrames, s.captureCalls,
      s.successPerMille / 10.0, s.readPasses, ExposureText(engine).c_str());
}

}  // namespace cli
