#pragma once
// What the stream command sets and reads on the capture filter: the user's settings once the
// stream runs, the exposure last programmed, the camera's counters and its transfer state. For now
// this reaches through the filter to its camera engine; the filter's own control interfaces are to
// take it over.

#include <string>

#include "capture_options.h"
#include "device/dtusb_rq5500.h"
#include "filter/ortu.h"

namespace cli {

// After the graph runs: the stream's start replaced the engine's context.
void ApplyStreamSettings(COrtu& filter, const CaptureSettings& settings);
std::string StreamExposureText(const COrtu& filter);
void PrintCameraStatistics(const COrtu& filter);
device::TransferState StreamTransferState(const COrtu& filter);

}  // namespace cli
