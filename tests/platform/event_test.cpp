#include "platform/event.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/thread.h"

namespace platform {
namespace {

TEST(Event, AutoResetReleasesOneWaitAndClears) {
  Event event(EventReset::Auto);
  EXPECT_FALSE(WaitOne(event, 0));
  event.Set();
  EXPECT_TRUE(WaitOne(event, 0));
  EXPECT_FALSE(WaitOne(event, 0)) << "an auto-reset event must clear when a wait takes it";
}

TEST(Event, ManualResetStaysSetUntilReset) {
  Event event(EventReset::Manual, true);
  EXPECT_TRUE(WaitOne(event, 0));
  EXPECT_TRUE(WaitOne(event, 0));
  event.Reset();
  EXPECT_FALSE(WaitOne(event, 0));
}

TEST(Event, AutoResetSetWakesExactlyOneOfTwoWaiters) {
  Event event(EventReset::Auto);
  Event done(EventReset::Manual);
  std::atomic<int> woken{0};
  Thread first;
  Thread second;
  const auto waiter = [&] {
    if (WaitOne(event, 5000)) woken.fetch_add(1);
  };
  ASSERT_TRUE(first.Start(waiter));
  ASSERT_TRUE(second.Start(waiter));
  event.Set();
  // One waiter takes the event; the other stays blocked until a second Set.
  while (woken.load() == 0) SleepMs(1);
  SleepMs(50);
  EXPECT_EQ(woken.load(), 1);
  event.Set();
  first.Join();
  second.Join();
  EXPECT_EQ(woken.load(), 2);
}

TEST(WaitAny, ReportsLowestSetIndexAndConsumesOnlyThatEvent) {
  Event a(EventReset::Auto);
  Event b(EventReset::Auto);
  Event c(EventReset::Manual);
  Event* const events[] = {&a, &b, &c};
  EXPECT_EQ(WaitAny(events, 3, 0), kWaitTimeout);
  c.Set();
  b.Set();
  EXPECT_EQ(WaitAny(events, 3, 0), 1);
  EXPECT_EQ(WaitAny(events, 3, 0), 2) << "b was consumed, c (manual) stays set";
  EXPECT_EQ(WaitAny(events, 3, 0), 2);
}

TEST(WaitAny, WakesWhenAnotherThreadSets) {
  Event stop(EventReset::Manual);
  Event data(EventReset::Auto);
  Event* const events[] = {&stop, &data};
  Thread setter;
  ASSERT_TRUE(setter.Start([&] {
    SleepMs(20);
    data.Set();
  }));
  EXPECT_EQ(WaitAny(events, 2, 10000), 1);
  setter.Join();
}

TEST(WaitAny, TimesOutAfterRoughlyItsTime) {
  Event event(EventReset::Auto);
  Event* const events[] = {&event};
  const uint32_t start = TickCount();
  EXPECT_EQ(WaitAny(events, 1, 80), kWaitTimeout);
  EXPECT_GE(static_cast<uint32_t>(TickCount() - start), 50u);
}

TEST(WaitAny, RejectsBadArguments) {
  Event event(EventReset::Auto);
  Event* const withNull[] = {&event, nullptr};
  EXPECT_EQ(WaitAny(withNull, 2, 0), kWaitFailed);
  EXPECT_EQ(WaitAny(nullptr, 1, 0), kWaitFailed);
  Event* const one[] = {&event};
  EXPECT_EQ(WaitAny(one, 0, 0), kWaitFailed);
}

TEST(WaitAll, NeedsEveryEventAndConsumesAutoOnes) {
  Event a(EventReset::Auto);
  Event b(EventReset::Manual);
  Event* const events[] = {&a, &b};
  a.Set();
  EXPECT_EQ(WaitAll(events, 2, 0), kWaitTimeout);
  EXPECT_TRUE(WaitOne(a, 0)) << "a failed wait-all must not consume the events that were set";
  a.Set();
  b.Set();
  EXPECT_EQ(WaitAll(events, 2, 0), 0);
  EXPECT_FALSE(WaitOne(a, 0));
  EXPECT_TRUE(WaitOne(b, 0));
}

TEST(Event, LiveCountFollowsCreationAndDestruction) {
  const size_t before = LiveEventCount();
  {
    Event a(EventReset::Auto);
    Event b(EventReset::Manual);
    EXPECT_EQ(LiveEventCount(), before + 2);
  }
  EXPECT_EQ(LiveEventCount(), before);
}

}  // namespace
}  // namespace platform
