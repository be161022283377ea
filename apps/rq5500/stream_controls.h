#pragma once
// What the stream command sets and reads on the capture filter, as any application would: through
// its control interfaces IVexlo and IVexloInternal. The user's settings once the stream runs, the
// exposure in use, the camera's counters and its transfer state.

#include <string>

#include "capture_options.h"
#include "device/dtusb_rq5500.h"
#include "rq5500/rq5500_interfaces.h"

namespace cli {

// Holds the filter's two interfaces for as long as the command streams. The progress display
// reads from the command's thread while the filter's threads stream, which the interfaces allow.
class StreamControls {
 public:
  // null interfaces when filter does not answer them.
  explicit StreamControls(IUnknown* filter);
  ~StreamControls();
  StreamControls(const StreamControls&) = delete;
  StreamControls& operator=(const StreamControls&) = delete;

  // False when the filter lacks the interfaces.
  bool Found() const { return vexlo_ != nullptr && internal_ != nullptr; }
  // After the graph runs: a stream's start replaces the settings the interfaces reach, apart from
  // the persisted ones. False when the filter refused one.
  bool Apply(const CaptureSettings& settings);
  // "exposure 110.0 ms, gain 1.00x": what the stream uses now.
  std::string ExposureText();
  // One line of the counters since the stream started; the filter offers them in factory mode.
  void PrintStatistics();
  device::TransferState TransferState();

 private:
  IVexlo* vexlo_ = nullptr;
  IVexloInternal* internal_ = nullptr;
};

}  // namespace cli
