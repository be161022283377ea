#pragma once
// Time as the rest of the system sees it: a millisecond clock that tests can replace, so time-outs
// of many seconds are exercised without waiting for them.

#include <cstdint>
#include <functional>

namespace platform {

constexpr uint32_t kInfinite = 0xFFFFFFFFu;
constexpr int kWaitTimeout = -1;
constexpr int kWaitFailed = -2;

// A blocking primitive the clock may drive: try(ms) waits for real up to ms and returns an event
// index, kWaitTimeout or kWaitFailed.
using TimedTry = std::function<int(uint32_t realMs)>;

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic milliseconds since an arbitrary origin.
  virtual uint64_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
  // Runs a wait of timeoutMs (kInfinite for none) in this clock's time.
  virtual int Wait(const TimedTry& attempt, uint32_t timeoutMs) = 0;
};

// The clock in force for the whole process: the system's, unless a test installed another.
Clock& CurrentClock();
Clock& SystemClock();
// Installs a replacement (nullptr restores the system clock). Not for use while other threads wait.
void SetClock(Clock* clock);

// 32-bit millisecond tick count; wraps after about 49.7 days, so compare ticks by subtraction.
uint32_t TickCount();
void SleepMs(uint32_t ms);

// Installs a clock for the life of a scope.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock) { SetClock(&clock); }
  ~ScopedClock() { SetClock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace platform
