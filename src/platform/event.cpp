/*
 * The system-independent half of events: it checks arguments, counts live events and leaves the
 * signalling to the detail functions. Waits go through the current clock, which is handed the
 * native wait as a callback, so a replaced clock decides how the time-out passes.
 */
#include "platform/event.h"

#include <atomic>

#include "event_native.h"

namespace platform {
namespace {
std::atomic<size_t> g_liveEvents{0};

int WaitEvents(Event* const* events, size_t count, bool waitAll, uint32_t timeoutMs) {
  // An empty list or more than kMaxWaitCount events fails at once, even with a zero time-out.
  if (events == nullptr || count == 0 || count > detail::kMaxWaitCount) return kWaitFailed;
  for (size_t i = 0; i < count; ++i) {
    if (events[i] == nullptr || events[i]->NativeHandle() == nullptr) return kWaitFailed;
  }
  // One captured reference keeps the wait inside the function object's own storage: frame reads
  // wait several times per frame and allocate nothing.
  const struct {
    Event* const* events;
    size_t count;
    bool waitAll;
  } wait{events, count, waitAll};
  return CurrentClock().Wait(
      [&wait](uint32_t realMs) {
        return detail::WaitNative(wait.events, wait.count, wait.waitAll, realMs);
      },
      timeoutMs);
}
}  // namespace

Event::Event(EventReset reset, bool initiallySet)
    : native_(detail::CreateNativeEvent(reset == EventReset::Manual, initiallySet)) {
  // Only events that got a native object are counted; the destructor returns early for the others,
  // so the count stays balanced.
  if (native_ != nullptr) g_liveEvents.fetch_add(1, std::memory_order_relaxed);
}

Event::~Event() {
  if (native_ == nullptr) return;
  detail::DestroyNativeEvent(native_);
  g_liveEvents.fetch_sub(1, std::memory_order_relaxed);
}

void Event::Set() {
  if (native_ != nullptr) detail::SetNativeEvent(native_);
}

void Event::Reset() {
  if (native_ != nullptr) detail::ResetNativeEvent(native_);
}

int WaitAny(Event* const* events, size_t count, uint32_t timeoutMs) {
  return WaitEvents(events, count, false, timeoutMs);
}

int WaitAll(Event* const* events, size_t count, uint32_t timeoutMs) {
  return WaitEvents(events, count, true, timeoutMs);
}

bool WaitOne(Event& event, uint32_t timeoutMs) {
  Event* const events[] = {&event};
  // Index 0 is the only success with one event; a time-out (-1) and a failure (-2) both give
  // false.
  return WaitAny(events, 1, timeoutMs) == 0;
}

size_t LiveEventCount() { return g_liveEvents.load(std::memory_order_relaxed); }

}  // namespace platform
