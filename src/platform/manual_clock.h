#pragma once
// A clock for tests whose time moves only when asked: by Advance, by a sleep (the sleeper's time
// passes at once), or by a wait that nothing ends, which jumps to its deadline after a short real
// grace period that lets other threads signal first. Scheduled actions run as time passes them.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "platform/clock.h"

namespace platform {

class ManualClock final : public Clock {
 public:
  explicit ManualClock(uint64_t startMs = 1000);

  uint64_t NowMs() override;
  void SleepMs(uint32_t ms) override;
  int Wait(const TimedTry& attempt, uint32_t timeoutMs) override;

  void Advance(uint64_t ms);
  // Runs action when the clock reaches atMs (at once when that time has passed).
  void At(uint64_t atMs, std::function<void()> action);

 private:
  void AdvanceTo(uint64_t targetMs);
  bool NextActionTime(uint64_t& atMs);

  std::mutex mutex_;
  uint64_t nowMs_;
  std::multimap<uint64_t, std::function<void()>> actions_;
};

}  // namespace platform
