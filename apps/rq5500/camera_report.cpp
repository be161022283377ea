/*
 * Formats scaled figures from the camera and the engine as text for people. The divisors are
 * floating-point, so the fractions survive the division.
 */
#include "camera_report.h"

#include <cstdio>

namespace cli {
namespace {

constexpr double kMicrosecondsPerMs = 1000.0;
constexpr double kGainPerUnit = 100.0;
constexpr double kMsPerSecond = 1000.0;
constexpr double kPerMilleToPercent = 10.0;
constexpr double kPer10sToPerSecond = 10.0;

}  // namespace

std::string ExposureText(uint32_t microseconds, uint32_t gain) {
  // For example, 110000 microseconds and a gain of 250 become "exposure 110.0 ms, gain 2.50x".
  char text[64];
  std::snprintf(text, sizeof text, "exposure %.1f ms, gain %.2fx",
                microseconds / kMicrosecondsPerMs, gain / kGainPerUnit);
  return text;
}

void PrintStatistics(const EngineStatistics& s, const std::string& exposure) {
  // A successPerMille of 987 prints as 98.7%, and a framesPer10s of 74 as 7.4 frames/s.
  std::printf(
      "%d frames in %.2f s (%.1f frames/s), %d of %d frame requests answered (%.1f%%), %d read "
      "passes; %s\n",
      s.goodFrames, s.elapsedMs / kMsPerSecond, s.framesPer10s / kPer10sToPerSecond, s.goodFrames,
      s.captureCalls, s.successPerMille / kPerMilleToPercent, s.readPasses, exposure.c_str());
}

}  // namespace cli
