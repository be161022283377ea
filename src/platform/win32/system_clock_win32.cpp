#include <windows.h>

#include "platform/clock.h"

namespace platform {
namespace {

class Win32Clock final : public Clock {
 public:
  // The low 32 bits are exactly GetTickCount, so TickCount wraps as the system's does.
  uint64_t NowMs() override { return GetTickCount64(); }
  void SleepMs(uint32_t ms) override { Sleep(ms); }
  int Wait(const TimedTry& attempt, uint32_t timeoutMs) override { return attempt(timeoutMs); }
};

}  // namespace

Clock& SystemClock() {
  static Win32Clock clock;
  return clock;
}

}  // namespace platform
