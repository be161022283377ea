#pragma once
// Writes a raw camera frame as a binary 8-bit grey PGM file.

#include <cstdint>
#include <cstdio>

namespace cli {

// pixels holds the frame in the camera's row order, whose first row is the bottom row of the
// picture; PGM stores the top row first, so rows are written last to first and the file shows the
// picture the way the filter's bottom-up output does. False when any write fails.
bool WritePgm(std::FILE* file, uint32_t width, uint32_t height, const uint8_t* pixels);
// The size of the file that WritePgm writes for a frame of that size.
uint64_t PgmFileBytes(uint32_t width, uint32_t height);

}  // namespace cli
