/*
 * Joins the camera link to the image processing: a start opens the camera, sets up the sensor,
 * programs exposure and gain and then starts the stream. Each whole frame captured is repaired in
 * place and handed to auto exposure, and a separate call runs the pipeline on it. Setters, auto
 * exposure and the start all program the sensor under lock_, and the last programmed values are
 * kept so that a repeated one is not sent again. openLock_ keeps opening and closing apart.
 */
#include "engine/comm_usb_rq5500.h"

#include <algorithm>

#include "device/link_protocol.h"
#include "imaging/frame_geometry.h"
#include "imaging/measurement.h"
#include "imaging/pipeline.h"
#include "imaging/pipeline_buffers.h"
#include "platform/clock.h"

namespace {
constexpr uint32_t kStreamSettleMs = 50;
}  // namespace

CommUsbRq5500::CommUsbRq5500(const wchar_t* settingsKeyPath, const wchar_t* settingsSection,
                             const wchar_t* iniSubPath, uint8_t frameRateLevel,
                             FrameRateStore frameRateStore, void* ownerFilter)
    : CdtusbRq5500(frameRateLevel, device::kProductId, 0),
      PLHlper(settingsKeyPath, settingsSection, iniSubPath),
      ownerFilter_(ownerFilter),
      frameRateStore_(frameRateStore),
      recordBuffer_{} {}

// The base parts save the settings, then close the device.
CommUsbRq5500::~CommUsbRq5500() = default;

bool CommUsbRq5500::Start() {
  Configure(kEngineFrameWidth, kEngineFrameHeight);
  imaging::ProcessingContext* const context = Context();
  // A grey output of a frame that a step coloured is taken from that frame in colour.
  if (context != nullptr && outputFormat_ == imaging::OutputFormat::kGrey8TopDown &&
      imaging::ColourFrame(context) == nullptr) {
    // Gives up before the camera is opened, so there is no link to close.
    return false;
  }
  EnsureOpen();
  if (!IsOpen()) return false;
  if (!InitSensor()) return false;
  if (context != nullptr) {
    if (context->autoExposureEnable != 0) InstallAutoExposureHandler(context);
    ApplyExposureAndGain();
    PublishFaultTable();
  }
  platform::SleepMs(kStreamSettleMs);
  StartStream();
  return true;
}

void CommUsbRq5500::EnsureOpen() {
  platform::MutexLock lock(openLock_);
  Open();
  // The record is loaded once per engine object: a later start finds the flag set and only opens
  // the camera. A failed open leaves the flag clear, so the next start still tries.
  if (!IsOpen() || recordAttempted_) return;
  // Set before the read: a camera whose record cannot be read is not asked again.
  recordAttempted_ = true;
  if (ReadRecord(recordBuffer_) != 0) {
    LoadRecord(Record(), recordBuffer_, sizeof recordBuffer_, &CommUsbRq5500::WriteBackRecord,
               this);
  }
}

bool CommUsbRq5500::WriteBackRecord(const uint8_t* data, size_t length, void* engine) {
  // WriteRecord takes a 32-bit length; a larger size_t would be cut short by the cast below.
  if (length > UINT32_MAX) return false;
  return static_cast<CommUsbRq5500*>(engine)->WriteRecord(data, static_cast<uint32_t>(length));
}

int CommUsbRq5500::CaptureFrame(uint8_t* buffer, platform::Event& stopEvent) {
  int resynced = 0;
  const int result = CaptureRaw(buffer, stopEvent, resynced);
  CountCapture(resynced, result > 0);
  imaging::ProcessingContext* const context = Context();
  // Only a positive result means a whole frame in buffer; kNoFrame, kFrameFailed and kFrameStopped
  // are 0 or less. Repair comes first, so auto exposure, and later ProcessFrame on the same
  // buffer, read the repaired pixels.
  if (result > 0 && context != nullptr) {
    imaging::RepairFaultPixels(context, buffer);
    RunAutoExposureStep(context, buffer);
  }
  return result;
}

int CommUsbRq5500::ProcessFrame(const uint8_t* buffer, uint8_t* output) {
  return imaging::RunPipeline(Context(), buffer, output, outputFormat_);
}

void CommUsbRq5500::Stop() {
  // The same lock as in EnsureOpen, so a close cannot fall between the opening and the reading of
  // the record.
  platform::MutexLock lock(openLock_);
  Close();
}

// Called with lock_ held, so that comparing, remembering and programming form one step against
// other threads.
void CommUsbRq5500::ProgramExposureIfChanged(uint32_t microseconds) {
  if (microseconds == lastExposure_) return;
  lastExposure_ = microseconds;
  ProgramExposure(microseconds);
}

void CommUsbRq5500::ProgramGainIfChanged(uint16_t gain) {
  if (gain == lastGain_) return;
  lastGain_ = gain;
  ProgramGain(gain);
}

void CommUsbRq5500::SetExposure(uint32_t microseconds) {
  {
    platform::MutexLock lock(lock_);
    imaging::ProcessingContext* const context = Context();
    uint32_t clamped = microseconds;
    if (context != nullptr) {
      // With limits of 1000 and 50000, a request for 80000 is stored and programmed as 50000.
      // Without a context there are no limits to apply, and the value goes on as given.
      clamped = std::clamp<uint32_t>(microseconds, context->exposureMin, context->exposureMax);
      context->exposureTime = clamped;
      context->lastExposure = clamped;
      context->aeFrameCounter = 0;
    }
    ProgramExposureIfChanged(clamped);
  }
  NotifyExposure();
}

void CommUsbRq5500::SetGain(uint16_t gain) {
  {
    platform::MutexLock lock(lock_);
    imaging::ProcessingContext* const context = Context();
    uint16_t clamped = gain;
    if (context != nullptr) {
      clamped = std::clamp<uint16_t>(gain, context->gainMin, context->gainMax);
      context->exposureGain = clamped;
      context->lastGain = clamped;
    }
    ProgramGainIfChanged(clamped);
  }
  NotifyExposure();
}

// A step reads the exposure and gain at its start and writes its result at its end. Holding the
// lock between the two keeps a setter from landing in the middle, where the step would overwrite
// it: a time set just after auto exposure was switched off stays set. The callback runs once the
// lock is released.
void CommUsbRq5500::RunAutoExposureStep(imaging::ProcessingContext* context, const uint8_t* raw) {
  bool handedOver = false;
  {
    platform::MutexLock lock(lock_);
    AutoExposureStep(context, raw);
    // Read and cleared under the lock, so each hand-over is notified once, by the step that made
    // it.
    handedOver = autoExposureHandedOver_;
    autoExposureHandedOver_ = false;
  }
  if (handedOver) NotifyExposure();
}

void CommUsbRq5500::OnAutoExposure(uint32_t exposure, uint16_t gain, void* owner) {
  if (owner == nullptr) return;
  // The pointer was stored as a PLHlper*, so it must be cast back through that type: as one of
  // several bases, that part may lie at another address than the whole object.
  auto* const engine = static_cast<CommUsbRq5500*>(static_cast<PLHlper*>(owner));
  engine->ProgramExposureIfChanged(exposure);
  engine->ProgramGainIfChanged(gain);
  // Only leaves a note: the step still holds lock_ here, and RunAutoExposureStep notifies after
  // releasing it.
  engine->autoExposureHandedOver_ = true;
}

void CommUsbRq5500::InstallAutoExposureHandler(imaging::ProcessingContext* context) {
  context->aeHandlerArg = static_cast<PLHlper*>(this);
  context->aeHandler = &CommUsbRq5500::OnAutoExposure;
}

void CommUsbRq5500::SetAutoExposureEnable(int32_t enable) {
  WithContext([&](imaging::ProcessingContext* context) {
    if (context == nullptr) return;
    context->autoExposureEnable = enable;
    InstallAutoExposureHandler(context);
  });
}

void CommUsbRq5500::ApplyExposureAndGain() {
  imaging::ProcessingContext* const context = Context();
  if (context == nullptr) return;
  {
    platform::MutexLock lock(lock_);
    // Programs without comparing, because InitSensor has just set the sensor up anew. If the last
    // stream ended at 20000 and the context still says 20000, ProgramExposureIfChanged would send
    // nothing and the sensor would keep its set-up value.
    lastExposure_ = context->exposureTime;
    ProgramExposure(lastExposure_);
  }
  NotifyExposure();
  {
    platform::MutexLock lock(lock_);
    lastGain_ = context->exposureGain;
    ProgramGain(lastGain_);
  }
  NotifyExposure();
}
