#pragma once
// The times of the stream's samples, in 100-ns units: contiguous, each sample starting where the
// previous one ended and lasting the wall time since the previous delivery, at most 15 s; the
// first starts at 0 and lasts from the stream's start. Ticks are the system's 32-bit millisecond
// count, whose wrap-around a difference survives. The graph's reference clock plays no part.
//
// Threads: the one thread that starts the stream and delivers its samples.

#include <cstdint>

// A longer wait between two samples (a stalled camera, a paused graph) counts as this long.
constexpr uint32_t kMaxSampleGapMs = 15000;
constexpr int64_t kSampleUnitsPerMs = 10000;

class SampleClock {
 public:
  void Restart(uint32_t nowTick);
  // The times of a sample delivered at nowTick.
  void Stamp(uint32_t nowTick, int64_t& start, int64_t& end);
  // Where the next sample starts: the end of the last one.
  int64_t NextStart() const { return streamTime_; }

 private:
  int64_t streamTime_ = 0;  // end of the last sample
  uint32_t lastDeliveryTick_ = 0;
};
