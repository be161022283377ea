/*
 * Turns delivery ticks into back-to-back sample times by moving one running total forward at each
 * Stamp.
 */
#include "filter/sample_clock.h"

void SampleClock::Restart(uint32_t nowTick) {
  streamTime_ = 0;
  lastDeliveryTick_ = nowTick;
}

void SampleClock::Stamp(uint32_t nowTick, int64_t& start, int64_t& end) {
  // Unsigned, so from 0xFFFFFFF0 to 0x10 is 32.
  uint32_t elapsed = nowTick - lastDeliveryTick_;
  if (elapsed > kMaxSampleGapMs) elapsed = kMaxSampleGapMs;
  start = streamTime_;
  streamTime_ += int64_t{elapsed} * kSampleUnitsPerMs;
  lastDeliveryTick_ = nowTick;
  end = streamTime_;
}
