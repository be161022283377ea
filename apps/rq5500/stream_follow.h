#pragma once
// What both stream commands do once their graph runs: follow the stream until the frames came or
// it failed, showing the progress, then stop it and report the rate and the camera's counters.

#include <cstdint>
#include <functional>

#include "stream_controls.h"

namespace cli {

// How long one wait of a running stream lasts at most: how often the progress is shown.
constexpr uint32_t kStreamProgressMs = 100;

enum class StreamWait { kAllArrived, kAborted, kWaiting };

// A running graph as the loop sees it.
struct RunningStream {
  // Waits up to kStreamProgressMs for the rest of the frames or the end of the stream.
  std::function<StreamWait()> wait;
  // The frames that arrived so far.
  std::function<uint32_t()> count;
  std::function<void()> stop;
};

// Follows the stream until `frames` frames arrived or it was aborted, stops it and reports the
// frames per second through `source` (as the report names it); returns the exit code.
int FollowStream(const RunningStream& stream, StreamControls& controls, uint32_t frames,
                 bool progress, const char* source);

}  // namespace cli
