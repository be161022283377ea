// What the host's events cost the threads that wait on them.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>

#include "platform/event.h"
#include "platform/thread.h"

namespace platform {
namespace {

long VoluntarySwitchesOfThisThread() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

TEST(EventPosix, SetWakesOnlyTheThreadsWaitingOnThatEvent) {
  constexpr int kForeignSets = 200;
  Event awaited(EventReset::Auto);
  Event foreign(EventReset::Auto);
  std::atomic<long> switches{-1};
  Thread waiter;
  ASSERT_TRUE(waiter.Start([&] {
    const long before = VoluntarySwitchesOfThisThread();
    if (WaitOne(awaited, 10000)) switches = VoluntarySwitchesOfThisThread() - before;
  }));
  SleepMs(20);
  // Each Set comes once the waiter could be asleep again, so every wake-up it caused would count.
  for (int i = 0; i < kForeignSets; ++i) {
    foreign.Set();
    SleepMs(1);
  }
  awaited.Set();
  waiter.Join();
  ASSERT_GE(switches.load(), 0) << "the awaited Set must release the wait";
  // Blocking costs a switch or a few; being woken by every foreign Set would cost one each.
  EXPECT_LT(switches.load(), kForeignSets / 10);
}

}  // namespace
}  // namespace platform
