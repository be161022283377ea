#pragma once
// A clock for tests whose time moves only when asked: by Advance, by a sleep (the sleeper's time
// passes at once), or by a wait that nothing ends, which jumps to its deadline after a short real
// grace period that lets other threads signal first. Scheduled actions run as time passes them.
// A follower (a simulated device in another process, say) keeps the same time.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "platform/clock.h"

namespace platform {

// A clock elsewhere that keeps a ManualClock's time: its own pending work bounds each step of time,
// and it is moved along with every step. Called without the clock's lock, from any thread.
class ClockFollower {
 public:
  // Returns once the follower has taken every request sent to it so far, so that what those
  // requests finished at once is visible; then the earliest time it has work at, if any.
  virtual bool Settle(uint64_t& nextActionMs) = 0;
  // Moves the follower's time to nowMs, running the work that falls due.
  virtual void AdvanceTo(uint64_t nowMs) = 0;

 protected:
  ~ClockFollower() = default;
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(uint64_t startMs = 1000);

  uint64_t NowMs() override;
  void SleepMs(uint32_t ms) override;
  int Wait(const TimedTry& attempt, uint32_t timeoutMs) override;

  void Advance(uint64_t ms);
  // Runs action when the clock reaches atMs (at once when that time has passed).
  void At(uint64_t atMs, std::function<void()> action);
  // Time of the earliest scheduled action, of this clock or its follower; false when none.
  bool NextActionTime(uint64_t& atMs);
  // nullptr ends the following. Set it while no other thread uses the clock.
  void SetFollower(ClockFollower* follower) { follower_ = follower; }

 private:
  void AdvanceTo(uint64_t targetMs);
  bool NextLocalActionTime(uint64_t& atMs);

  std::mutex mutex_;
  uint64_t nowMs_;
  std::multimap<uint64_t, std::function<void()>> actions_;
  ClockFollower* follower_ = nullptr;
};

}  // namespace platform
