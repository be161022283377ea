/*
 * Exercises the wait rules of events: a completed wait consumes an auto-reset event, while a
 * manual-reset one stays set until Reset. A zero timeout turns a wait into a probe of the current
 * state, but a successful probe of an auto-reset event takes its signal, so the order of the
 * expectations matters. Tests that need a blocked wait run it on a Thread and sleep briefly so it
 * can block. Results that thread leaves in plain variables are read after Join or after an atomic
 * flag it sets last.
 */
#include "platform/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "platform/thread.h"

namespace platform {
namespace {

// How long a wait that another thread ends may take on a loaded machine; a passing test never
// waits this long.
constexpr uint32_t kPatienceMs = 10000;

// Polls until done() holds; false when it does not for timeoutMs.
bool Eventually(const std::function<bool()>& done, uint32_t timeoutMs = kPatienceMs) {
  const uint32_t start = TickCount();
  // The condition is tested before the deadline, so one that already holds succeeds even with a
  // timeout of 0.
  while (!done()) {
    // Unsigned subtraction survives a wrap of the tick counter: from 0xFFFFFFF0 to 0x10 it gives
    // 32 ms.
    if (static_cast<uint32_t>(TickCount() - start) >= timeoutMs) return false;
    SleepMs(1);
  }
  return true;
}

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
    // A wait that times out is not counted, so a lost wake-up shows as a total below 2.
    if (WaitOne(event, kPatienceMs)) woken.fetch_add(1);
  };
  ASSERT_TRUE(first.Start(waiter));
  ASSERT_TRUE(second.Start(waiter));
  event.Set();
  // One waiter takes the event; the other stays blocked until a second Set.
  EXPECT_TRUE(Eventually([&] { return woken.load() > 0; }));
  // Gives a wrongly released second waiter time to count itself before the check.
  SleepMs(50);
  EXPECT_EQ(woken.load(), 1);
  // Releases the remaining waiter; without it the Joins would last until its timeout.
  event.Set();
  first.Join();
  second.Join();
  EXPECT_EQ(woken.load(), 2);
}

TEST(Event, ManualResetSetReleasesEveryWaitItCompletes) {
  Event gate(EventReset::Manual);
  Event missing(EventReset::Auto);
  Event* const gateAndMissing[] = {&gate, &missing};
  std::atomic<int> released{0};
  std::atomic<bool> allDone{false};
  // Starts as a failure, so that a result that was not stored cannot pass for the 0 of success.
  int allResult = kWaitFailed;
  Thread waiters[3];
  Thread all;
  for (Thread& waiter : waiters) {
    ASSERT_TRUE(waiter.Start([&] {
      if (WaitOne(gate, kPatienceMs)) released.fetch_add(1);
    }));
  }
  ASSERT_TRUE(all.Start([&] {
    allResult = WaitAll(gateAndMissing, 2, kPatienceMs);
    allDone = true;
  }));
  SleepMs(30);  // lets every wait block before the Set
  gate.Set();
  for (Thread& waiter : waiters) waiter.Join();
  EXPECT_EQ(released.load(), 3);
  EXPECT_FALSE(allDone.load()) << "a wait-all still missing an event must stay blocked";
  missing.Set();
  all.Join();
  EXPECT_EQ(allResult, 0);
}

TEST(Event, SetAfterATimedOutWaitStaysForTheNextWait) {
  Event event(EventReset::Auto);
  Event other(EventReset::Auto);
  Event* const both[] = {&other, &event};
  EXPECT_EQ(WaitAny(both, 2, 20), kWaitTimeout);
  event.Set();
  // Index 1 is the event just set. Had the timed-out wait kept a claim on it, the signal would be
  // spent and this probe would time out.
  EXPECT_EQ(WaitAny(both, 2, 0), 1);
}

TEST(WaitAny, ReportsLowestSetIndexAndConsumesOnlyThatEvent) {
  Event a(EventReset::Auto);
  Event b(EventReset::Auto);
  Event c(EventReset::Manual);
  Event* const events[] = {&a, &b, &c};
  EXPECT_EQ(WaitAny(events, 3, 0), kWaitTimeout);
  c.Set();
  b.Set();
  // c was set first, yet b at index 1 wins over c at index 2: position in the array decides, not
  // the order of the Sets.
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
  EXPECT_EQ(WaitAny(events, 2, kPatienceMs), 1);
  setter.Join();
}

TEST(WaitAny, TimesOutAfterRoughlyItsTime) {
  Event event(EventReset::Auto);
  Event* const events[] = {&event};
  const uint32_t start = TickCount();
  EXPECT_EQ(WaitAny(events, 1, 80), kWaitTimeout);
  // The bound lies 30 ms under the requested 80 to allow for a coarse tick counter; there is no
  // upper bound, since a loaded machine may wake late.
  EXPECT_GE(static_cast<uint32_t>(TickCount() - start), 50u);
}

TEST(WaitAny, RejectsBadArguments) {
  Event event(EventReset::Auto);
  // The valid event comes first, so the null at index 1 must fail the whole call.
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
  // The probe above took the signal, so a has to be set again.
  a.Set();
  b.Set();
  EXPECT_EQ(WaitAll(events, 2, 0), 0);
  EXPECT_FALSE(WaitOne(a, 0));
  EXPECT_TRUE(WaitOne(b, 0));
}

// A wait-all that still misses an event leaves an auto-reset Set to a wait that can use it, and
// takes the event itself once everything it needs is set.
TEST(WaitAll, LeavesASharedAutoResetEventToAWaitThatCanUseIt) {
  Event shared(EventReset::Auto);
  Event other(EventReset::Manual);
  Event* const both[] = {&shared, &other};
  std::atomic<bool> allDone{false};
  std::atomic<bool> oneDone{false};
  int allResult = kWaitFailed;
  bool oneTook = false;
  Thread all;
  Thread one;
  ASSERT_TRUE(all.Start([&] {
    allResult = WaitAll(both, 2, kPatienceMs);
    allDone = true;
  }));
  SleepMs(30);  // the wait-all blocks first, and so is the older wait on the shared event
  ASSERT_TRUE(one.Start([&] {
    oneTook = WaitOne(shared, kPatienceMs);
    oneDone = true;
  }));
  SleepMs(30);
  // The wait-all cannot complete while other is unset, so the newer single wait gets this signal.
  shared.Set();
  ASSERT_TRUE(Eventually([&] { return oneDone.load(); }));
  EXPECT_TRUE(oneTook);
  other.Set();
  SleepMs(30);
  EXPECT_FALSE(allDone.load()) << "the other wait consumed the shared event";
  // With other still set, this second signal is the last thing the wait-all needs.
  shared.Set();
  all.Join();
  one.Join();
  EXPECT_EQ(allResult, 0);
  EXPECT_FALSE(WaitOne(shared, 0)) << "the wait-all consumes the auto-reset event";
  EXPECT_TRUE(WaitOne(other, 0));
}

TEST(Event, LiveCountFollowsCreationAndDestruction) {
  // Counts are compared with this starting value, so events alive elsewhere in the process do not
  // matter.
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
