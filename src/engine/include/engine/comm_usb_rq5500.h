#pragma once
// The camera engine: at once the camera link and the engine base. It brings the camera up when a
// stream starts and down when it ends, reads the camera's device record once, produces raw frames
// with their defective pixels repaired and auto exposure run on them, turns them into output
// frames, and programs exposure time and gain whenever the application or auto exposure changes
// them.
//
// Threads: the stream's starting thread calls Start and ProcessFrame, the acquisition thread
// CaptureFrame; application threads call the setters and reach the context through WithContext at
// any time. Programming the camera is serialised, so the last programmed values are always the
// last ones sent to it; a write the camera rejected is recorded as programmed all the same (it is
// not retried). A step of auto exposure and the setters exclude each other, so neither undoes the
// other half-way. Callbacks run after that, with no lock held.

#include <cstdint>

#include "device/dtusb_rq5500.h"
#include "engine/plhlper.h"
#include "imaging/output_format.h"
#include "platform/event.h"
#include "platform/mutex.h"
#include "platform/relaxed.h"
#include "rq5500/rq5500_callbacks.h"

// Keeps the frame-rate level chosen for the filter's next instances; the engine only holds it.
using FrameRateStore = void (*)(void* filter, uint32_t level);

class CommUsbRq5500 : public device::CdtusbRq5500, public PLHlper<CommUsbRq5500, ExposureCallback> {
 public:
  // Touches no device.
  CommUsbRq5500(const wchar_t* settingsKeyPath, const wchar_t* settingsSection,
                const wchar_t* iniSubPath, uint8_t frameRateLevel, FrameRateStore frameRateStore,
                void* ownerFilter);
  ~CommUsbRq5500() override;

  // Opens and sets up the camera and asks it to stream; false when there is no camera to open,
  // its sensor refused the set-up, or the memory the output format needs could not be had.
  bool Start();
  // One raw frame into buffer (at least a raw frame's bytes), repaired and metered: 1 a frame,
  // 0 none this time, -1 the transfer failed (see the transfer state), -2 stopEvent was set.
  int CaptureFrame(uint8_t* buffer, platform::Event& stopEvent);
  // The output frame of a captured buffer, in the output format; 0 without a processing context.
  int ProcessFrame(const uint8_t* buffer, uint8_t* output);
  // The layout ProcessFrame writes (BGR24 until told otherwise); not while frames stream. For grey
  // output each stream start also makes the colour frame that the frames a step colours pass
  // through, so that no frame allocates.
  void SetOutputFormat(imaging::OutputFormat format) { outputFormat_ = format; }
  void Stop();
  // Opens the camera if it is not open, and reads its device record the first time it is open.
  void EnsureOpen();

  // Clamped into the context's range, stored there, programmed when it differs from what the
  // camera was last told; the exposure callback runs in every case.
  void SetExposure(uint32_t microseconds);
  void SetGain(uint16_t gain);
  // The context's auto-exposure handler, called by a step that holds the engine's lock; owner is
  // the engine's base part.
  static void OnAutoExposure(uint32_t exposure, uint16_t gain, void* owner);
  // Turns auto exposure on or off and, either way, lets it program the camera from now on.
  void SetAutoExposureEnable(int32_t enable);
  // Programs the context's exposure and gain whatever the camera had.
  void ApplyExposureAndGain();

  using CdtusbRq5500::GetFrameRateLevel;
  using CdtusbRq5500::SetFrameRateLevel;

 private:
  void InstallAutoExposureHandler(imaging::ProcessingContext* context);
  void RunAutoExposureStep(imaging::ProcessingContext* context, const uint8_t* raw);
  static bool WriteBackRecord(const uint8_t* data, size_t length, void* engine);
  void ProgramExposureIfChanged(uint32_t microseconds);
  void ProgramGainIfChanged(uint16_t gain);

  // Set by the filter's graph threads while no frames stream, read by the stream's threads.
  platform::Relaxed<imaging::OutputFormat> outputFormat_{imaging::OutputFormat::kBgr24};
  // Kept for the filter; the frame-rate level itself lives in the link.
  void* ownerFilter_;
  FrameRateStore frameRateStore_;
  // Serialises opening and closing, and the one record read, between the stream start and
  // serial-number queries.
  platform::Mutex openLock_;
  bool recordAttempted_ = false;  // under openLock_
  // Set by the handler when a step programmed the camera; under the base part's lock.
  bool autoExposureHandedOver_ = false;
  uint8_t recordBuffer_[kDeviceRecordBufferSize];
};
