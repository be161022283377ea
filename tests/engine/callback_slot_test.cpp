// A focused race between registering and notifying; run under ThreadSanitizer (preset host-tsan)
// it also checks that the slot's accesses are well defined.
#include "engine/callback_slot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

#include "platform/thread.h"
#include "rq5500/rq5500_callbacks.h"
#include "test_support/race_until_seen.h"

namespace {

constexpr int kNotifiers = 2;
// Rounds that always run, so the race is tried at length even when both callbacks are seen early.
constexpr int kLeastRegistrationRounds = 100000;

// Each callback counts the calls that brought its own argument; any other argument is wrong.
std::atomic<uint64_t> g_rightA{0};
std::atomic<uint64_t> g_rightB{0};
std::atomic<uint64_t> g_wrong{0};
int g_argumentA;
int g_argumentB;

void RQ5500_CALLBACK CallbackA(void* argument) {
  (argument == &g_argumentA ? g_rightA : g_wrong).fetch_add(1, std::memory_order_relaxed);
}
void RQ5500_CALLBACK CallbackB(void* argument) {
  (argument == &g_argumentB ? g_rightB : g_wrong).fetch_add(1, std::memory_order_relaxed);
}

void Notify(const CallbackSlot<ExposureCallback>& slot) {
  ExposureCallback callback = nullptr;
  void* argument = nullptr;
  if (slot.Read(callback, argument)) callback(argument);
}

TEST(CallbackSlot, RacingRegistrationNeverHandsACallbackAnotherArgument) {
  CallbackSlot<ExposureCallback> slot;
  std::atomic<bool> registering{true};
  platform::Thread notifiers[kNotifiers];
  for (platform::Thread& notifier : notifiers) {
    ASSERT_TRUE(notifier.Start([&] {
      while (registering.load()) Notify(slot);
    }));
  }
  // Two registrations and the unregistration in turn, so a torn read would pair a callback with
  // the other one's argument or with the null argument. It goes on until both registrations were
  // really raced against, or the patience is spent.
  test_support::RaceUntilSeen(
      [&] {
        slot.Set(CallbackA, &g_argumentA);
        slot.Set(CallbackB, &g_argumentB);
        slot.Set(nullptr, nullptr);
      },
      [] { return g_rightA.load() > 0 && g_rightB.load() > 0; }, kLeastRegistrationRounds);
  registering = false;
  for (platform::Thread& notifier : notifiers) notifier.Join();

  EXPECT_EQ(g_wrong.load(), 0u);
  EXPECT_GT(g_rightA.load(), 0u);
  EXPECT_GT(g_rightB.load(), 0u);

  // Once unregistering has returned, a new notification calls nothing.
  const uint64_t calls = g_rightA.load() + g_rightB.load();
  Notify(slot);
  EXPECT_EQ(g_rightA.load() + g_rightB.load() + g_wrong.load(), calls);
}

}  // namespace
