/*
 * Keeps delayed actions sorted by due time and runs them one by one on a timer thread, which the
 * first real-time request starts. Under a manual clock, that clock takes the action instead.
 * Destruction drops actions still queued here and waits for a running one.
 */
#include "sim/scheduler.h"

#include <chrono>
#include <utility>

#include "platform/clock.h"
#include "platform/manual_clock.h"

namespace sim {

Scheduler::~Scheduler() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (timer_.Joinable()) timer_.Join();
}

void Scheduler::At(uint64_t atMs, std::function<void()> action) {
  if (auto* manual = dynamic_cast<platform::ManualClock*>(&platform::CurrentClock())) {
    manual->At(atMs, std::move(action));
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    actions_.emplace(atMs, std::move(action));
    if (!timer_.Joinable()) timer_.Start([this] { RunTimer(); });
  }
  wake_.notify_all();
}

void Scheduler::RunTimer() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (actions_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const uint64_t now = platform::SystemClock().NowMs();
    auto next = actions_.begin();
    if (next->first > now) {
      wake_.wait_for(lock, std::chrono::milliseconds(next->first - now));
      continue;
    }
    // Taken out of the map before unlocking, so the action can call At itself without deadlock.
    std::function<void()> action = std::move(next->second);
    actions_.erase(next);
    lock.unlock();
    action();
    lock.lock();
  }
}

}  // namespace sim
