#pragma once
// An application's callback together with the argument it was registered with, replaced and read
// by different threads: a reader always gets a pair that was registered together.
//
// Threads: Set may be called on any thread (calls are serialised among themselves); Read on any
// thread, with no lock and no allocation. A Read that meets a Set in progress waits the few
// instructions until it is done and never mixes the old callback with the new argument. A Read that
// starts after Set returned sees the new pair; a caller that read the old pair just before may
// still call it once (a notification already under way).

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/mutex.h"

template <typename F>
class CallbackSlot {
 public:
  // A null callback empties the slot.
  void Set(F callback, void* argument) {
    platform::MutexLock lock(setLock_);
    // An odd version tells readers that the pair is being written.
    const uint32_t version = version_.load(std::memory_order_relaxed);
    version_.store(version + 1);
    callback_.store(callback);
    argument_.store(argument);
    version_.store(version + 2);
  }

  // The registered pair; false when the slot is empty.
  bool Read(F& callback, void*& argument) const {
    while (true) {
      const uint32_t before = version_.load();
      if ((before & 1) == 0) {
        callback = callback_.load();
        argument = argument_.load();
        // Unchanged version: no Set wrote between the two loads above.
        if (version_.load() == before) return callback != nullptr;
      }
      std::this_thread::yield();
    }
  }

 private:
  platform::Mutex setLock_;
  // Sequentially consistent throughout: on the targets we build for, a reader's loads cost no more
  // than plain ones, and the rare Set pays for the ordering.
  std::atomic<uint32_t> version_{0};
  std::atomic<F> callback_{nullptr};
  std::atomic<void*> argument_{nullptr};
};
