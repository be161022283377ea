#pragma once
// The one-shot request for the histograms of the next processed frame, with the callback that
// receives them and its argument. Any thread arms it; the streaming thread takes it. Each arming is
// taken at most once, a callback is always taken together with the argument it was armed with
// (two clients that request at once never get each other's argument), and taking never waits for
// a thread that is arming.
//
// Threads: Arm on any thread (armings take turns under a lock of their own, which the streaming
// thread never takes); Take on the streaming thread only.

#include <atomic>
#include <cstdint>

#include "platform/mutex.h"
#include "rq5500/rq5500_callbacks.h"  // dependency-free: the callback type applications give

namespace imaging {

class HistogramRequest {
 public:
  HistogramRequest() = default;
  HistogramRequest(const HistogramRequest&) = delete;
  HistogramRequest& operator=(const HistogramRequest&) = delete;

  // Replaces an arming not taken yet: the latest request counts. A null callback still asks for
  // the histograms (auto levels reads them), only nobody is called.
  void Arm(HistogramCallback callback, void* argument);
  // True, with the pair, when an arming came since the last take; false when none did, or when
  // one is being written at this moment (the next frame takes it).
  bool Take(HistogramCallback& callback, void*& argument);

 private:
  platform::Mutex armLock_;
  // Odd while an arming writes the pair; each arming adds 2. Sequentially consistent throughout,
  // as in the engine's callback slot: the streaming thread reads it once a frame.
  std::atomic<uint32_t> version_{0};
  std::atomic<HistogramCallback> callback_{nullptr};
  std::atomic<void*> argument_{nullptr};
  uint32_t takenVersion_ = 0;  // streaming thread
};

}  // namespace imaging
