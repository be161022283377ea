#pragma once
// The texts the picture commands print about the camera, whichever way they reach it: the
// exposure in use and the acquisition counters since the stream started.

#include <cstdint>
#include <string>

#include "engine/engine_statistics.h"

namespace cli {

// "exposure 110.0 ms, gain 1.00x" for microseconds and a gain with 100 = 1.0x.
std::string ExposureText(uint32_t microseconds, uint32_t gain);
// One line of statistics followed by exposure, on stdout.
void PrintStatistics(const EngineStatistics& statistics, const std::string& exposure);

}  // namespace cli
