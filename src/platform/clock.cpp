/*
 * Sends the free time functions through one process-wide clock pointer, where null stands for the
 * system clock.
 */
#include "platform/clock.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<Clock*> g_clock{nullptr};
}  // namespace

Clock& CurrentClock() {
  // Pairs with the release store in SetClock, so a newly installed clock is seen fully built.
  Clock* clock = g_clock.load(std::memory_order_acquire);
  return clock != nullptr ? *clock : SystemClock();
}

void SetClock(Clock* clock) { g_clock.store(clock, std::memory_order_release); }

uint32_t TickCount() { return static_cast<uint32_t>(CurrentClock().NowMs()); }

void SleepMs(uint32_t ms) { CurrentClock().SleepMs(ms); }

}  // namespace platform
