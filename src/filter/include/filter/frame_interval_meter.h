#pragma once
// The interval between frames that a stream actually delivers, in 100-ns units: the median of the
// last few sample durations (each the wall time since the sample before), so that one long gap, a
// pause or a stall, does not show as a slow stream. The first sample after a restart is left out,
// as its duration runs from the start and not from a frame. Nothing is allocated.
//
// Threads: the streaming thread notes and restarts, any thread reads; one lock, held for a copy.

#include <cstdint>

#include "platform/mutex.h"

class FrameIntervalMeter {
 public:
  void Restart();
  void Note(int64_t duration);
  // False while no duration was noted since the restart.
  bool Median(int64_t* interval) const;

 private:
  static constexpr int kWindow = 8;

  mutable platform::Mutex lock_;
  bool skipNext_ = true;
  int count_ = 0;  // durations held, up to kWindow
  int next_ = 0;   // where the next one goes
  int64_t durations_[kWindow] = {};
};
