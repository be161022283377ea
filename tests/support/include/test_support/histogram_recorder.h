#pragma once
// A histogram callback for tests that stream: it notes how often it ran, on which thread, and
// what each of the four histograms sums to.

#include <atomic>
#include <thread>

#include "rq5500/rq5500_interfaces.h"

namespace filter_test {

constexpr int kHistogramCount = 4;  // grey, red, green, blue
constexpr int kHistogramBins = 256;

struct HistogramRecord {
  std::atomic<int> calls{0};
  std::atomic<std::thread::id> thread{};
  double sums[kHistogramCount] = {};  // of the last call; read once calls is seen above 0
};

// The callback for RequestHistogram, with a HistogramRecord as its argument.
inline void RQ5500_CALLBACK RecordHistograms(const double* grey, const double* red,
                                             const double* green, const double* blue,
                                             void* argument) {
  auto* record = static_cast<HistogramRecord*>(argument);
  const double* const all[kHistogramCount] = {grey, red, green, blue};
  for (int h = 0; h < kHistogramCount; ++h) {
    double sum = 0;
    for (int bin = 0; bin < kHistogramBins; ++bin) sum += all[h][bin];
    record->sums[h] = sum;
  }
  record->thread.store(std::this_thread::get_id());
  record->calls.fetch_add(1);
}

}  // namespace filter_test
