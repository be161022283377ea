/*
 * Creates, replaces and destroys the processing context and keeps the counters and limits around
 * it. Construction and Configure both go through CreateConfiguredContext, which ends by applying
 * the auto-exposure limits, so a new context starts under them. lock_ covers the replacement, a
 * change of limits and reads of the last programmed values. Configure does not hand over the fault
 * table: PublishFaultTable must follow it, on a thread that no Configure can overlap, since it
 * takes no lock.
 */
#include "engine/plhlper.h"

#include <algorithm>

#include "engine/comm_usb_rq5500.h"
#include "platform/clock.h"
#include "rq5500/rq5500_callbacks.h"

namespace {

// A limit lowers a maximum, never raises it, and is ignored at or below the minimum.
template <typename V>
void LowerMaximum(imaging::Shared<V>& maximum, V minimum, V limit) {
  if (limit == 0) return;
  // With minimum 100 and maximum 500, a limit of 300 gives 300, 600 leaves 500, and 100 changes
  // nothing.
  const V lowered = std::min<V>(limit, maximum);
  if (lowered > minimum) maximum = lowered;
}

}  // namespace

template <typename T, typename E>
PLHlper<T, E>::PLHlper(const wchar_t* settingsKeyPath, const wchar_t* settingsSection,
                       const wchar_t* iniSubPath)
    : settingsKeyPath_(settingsKeyPath),
      settingsSection_(settingsSection),
      iniSubPath_(iniSubPath),
      statisticsStart_(platform::TickCount()) {
  platform::MutexLock lock(lock_);
  CreateConfiguredContext();
}

template <typename T, typename E>
PLHlper<T, E>::~PLHlper() {
  imaging::DestroyContext(context_);
  context_ = nullptr;
  record_.faultPixelCount = -1;
}

template <typename T, typename E>
void PLHlper<T, E>::Configure(int32_t width, int32_t height) {
  outputWidth_ = rawWidth_ = width;
  outputHeight_ = rawHeight_ = height;
  goodFrames_ = 0;
  captureCalls_ = 0;
  readPasses_ = 0;
  statisticsStart_ = platform::TickCount();
  platform::MutexLock lock(lock_);
  // The old context goes first because its settings reach the new one through the settings store.
  imaging::DestroyContext(context_);
  context_ = nullptr;
  CreateConfiguredContext();
}

template <typename T, typename E>
void PLHlper<T, E>::CreateConfiguredContext() {
  context_ = CreateContext(outputWidth_, outputHeight_, rawWidth_, rawHeight_, settingsKeyPath_,
                           settingsSection_, iniSubPath_, gainRange_, exposureRange_, 8);
  ApplyLimits();
}

template <typename T, typename E>
void PLHlper<T, E>::ApplyLimits() {
  if (context_ == nullptr) return;
  LowerMaximum<uint32_t>(context_->aeExposureMax, context_->aeExposureMin, aeTimeLimit_);
  LowerMaximum<uint16_t>(context_->aeGainMax, context_->aeGainMin, aeGainLimit_);
}

template <typename T, typename E>
void PLHlper<T, E>::SetAutoExposureLimits(uint32_t timeLimit, uint16_t gainLimit) {
  aeTimeLimit_ = timeLimit;
  aeGainLimit_ = gainLimit;
  platform::MutexLock lock(lock_);
  // A raised limit does not undo an earlier one: going from 200 to 400 leaves a maximum already
  // cut to 200.
  ApplyLimits();
}

template <typename T, typename E>
void PLHlper<T, E>::PublishFaultTable() {
  imaging::FaultPixel* const table = record_.faultPixels;
  const int32_t count = std::min<int32_t>(record_.faultPixelCount, imaging::kMaxFaultPixels);
  for (int32_t i = 0; i < count; ++i) {
    // Each coordinate is tested alone and changed in the record itself: at width 640, x = 638
    // stays and 639 becomes 0.
    if (table[i].x < 0 || table[i].x >= rawWidth_ - 1) table[i].x = 0;
    if (table[i].y < 0 || table[i].y >= rawHeight_ - 1) table[i].y = 0;
  }
  if (context_ == nullptr) return;
  // A count of -1, no table, is published as 0, which empties the context's list.
  const int32_t published = std::max<int32_t>(count, 0);
  std::copy(table, table + published, context_->faultPixels);
  context_->faultPixelCount = published;
}

template <typename T, typename E>
EngineStatistics PLHlper<T, E>::ReadStatistics() const {
  // The unsigned difference survives a wrap of the tick count: start 0xFFFFFFF0 and now 0x10 give
  // 32.
  return MakeStatistics(platform::TickCount() - statisticsStart_, goodFrames_, captureCalls_,
                        readPasses_);
}

template <typename T, typename E>
uint32_t PLHlper<T, E>::LastProgrammedExposure() const {
  platform::MutexLock lock(lock_);
  return lastExposure_;
}

template <typename T, typename E>
uint16_t PLHlper<T, E>::LastProgrammedGain() const {
  platform::MutexLock lock(lock_);
  return lastGain_;
}

template <typename T, typename E>
void PLHlper<T, E>::NotifyExposure() const {
  E callback = nullptr;
  void* argument = nullptr;
  if (exposureCallback_.Read(callback, argument)) callback(argument);
}

// The member definitions are visible only here, so an engine of another type needs its own
// instantiation line.
template class PLHlper<CommUsbRq5500, ExposureCallback>;
