/*
 * Passes each stream request on to the shared engine helpers or the engine itself, so the filter
 * must already hold an engine when these are called.
 */
#include "stream_controls.h"

#include "engine/comm_usb_rq5500.h"
#include "engine_controls.h"

namespace cli {

void ApplyStreamSettings(COrtu& filter, const CaptureSettings& settings) {
  ApplyCaptureSettings(*filter.Engine(), settings);
}

std::string StreamExposureText(const COrtu& filter) { return ExposureText(*filter.Engine()); }

void PrintCameraStatistics(const COrtu& filter) { PrintStatistics(*filter.Engine()); }

device::TransferState StreamTransferState(const COrtu& filter) {
  return filter.Engine()->GetTransferState();
}

}  // namespace cli
