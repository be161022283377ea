// Events on POSIX. One process-wide lock guards the state of every event, so a wait on several
// events tests and consumes them atomically. A wait that has to block puts a record on its own
// stack and links it into the list of every event it waits on; a Set looks only at the waits on
// its own event, takes the events for each wait it now satisfies and wakes just those threads.
// Because the setter consumes on the waiter's behalf, an auto-reset Set releases exactly one wait,
// and a wait that cannot use it (a wait-all still missing another event) never swallows it.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#include "event_native.h"

namespace platform::detail {
namespace {

struct Waiter;

// One blocked wait's place in the list of one of its events.
struct WaitLink {
  Waiter* waiter;
  WaitLink* previous;
  WaitLink* next;
};

struct PosixEvent {
  bool manualReset;
  bool set;
  WaitLink* first;  // the oldest blocked wait first
  WaitLink* last;
};

// A blocked wait, on the waiting thread's stack: blocking allocates nothing.
struct Waiter {
  Waiter(Event* const* waitedEvents, size_t waitedCount, bool all)
      : events(waitedEvents), count(waitedCount), waitAll(all) {}

  Event* const* events;
  size_t count;
  bool waitAll;
  bool done = false;  // a Set has taken the events for this wait and left the result
  int result = kWaitTimeout;
  std::condition_variable woken;
  WaitLink links[kMaxWaitCount];  // links[i] sits in the list of events[i]
};

std::mutex g_mutex;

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

void Enlist(Waiter& waiter) {
  for (size_t i = 0; i < waiter.count; ++i) {
    PosixEvent* event = AsEvent(waiter.events[i]);
    WaitLink& link = waiter.links[i];
    link = WaitLink{&waiter, event->last, nullptr};
    (event->last != nullptr ? event->last->next : event->first) = &link;
    event->last = &link;
  }
}

void Delist(Waiter& waiter) {
  for (size_t i = 0; i < waiter.count; ++i) {
    PosixEvent* event = AsEvent(waiter.events[i]);
    const WaitLink& link = waiter.links[i];
    (link.previous != nullptr ? link.previous->next : event->first) = link.next;
    (link.next != nullptr ? link.next->previous : event->last) = link.previous;
  }
}

// Hands the event, just set, to the blocked waits it satisfies, oldest first, for as long as it
// stays set: one wait for an auto-reset event, every one it completes for a manual-reset event.
void ReleaseWaiters(PosixEvent* event) {
  WaitLink* link = event->first;
  while (link != nullptr && event->set) {
    Waiter& waiter = *link->waiter;
    const int result = TryTake(waiter.events, waiter.count, waiter.waitAll);
    if (result == kWaitTimeout) {
      link = link->next;
      continue;
    }
    waiter.result = result;
    waiter.done = true;
    Delist(waiter);
    // Under the lock: the waiter cannot return, and take its record with it, before the call.
    waiter.woken.notify_one();
    // The wait may have held more places in this list. The waits before it could not use the
    // event and still cannot, so starting again from the front skips nothing.
    link = event->first;
  }
}

}  // namespace

// Null when out of memory: the event then never signals and every wait on it fails.
void* CreateNativeEvent(bool manualReset, bool initiallySet) {
  return new (std::nothrow) PosixEvent{manualReset, initiallySet, nullptr, nullptr};
}

void DestroyNativeEvent(void* native) {
  std::lock_guard<std::mutex> lock(g_mutex);
  delete static_cast<PosixEvent*>(native);
}

void SetNativeEvent(void* native) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto* event = static_cast<PosixEvent*>(native);
  event->set = true;
  ReleaseWaiters(event);
}

void ResetNativeEvent(void* native) {
  std::lock_guard<std::mutex> lock(g_mutex);
  static_cast<PosixEvent*>(native)->set = false;
}

int WaitNative(Event* const* events, size_t count, bool waitAll, uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(g_mutex);
  const int ready = TryTake(events, count, waitAll);
  if (ready != kWaitTimeout || timeoutMs == 0) return ready;
  // Nothing set since could have satisfied the wait without this thread in the lists: every Set
  // takes the lock and looks at the waits enlisted on its event.
  Waiter waiter(events, count, waitAll);
  Enlist(waiter);
  const auto released = [&waiter] { return waiter.done; };
  if (timeoutMs == kInfinite) {
    waiter.woken.wait(lock, released);
  } else if (!waiter.woken.wait_for(lock, std::chrono::milliseconds(timeoutMs), released)) {
    Delist(waiter);
  }
  return waiter.result;
}

}  // namespace platform::detail
