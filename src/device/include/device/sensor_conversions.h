#pragma once
// Conversions from the engine's exposure time and gain to the sensor's register values.

#include <cstdint>

namespace device {

uint32_t LimitExposure(uint32_t microseconds);
// Splits an exposure remainder into whole lines and leftover pixel clocks at a frame-rate level.
void ExposureToLines(uint8_t level, uint32_t microseconds, uint16_t& lines, uint16_t& leftover);
// Whole frame periods in an exposure, and what remains of it in microseconds.
void SplitExposure(uint8_t level, uint32_t microseconds, uint32_t& frames, uint32_t& remainderUs);
uint16_t GainToCode(uint16_t gain);

}  // namespace device
