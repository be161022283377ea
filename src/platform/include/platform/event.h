#pragma once
// Kernel-style events: auto-reset (a Set releases one waiter and clears itself) or manual-reset
// (stays set until Reset), and waits on one or several of them with a time-out.

#include <cstddef>
#include <cstdint>

#include "platform/clock.h"

namespace platform {

enum class EventReset { Auto, Manual };

class Event {
 public:
  explicit Event(EventReset reset, bool initiallySet = false);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Without the system's event (out of resources) Set and Reset do nothing and every wait that
  // includes the event fails.
  void Set();
  void Reset();
  // The operating system's object (a HANDLE on Windows), for I/O that signals it directly.
  void* NativeHandle() const { return native_; }

 private:
  void* native_;
};

// Waits until any of the events is set and returns the lowest index among the set ones (consuming
// an auto-reset event), or kWaitTimeout after timeoutMs, or kWaitFailed. kInfinite never times out.
int WaitAny(Event* const* events, size_t count, uint32_t timeoutMs);
// Waits until all events are set at once; returns 0, kWaitTimeout or kWaitFailed.
int WaitAll(Event* const* events, size_t count, uint32_t timeoutMs);
// Waits for one event; returns true when it was set within the time.
bool WaitOne(Event& event, uint32_t timeoutMs);

// Number of events alive in the process, for tests that check what a sequence created.
size_t LiveEventCount();

}  // namespace platform
