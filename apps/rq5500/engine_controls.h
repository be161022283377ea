#pragma once
// What the picture commands set and read on a camera engine: the user's settings, applied to the
// engine's context of the running stream, and the reports of exposure and statistics.

#include <string>

#include "capture_options.h"
#include "engine/comm_usb_rq5500.h"

namespace cli {

// On the running stream's context: a stream start replaces the context (only persisted settings
// survive that), so this comes after the start.
void ApplyCaptureSettings(CommUsbRq5500& engine, const CaptureSettings& settings);
// "exposure 110.0 ms, gain 1.00x": what the camera was last told.
std::string ExposureText(const CommUsbRq5500& engine);
// One line of the engine's acquisition counters since the stream started, with ExposureText.
void PrintStatistics(const CommUsbRq5500& engine);

}  // namespace cli
