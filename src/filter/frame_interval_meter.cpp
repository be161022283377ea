/*
 * Keeps the latest kWindow durations in a ring under lock_ and gives their median. The first
 * duration after a Restart is dropped, so Median has a result only from the second Note on.
 */
#include "filter/frame_interval_meter.h"

#include <algorithm>

void FrameIntervalMeter::Restart() {
  platform::MutexLock lock(lock_);
  skipNext_ = true;
  count_ = 0;
  next_ = 0;
}

void FrameIntervalMeter::Note(int64_t duration) {
  platform::MutexLock lock(lock_);
  if (skipNext_) {
    skipNext_ = false;
    return;
  }
  durations_[next_] = duration;
  next_ = (next_ + 1) % kWindow;
  count_ = std::min(count_ + 1, kWindow);
}

bool FrameIntervalMeter::Median(int64_t* interval) const {
  int64_t held[kWindow] = {};
  int count = 0;
  {
    platform::MutexLock lock(lock_);
    count = count_;
    // The ring fills from slot 0, so the first count slots are the valid ones; their order does
    // not matter to a median.
    std::copy(durations_, durations_ + count, held);
  }
  if (count == 0) return false;
  // The lower middle of an even count: a long gap among two durations does not count.
  int64_t* const middle = held + (count - 1) / 2;
  std::nth_element(held, middle, held + count);
  *interval = *middle;
  return true;
}
