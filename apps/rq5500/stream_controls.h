#pragma once
// What the stream command sets and reads on the capture filter, as any application would: through
// its control interfaces IVexlo, IVexloInternal and IVexloInstance and its IBaseFilter. The camera
// to stream from, whether the filter runs, the user's settings once it does, the exposure in use,
// the camera's counters and its transfer state.

#include <cstdint>
#include <string>

#include "capture_options.h"
#include "device/dtusb_rq5500.h"
#include "rq5500/rq5500_interfaces.h"
#include "system/dshow.h"

namespace cli {

// Holds the filter's two interfaces for as long as the command streams. The progress display
// reads from the command's thread while the filter's threads stream, which the interfaces allow.
class StreamControls {
 public:
  // null interfaces when filter does not answer them.
  explicit StreamControls(IBaseFilter* filter);
  ~StreamControls();
  StreamControls(const StreamControls&) = delete;
  StreamControls& operator=(const StreamControls&) = delete;

  // False when the filter lacks the interfaces.
  bool Found() const { return vexlo_ != nullptr && internal_ != nullptr && instance_ != nullptr; }
  // Before the stream runs: the camera of the instance string; an empty one keeps the first. False
  // when the filter refused it.
  bool ChooseCamera(const std::wstring& instance);
  // Whether the filter itself runs (a graph may report running when a filter could not start).
  bool Running();
  // Before Apply: how long the first frame may take, with the exposure the stream starts with
  // (the filter's stored one) or the one the settings set, whichever is longer.
  uint32_t FirstFrameLimitMs(const CaptureSettings& settings);
  // After the graph runs: a stream's start replaces the settings the interfaces reach, apart from
  // the persisted ones. False when the filter refused one.
  bool Apply(const CaptureSettings& settings);
  // "exposure 110.0 ms, gain 1.00x": what the stream uses now.
  std::string ExposureText();
  // "camera: " and one line of the counters since the stream started, which the filter offers in
  // factory mode; without them, why, the transfer state and the exposure.
  void PrintStatistics();
  device::TransferState TransferState();

 private:
  IBaseFilter* filter_ = nullptr;
  IVexlo* vexlo_ = nullptr;
  IVexloInternal* internal_ = nullptr;
  IVexloInstance* instance_ = nullptr;
};

}  // namespace cli
