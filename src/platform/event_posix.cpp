// Events on POSIX: one process-wide lock and condition variable serve every event. Waits on
// several events then test all of them under one lock, which keeps wait-all atomic; the system
// has a handful of events, so the shared wake-ups cost nothing that matters.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#include "platform/event_native.h"

namespace platform::detail {
namespace {

struct PosixEvent {
  bool manualReset;
  bool set;
};

std::mutex g_mutex;
std::condition_variable g_changed;

PosixEvent* AsEvent(const Event* event) { return static_cast<PosixEvent*>(event->NativeHandle()); }

// Checks the wait's condition; on success consumes auto-reset events and returns the index.
int TryTake(Event* const* events, size_t count, bool waitAll) {
  if (waitAll) {
    for (size_t i = 0; i < count; ++i) {
      if (!AsEvent(events[i])->set) return kWaitTimeout;
    }
    for (size_t i = 0; i < count; ++i) {
      PosixEvent* event = AsEvent(events[i]);
      if (!event->manualReset) event->set = false;
    }
    return 0;
  }
  for (size_t i = 0; i < count; ++i) {
    PosixEvent* event = AsEvent(events[i]);
    if (event->set) {
      if (!event->manualReset) event->set = false;
      return static_cast<int>(i);
    }
  }
  return kWaitTimeout;
}

}  // namespace

// Null when out of memory: the event then never signals and every wait on it fails.
void* CreateNativeEvent(bool manualReset, bool initiallySet) {
  return new (std::nothrow) PosixEvent{manualReset, initiallySet};
}

void DestroyNativeEvent(void* native) {
  std::lock_guard<std::mutex> lock(g_mutex);
  delete static_cast<PosixEvent*>(native);
}

void SetNativeEvent(void* native) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    static_cast<PosixEvent*>(native)->set = true;
  }
  g_changed.notify_all();
}

void ResetNativeEvent(void* native) {
  std::lock_guard<std::mutex> lock(g_mutex);
  static_cast<PosixEvent*>(native)->set = false;
}

int WaitNative(Event* const* events, size_t count, bool waitAll, uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(g_mutex);
  int result = TryTake(events, count, waitAll);
  if (result != kWaitTimeout || timeoutMs == 0) return result;
  const auto ready = [&] {
    result = TryTake(events, count, waitAll);
    return result != kWaitTimeout;
  };
  if (timeoutMs == kInfinite) {
    g_changed.wait(lock, ready);
  } else {
    g_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
  }
  return result;
}

}  // namespace platform::detail
