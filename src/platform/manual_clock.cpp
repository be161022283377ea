#include "platform/manual_clock.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {
// Real time a waiting thread gives the others before its own time-out is allowed to pass.
constexpr uint32_t kGraceMs = 1;
}  // namespace

ManualClock::ManualClock(uint64_t startMs) : nowMs_(startMs) {}

uint64_t ManualClock::NowMs() {
  std::lock_guard<std::mutex> lock(mutex_);
  return nowMs_;
}

void ManualClock::SleepMs(uint32_t ms) { Advance(ms); }

void ManualClock::Advance(uint64_t ms) { AdvanceTo(NowMs() + ms); }

void ManualClock::At(uint64_t atMs, std::function<void()> action) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (atMs > nowMs_) {
      actions_.emplace(atMs, std::move(action));
      return;
    }
  }
  action();
}

bool ManualClock::NextLocalActionTime(uint64_t& atMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (actions_.empty()) return false;
  atMs = actions_.begin()->first;
  return true;
}

bool ManualClock::NextActionTime(uint64_t& atMs) {
  bool found = NextLocalActionTime(atMs);
  uint64_t followerAt = 0;
  // Work the follower has at or before now ran when it was last moved along.
  if (follower_ != nullptr && follower_->Settle(followerAt) && followerAt > NowMs() &&
      (!found || followerAt < atMs)) {
    atMs = followerAt;
    found = true;
  }
  return found;
}

void ManualClock::AdvanceTo(uint64_t targetMs) {
  // Actions run one by one outside the lock, each with the clock standing at its own time, so an
  // action may schedule further ones or read the clock. The follower's work bounds each step too.
  for (;;) {
    uint64_t stepMs = targetMs;
    uint64_t followerAt = 0;
    if (follower_ != nullptr && follower_->Settle(followerAt) && followerAt > NowMs()) {
      stepMs = std::min(stepMs, followerAt);
    }
    std::function<void()> action;
    uint64_t nowMs = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto next = actions_.begin();
      if (next != actions_.end() && next->first <= stepMs) {
        nowMs_ = std::max(nowMs_, next->first);
        action = std::move(next->second);
        actions_.erase(next);
      } else {
        nowMs_ = std::max(nowMs_, stepMs);
      }
      nowMs = nowMs_;
    }
    if (follower_ != nullptr) follower_->AdvanceTo(nowMs);
    if (action) {
      action();
    } else if (nowMs >= targetMs) {
      return;
    }
  }
}

int ManualClock::Wait(const TimedTry& attempt, uint32_t timeoutMs) {
  const bool bounded = timeoutMs != kInfinite;
  const uint64_t deadline = NowMs() + (bounded ? timeoutMs : 0);
  for (;;) {
    int result = attempt(0);
    if (result != kWaitTimeout) return result;
    if (bounded && NowMs() >= deadline) return kWaitTimeout;
    result = attempt(kGraceMs);
    if (result != kWaitTimeout) return result;
    uint64_t actionAt = 0;
    const bool hasAction = NextActionTime(actionAt);
    if (follower_ != nullptr) {
      // Settling the follower may have ended what this wait is for.
      result = attempt(0);
      if (result != kWaitTimeout) return result;
    }
    if (bounded) {
      AdvanceTo(hasAction ? std::min(actionAt, deadline) : deadline);
    } else if (hasAction) {
      AdvanceTo(actionAt);
    }
  }
}

}  // namespace platform
