#pragma once
// What both stream commands do once their graph runs: follow the stream until the frames came or
// it failed, showing the progress, then stop it and report the rate at which the frames arrived.
// A stream fails when the graph reports an error, when the camera goes, and when no first frame
// came within the time a frame can take at most.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "device/dtusb_rq5500.h"

namespace cli {

// How long one wait of a running stream lasts at most: how often the progress is shown.
constexpr uint32_t kStreamProgressMs = 100;

// How long the first frame of a stream that starts with an exposure of exposureUs may take: the
// exposure and the time a frame read waits for the camera.
uint32_t FirstFrameLimitMs(uint32_t exposureUs);

// When the wanted samples arrived: the first and the last, for the rate. Note runs on the
// streaming thread, the rest on the program's.
class ArrivalTimes {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ArrivalTimes(uint32_t wanted) : wanted_(wanted) {}
  // Sample index (counted from 0) arrived at the time.
  void Note(uint32_t index, Clock::time_point at);
  // The seconds from the first wanted sample to the last; 0 until the last came.
  double Span() const;

 private:
  const uint32_t wanted_;
  std::atomic<Clock::rep> first_{0};
  std::atomic<Clock::rep> last_{0};
  std::atomic<bool> lastCame_{false};
};

enum class StreamWait { kAllArrived, kAborted, kWaiting };

// A running graph as the loop sees it.
struct RunningStream {
  // Waits up to kStreamProgressMs for the rest of the frames or the end of the stream.
  std::function<StreamWait()> wait;
  // The frames that arrived so far.
  std::function<uint32_t()> count;
  std::function<void()> stop;
  // Whether the camera is still attached, as far as the program can see.
  std::function<bool()> cameraPresent;
  // What the progress line shows after the count (the exposure in use).
  std::function<std::string()> progressDetail;
  std::function<device::TransferState()> transferState;
  const ArrivalTimes* arrivals;
};

// Follows the stream until `frames` frames arrived or it failed, stops it and reports the frames
// per second through `source` (as the report names it); returns the exit code, with the failure
// said in one line.
int FollowStream(const RunningStream& stream, uint32_t frames, bool progress, const char* source,
                 uint32_t firstFrameLimitMs);

}  // namespace cli
