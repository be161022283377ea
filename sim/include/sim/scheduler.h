#pragma once
// Runs the simulated camera's delayed work at clock times: through the test clock when one is
// installed (so virtual time drives it), else on a timer thread in real time.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "platform/thread.h"

namespace sim {

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs action once the current clock reaches atMs. Call without holding locks the action takes.
  void At(uint64_t atMs, std::function<void()> action);

 private:
  void RunTimer();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<uint64_t, std::function<void()>> actions_;
  bool stopping_ = false;
  platform::Thread timer_;
};

}  // namespace sim
