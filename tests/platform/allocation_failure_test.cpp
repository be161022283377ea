// The POSIX primitives report running out of memory as a result, as the rest of the code does:
// the test program's non-throwing operator new fails on request.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>

#include "platform/event.h"
#include "platform/thread.h"

namespace {
std::atomic<bool> g_refuseAllocations{false};

class RefusedAllocations {
 public:
  RefusedAllocations() { g_refuseAllocations = true; }
  ~RefusedAllocations() { g_refuseAllocations = false; }
  RefusedAllocations(const RefusedAllocations&) = delete;
  RefusedAllocations& operator=(const RefusedAllocations&) = delete;
};
}  // namespace

// Takes its memory from the ordinary operator new, so that the ordinary delete may free it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_refuseAllocations) return nullptr;
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace platform {
namespace {

TEST(AllocationFailure, AnEventWithoutMemoryFailsItsWaitsAndCountsAsNoEvent) {
  const size_t live = LiveEventCount();
  std::unique_ptr<Event> event;
  {
    const RefusedAllocations refused;
    event = std::make_unique<Event>(EventReset::Manual, true);
  }
  EXPECT_EQ(event->NativeHandle(), nullptr);
  EXPECT_EQ(LiveEventCount(), live);
  event->Set();
  EXPECT_EQ(WaitOne(*event, 0), false);
  Event ready(EventReset::Manual, true);
  Event* const both[] = {&ready, event.get()};
  EXPECT_EQ(WaitAny(both, 2, 0), kWaitFailed) << "not the ready event's index";
}

TEST(AllocationFailure, AThreadWithoutMemoryDoesNotStartAndALaterStartWorks) {
  Thread thread;
  bool ran = false;
  {
    const RefusedAllocations refused;
    EXPECT_FALSE(thread.Start([&] { ran = true; }));
  }
  EXPECT_FALSE(thread.Joinable());
  ASSERT_TRUE(thread.Start([&] { ran = true; }));
  thread.Join();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace platform
