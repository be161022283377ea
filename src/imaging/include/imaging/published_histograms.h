#pragma once
// The hand-over of finished histograms from the streaming thread, which computes them on request,
// to application threads that derive level ranges from them (auto levels). Three slots rotate:
// the streaming thread fills its own slot and swaps it in as the latest; a reader swaps the latest
// out into the readers' slot and reads that. Neither side ever touches a slot the other may be
// using, so a reader never sees a half-written set, and the streaming thread never waits.
//
// Threads: Publish on the streaming thread only; ReadLatest on any thread (readers take turns
// under a lock of their own, which the streaming thread never takes).

#include <atomic>

#include "platform/mutex.h"

namespace imaging {

constexpr int kHistogramBins = 256;

struct HistogramSet {
  double grey[kHistogramBins];
  double red[kHistogramBins];
  double green[kHistogramBins];
  double blue[kHistogramBins];
};

class PublishedHistograms {
 public:
  PublishedHistograms();
  PublishedHistograms(const PublishedHistograms&) = delete;
  PublishedHistograms& operator=(const PublishedHistograms&) = delete;

  // Copies the four finished histograms in and makes them the latest.
  void Publish(const double* grey, const double* red, const double* green, const double* blue);
  // The latest published set; all zero before the first.
  void ReadLatest(HistogramSet& out);

 private:
  static constexpr int kSlotCount = 3;
  // Set in latest_ beside the slot index while no reader has taken that slot.
  static constexpr int kFresh = 4;
  static constexpr int kSlotMask = 3;

  HistogramSet slots_[kSlotCount];
  int writerSlot_ = 0;          // the streaming thread's
  std::atomic<int> latest_{1};  // the slot last published, with kFresh until a reader takes it
  platform::Mutex readLock_;
  int readerSlot_ = 2;  // under readLock_
};

}  // namespace imaging
