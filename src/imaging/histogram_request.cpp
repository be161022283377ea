/*
 * Passes a callback and its argument between threads under a version number: Arm moves it from 4
 * to 5 while writing and then to 6, and Take accepts only an even, new and unchanged one.
 */
#include "imaging/histogram_request.h"

namespace imaging {

void HistogramRequest::Arm(HistogramCallback callback, void* argument) {
  platform::MutexLock lock(armLock_);
  const uint32_t version = version_.load(std::memory_order_relaxed);
  version_.store(version + 1);
  callback_.store(callback);
  argument_.store(argument);
  version_.store(version + 2);
}

bool HistogramRequest::Take(HistogramCallback& callback, void*& argument) {
  const uint32_t before = version_.load();
  if ((before & 1) != 0 || before == takenVersion_) return false;
  callback = callback_.load();
  argument = argument_.load();
  // Unchanged version: no arming wrote between the two loads above.
  if (version_.load() != before) return false;
  // Recorded only on success, so an interrupted take is retried by the next call.
  takenVersion_ = before;
  return true;
}

}  // namespace imaging
