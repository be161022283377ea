/*
 * Converts whole microseconds and gain units to fixed-point text with a set number of decimals.
 */
#include "pages/exposure_labels.h"

#include "pages/page_text.h"

namespace pages {
namespace {

constexpr double kMicrosecondsPerMillisecond = 1000.0;
constexpr int kMillisecondDecimals = 3;  // down to the microsecond
constexpr double kGainPerFactor = 100.0;
constexpr int kGainDecimals = 2;

}  // namespace

std::wstring ExposureTimeLabel(uint32_t timeUs) { return ExposureEditText(timeUs) + L"ms"; }

std::wstring ExposureEditText(uint32_t timeUs) {
  // The divisor is a double, so the fraction survives: 1500 us gives 1.5, shown as "1.500".
  return FixedPointText(timeUs / kMicrosecondsPerMillisecond, kMillisecondDecimals);
}

std::wstring GainLabel(uint16_t gain) {
  // For example, gain 250 gives 2.5, shown as "2.50".
  return FixedPointText(gain / kGainPerFactor, kGainDecimals);
}

}  // namespace pages
