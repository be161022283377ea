#pragma once
// The sensor's timing at the two frame-rate levels: a frame is 1052 lines of 1810 pixel clocks.

#include <cstdint>

namespace device {

constexpr uint32_t kLineClocks = 1810;
constexpr uint32_t kLinesPerFrame = 1052;
constexpr uint32_t kLastLine = 1051;
constexpr uint32_t kExposureOffsetClocks = 800;
constexpr uint32_t kMinExposureUs = 127;
constexpr uint32_t kMaxExposureUs = 60000000;

// Index 0 and 1 are the frame-rate levels.
constexpr double kPixelClockMHz[2] = {14.3182, 28.6364};
constexpr double kFramePeriodUs[2] = {132985.9898590605, 66492.99492953025};

constexpr uint8_t kRegisterReset = 0x00;
constexpr uint8_t kRegisterGain = 0x01;
constexpr uint8_t kRegisterClockDivider = 0x30;
constexpr uint8_t kRegisterClockTiming = 0x36;
constexpr uint8_t kRegisterExposureFrames = 0x62;
constexpr uint8_t kRegisterShutterLine = 0x63;

// Gain code steps are 0.0351 dB, 6 dB below the gain the code stands for.
constexpr double kGainStepDb = 0.0351;
constexpr double kGainOffsetDb = 6.0;
constexpr uint32_t kGainScale = 773;  // gain 100 (1.0x) is 7.73 on the sensor's gain scale
constexpr uint16_t kUnityGainCode = 335;

}  // namespace device
