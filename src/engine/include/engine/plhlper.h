#pragma once
// The engine base: the exposure and gain ranges, the processing context and the lock that keeps
// control calls away from a context being replaced, the decoded device record, the auto-exposure
// limits and the acquisition counters. T is the engine built on it, E its exposure callback type.

#include <cstdint>

#include "device/link_protocol.h"
#include "device/sensor_timing.h"
#include "engine/callback_slot.h"
#include "engine/device_record.h"
#include "engine/engine_statistics.h"
#include "imaging/context_lifetime.h"
#include "imaging/processing_context.h"
#include "platform/mutex.h"
#include "platform/relaxed.h"

constexpr int32_t kEngineFrameWidth = static_cast<int32_t>(device::kFrameWidth);
constexpr int32_t kEngineFrameHeight = static_cast<int32_t>(device::kFrameHeight);
constexpr imaging::GainRange kEngineGainRange = {100, 500, 100};
constexpr imaging::ExposureRange kEngineExposureRange = {device::kMinExposureUs,
                                                         device::kMaxExposureUs, 110000};
constexpr uint32_t kDefaultAutoExposureTimeLimit = 350000;

template <typename T, typename E>
class PLHlper {
 public:
  // The strings are borrowed and must outlive the engine.
  PLHlper(const wchar_t* settingsKeyPath, const wchar_t* settingsSection,
          const wchar_t* iniSubPath);
  virtual ~PLHlper();
  PLHlper(const PLHlper&) = delete;
  PLHlper& operator=(const PLHlper&) = delete;

  // A new processing context for frames of this size (the old one's settings carried over through
  // the settings store), and the counters restarted. Not while frames stream.
  void Configure(int32_t width, int32_t height);
  // Keeps the limits (0: none) for every later context and lowers the current context's
  // auto-exposure maxima to them.
  void SetAutoExposureLimits(uint32_t timeLimit, uint16_t gainLimit);
  // Hands the device record's fault pixels to the context, moving entries that have no right or
  // lower neighbour to the origin.
  void PublishFaultTable();
  EngineStatistics ReadStatistics() const;

  // Runs action with the processing context (null when there is none). The context stays alive
  // during the call, so control calls may arrive while a stream start replaces it. The action must
  // not call back into the engine.
  template <typename F>
  auto WithContext(F&& action) {
    platform::MutexLock lock(lock_);
    return action(context_);
  }

  // A null callback turns the notification off. The callback always receives the argument it was
  // registered with; after this returns, a callback replaced here runs at most once more, for a
  // notification that was already under way.
  void SetExposureCallback(E callback, void* argument) {
    exposureCallback_.Set(callback, argument);
  }
  imaging::GainRange GetGainRange() const { return gainRange_; }
  imaging::ExposureRange GetExposureRange() const { return exposureRange_; }
  uint32_t AutoExposureTimeLimit() const { return aeTimeLimit_; }
  uint16_t AutoExposureGainLimit() const { return aeGainLimit_; }
  // The device record; complete once EnsureOpen returned on the calling thread.
  bool SerialValid() const { return record_.serialValid; }
  const char* SerialNumber() const { return record_.serialNumber; }
  int32_t FaultPixelCount() const { return record_.faultPixelCount; }
  // What the camera was last told.
  uint32_t LastProgrammedExposure() const;
  uint16_t LastProgrammedGain() const;

 protected:
  void NotifyExposure() const;
  // For the stream's own threads, which run only while no Configure can.
  imaging::ProcessingContext* Context() const { return context_; }
  void CountCapture(int resynced, bool gotFrame) {
    readPasses_ = readPasses_ + static_cast<uint32_t>(resynced + 1);
    captureCalls_ = captureCalls_ + 1;
    if (gotFrame) goodFrames_ = goodFrames_ + 1;
  }
  DeviceRecord& Record() { return record_; }

  // Guards the context pointer against replacement, and makes programming the camera and storing
  // what was programmed one step.
  mutable platform::Mutex lock_;
  uint32_t lastExposure_ = 0;  // under lock_
  uint16_t lastGain_ = 0;      // under lock_

 private:
  void CreateConfiguredContext();
  void ApplyLimits();

  const wchar_t* settingsKeyPath_;
  const wchar_t* settingsSection_;
  const wchar_t* iniSubPath_;
  imaging::GainRange gainRange_ = kEngineGainRange;
  imaging::ExposureRange exposureRange_ = kEngineExposureRange;
  CallbackSlot<E> exposureCallback_;
  platform::Relaxed<uint32_t> goodFrames_{0};
  platform::Relaxed<uint32_t> captureCalls_{0};
  platform::Relaxed<uint32_t> readPasses_{0};
  platform::Relaxed<uint32_t> statisticsStart_{0};
  int32_t outputWidth_ = kEngineFrameWidth;
  int32_t outputHeight_ = kEngineFrameHeight;
  int32_t rawWidth_ = kEngineFrameWidth;
  int32_t rawHeight_ = kEngineFrameHeight;
  platform::Relaxed<uint32_t> aeTimeLimit_{kDefaultAutoExposureTimeLimit};
  platform::Relaxed<uint16_t> aeGainLimit_{0};
  DeviceRecord record_;
  imaging::ProcessingContext* context_ =
      nullptr;  // under lock_ for other threads than the stream's
};
