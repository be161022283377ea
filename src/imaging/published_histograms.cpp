#include "imaging/published_histograms.h"

#include <cstring>

namespace imaging {

PublishedHistograms::PublishedHistograms() : slots_{} {}

void PublishedHistograms::Publish(const double* grey, const double* red, const double* green,
                                  const double* blue) {
  HistogramSet& slot = slots_[writerSlot_];
  std::memcpy(slot.grey, grey, sizeof slot.grey);
  std::memcpy(slot.red, red, sizeof slot.red);
  std::memcpy(slot.green, green, sizeof slot.green);
  std::memcpy(slot.blue, blue, sizeof slot.blue);
  // Release hands the contents over with the slot; acquire takes back the slot a reader let go.
  writerSlot_ = latest_.exchange(writerSlot_ | kFresh, std::memory_order_acq_rel) & kSlotMask;
}

void PublishedHistograms::ReadLatest(HistogramSet& out) {
  platform::MutexLock lock(readLock_);
  // Without kFresh a second read would swap the older slot back in. The first Publish leaves
  // latest_ at 4 and writerSlot_ at 1; the next read takes slot 0 and leaves latest_ at 2.
  if ((latest_.load(std::memory_order_relaxed) & kFresh) != 0) {
    readerSlot_ = latest_.exchange(readerSlot_, std::memory_order_acq_rel) & kSlotMask;
  }
  out = slots_[readerSlot_];
}

}  // namespace imaging
