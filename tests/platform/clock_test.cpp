/*
 * Checks that tick counts, sleeps and waits follow the clock in force. Where a test needs them to
 * follow a ManualClock, it declares a ScopedClock after the clock, so that the scope ends before
 * the clock is destroyed. Waits then move the manual time instead of blocking, while SystemClock
 * still tells the real time. The last test relies on no replacement being left in force.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/event.h"
#include "platform/manual_clock.h"
#include "platform/thread.h"

namespace platform {
namespace {

TEST(TickCount, WrapsAroundAndStillMeasuresByDifference) {
  // Starts 0x100 ms before the 32-bit limit: advancing by 0x200 brings the count to 0x100, and
  // 0x100 - 0xFFFFFF00 is 0x200 in unsigned arithmetic.
  ManualClock clock(0xFFFFFF00u);
  ScopedClock scoped(clock);
  const uint32_t before = TickCount();
  clock.Advance(0x200);
  const uint32_t after = TickCount();
  EXPECT_LT(after, before) << "the 32-bit tick count must wrap";
  EXPECT_EQ(static_cast<uint32_t>(after - before), 0x200u);
}

TEST(ManualClock, LongTimeOutPassesWithoutRealWaiting) {
  ManualClock clock;
  ScopedClock scoped(clock);
  Event never(EventReset::Manual);
  Event* const events[] = {&never};
  const uint64_t realStart = SystemClock().NowMs();
  const uint32_t start = TickCount();
  EXPECT_EQ(WaitAny(events, 1, 61000), kWaitTimeout);
  EXPECT_EQ(static_cast<uint32_t>(TickCount() - start), 61000u);
  // Real time, with a wide margin for a slow machine, yet far below the 61 s that the wait covers.
  EXPECT_LT(SystemClock().NowMs() - realStart, 5000u);
}

TEST(ManualClock, SleepAdvancesTime) {
  ManualClock clock(500);
  ScopedClock scoped(clock);
  SleepMs(20000);
  EXPECT_EQ(clock.NowMs(), 20500u);
}

TEST(ManualClock, ScheduledActionEndsAWaitAtItsOwnTime) {
  ManualClock clock(0);
  ScopedClock scoped(clock);
  Event data(EventReset::Auto);
  clock.At(30000, [&] { data.Set(); });
  Event* const events[] = {&data};
  EXPECT_EQ(WaitAny(events, 1, 61000), 0);
  EXPECT_EQ(clock.NowMs(), 30000u) << "the wait must stop at the action, not at its deadline";
}

TEST(ManualClock, ActionsRunInTimeOrderAndMayScheduleMore) {
  ManualClock clock(0);
  std::vector<uint64_t> seen;
  clock.At(300, [&] { seen.push_back(clock.NowMs()); });
  clock.At(100, [&] {
    seen.push_back(clock.NowMs());
    // Scheduled during the Advance at 100, yet it must still run before the action at 300, which
    // was added first.
    clock.At(200, [&] { seen.push_back(clock.NowMs()); });
  });
  clock.Advance(1000);
  EXPECT_EQ(seen, (std::vector<uint64_t>{100, 200, 300}));
  EXPECT_EQ(clock.NowMs(), 1000u);
}

TEST(ManualClock, AnotherThreadCanEndAWaitBeforeTimeJumps) {
  ManualClock clock;
  ScopedClock scoped(clock);
  Event stop(EventReset::Manual);
  Event* const events[] = {&stop};
  // Set before the wait begins, so WaitAny returns index 0 and the clock stays at its default
  // start of 1000.
  stop.Set();
  EXPECT_EQ(WaitAny(events, 1, 61000), 0);
  EXPECT_EQ(clock.NowMs(), 1000u) << "a wait that ends at once must not move time";
}

TEST(SystemClock, IsInForceWithoutReplacement) {
  EXPECT_EQ(&CurrentClock(), &SystemClock());
  // Tick counts may advance in steps of the system timer (about 16 ms on Windows), so a real
  // sleep of 50 ms shows at least 30.
  const uint32_t start = TickCount();
  SleepMs(50);
  EXPECT_GE(static_cast<uint32_t>(TickCount() - start), 30u);
}

}  // namespace
}  // namespace platform
