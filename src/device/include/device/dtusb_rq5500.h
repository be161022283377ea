#pragma once
// The model layer of the camera object: this camera's close sequence, raw capture with the
// transfer state, and the sensor programming for exposure time and gain.

#include <cstdint>

#include "device/ezusb.h"
#include "platform/event.h"
#include "platform/relaxed.h"

namespace device {

enum TransferState : int32_t {
  kFramesFlowing = 0,
  kNoWholeFrame = 1,
  kTransferFailed = 2,
  kDeviceFailure = 3,
};

class CdtusbRq5500 : public CEzusb {
 public:
  explicit CdtusbRq5500(uint8_t frameRateLevel, uint16_t primaryProductId = kProductId,
                        uint16_t secondaryProductId = 0);
  ~CdtusbRq5500() override;

  void Close();
  // ReadFrame with the transfer state kept: an empty result after 20 s without a frame is -1.
  int CaptureRaw(uint8_t* destination, platform::Event& stopEvent, int& resynced);
  bool InitSensor();
  void ProgramExposure(uint32_t microseconds);
  void ProgramGain(uint16_t gain);
  void ExposureToLines(uint32_t microseconds, uint16_t& lines, uint16_t& leftover) const;
  uint16_t GainToCode(uint16_t gain) const;
  void GetFrameRateLevel(uint8_t* level) const;
  // The read-out speed of the next sensor set-up and of every later exposure programmed; for a
  // camera that is not streaming (a running sensor keeps the speed it was set up with).
  void SetFrameRateLevel(uint8_t level) { frameRateLevel_ = level; }

  TransferState GetTransferState() const {
    return static_cast<TransferState>(transferState_.load());
  }
  uint32_t LastReadTick() const { return lastReadTick_; }
  uint32_t ReferenceTick() const { return referenceTick_; }

 private:
  // Changed by the filter's format choice between streams, read by whichever thread programs.
  platform::Relaxed<uint8_t> frameRateLevel_;
  platform::Relaxed<int32_t> transferState_{kFramesFlowing};
  platform::Relaxed<uint32_t> lastReadTick_{0};
  platform::Relaxed<uint32_t> referenceTick_{0};
};

}  // namespace device
