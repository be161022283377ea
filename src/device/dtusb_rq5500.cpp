/*
 * Programs the sensor and captures frames through the register writes and frame reads of CEzusb.
 * The frame rate level fixed at construction selects clock values in InitSensor and the exposure
 * split. CaptureRaw turns read outcomes into a transfer state and two ticks, which the getters
 * expose.
 */
#include "device/dtusb_rq5500.h"

#include <algorithm>

#include "device/sensor_conversions.h"
#include "device/sensor_table.h"
#include "device/sensor_timing.h"
#include "platform/clock.h"

namespace device {
namespace {
constexpr uint32_t kNoFrameLimitMs = 20000;
constexpr uint32_t kResetStandby = 3;
}  // namespace

CdtusbRq5500::CdtusbRq5500(uint8_t frameRateLevel, uint16_t primaryProductId,
                           uint16_t secondaryProductId)
    : CEzusb(primaryProductId, secondaryProductId), frameRateLevel_(frameRateLevel) {}

CdtusbRq5500::~CdtusbRq5500() { Close(); }

void CdtusbRq5500::Close() {
  MarkClosed();
  if (HasDevice()) {
    // These three requests need the handle, so they precede CloseHandle. Their results are
    // ignored, so closing goes on even when the camera no longer answers.
    WriteRegister(kRegisterReset, kResetStandby);
    StopStream();
    uint8_t answer[2] = {};
    VendorRequest(kDirectionIn, kRequestCloseLink, 0, 0, answer, sizeof answer);
    CloseHandle();
  }
  CloseEvents();
}

int CdtusbRq5500::CaptureRaw(uint8_t* destination, platform::Event& stopEvent, int& resynced) {
  const uint32_t now = platform::TickCount();
  const int result = ReadFrame(destination, stopEvent, resynced);
  if (result == kFrameFailed) {
    transferState_ = DeviceFailed() ? kDeviceFailure : kTransferFailed;
    return kFrameFailed;
  }
  if (result > 0) {
    lastReadTick_ = now;
    referenceTick_ = now;
    transferState_ = kFramesFlowing;
    return result;
  }
  if (result == kNoFrame) {
    lastReadTick_ = now;
    if (referenceTick_ == 0) referenceTick_ = now;
    // Unsigned subtraction survives a wrap of the tick counter. With a reference of 5000, an empty
    // read at 25000 still returns kNoFrame; one at 25001 fails.
    if (now - referenceTick_ > kNoFrameLimitMs) {
      transferState_ = kNoWholeFrame;
      return kFrameFailed;
    }
    return kNoFrame;
  }
  return result;
}

bool CdtusbRq5500::InitSensor() {
  for (const SensorRow& row : kSensorTable) {
    if (row.kind == SensorRow::kWait) {
      platform::SleepMs(row.data);
      continue;
    }
    uint32_t data = row.data;
    // The frame rate level overrides the table in two rows: level 1 gives 0 and 40, other levels 1
    // and 32.
    if (row.reg == kRegisterClockDivider) data = frameRateLevel_ == 1 ? 0 : 1;
    if (row.reg == kRegisterClockTiming) data = frameRateLevel_ == 1 ? 40 : 32;
    if (!WriteRegister(row.reg, data)) return false;
  }
  return true;
}

void CdtusbRq5500::ProgramExposure(uint32_t microseconds) {
  uint32_t frames = 0;
  uint32_t remainder = 0;
  SplitExposure(frameRateLevel_, microseconds, frames, remainder);
  WriteRegister(kRegisterExposureFrames, frames);
  uint16_t lines = 0;
  uint16_t leftover = 0;
  ExposureToLines(remainder, lines, leftover);
  // More lines give a smaller value: 0 lines writes kLastLine * 4096, kLastLine or more writes 0.
  // The clamp keeps the unsigned subtraction from wrapping.
  WriteRegister(kRegisterShutterLine, (kLastLine - std::min<uint32_t>(lines, kLastLine)) * 4096u);
}

void CdtusbRq5500::ProgramGain(uint16_t gain) { WriteRegister(kRegisterGain, GainToCode(gain)); }

void CdtusbRq5500::ExposureToLines(uint32_t microseconds, uint16_t& lines,
                                   uint16_t& leftover) const {
  device::ExposureToLines(frameRateLevel_, microseconds, lines, leftover);
}

uint16_t CdtusbRq5500::GainToCode(uint16_t gain) const { return device::GainToCode(gain); }

void CdtusbRq5500::GetFrameRateLevel(uint8_t* level) const {
  if (level != nullptr) *level = frameRateLevel_;
}

}  // namespace device
