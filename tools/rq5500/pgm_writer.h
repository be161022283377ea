#pragma once
// Writes an 8-bit grey image as a binary PGM file.

#include <cstdint>
#include <cstdio>

namespace cli {

// Writes to an open file; false when any write fails.
bool WritePgm(std::FILE* file, uint32_t width, uint32_t height, const uint8_t* pixels);

}  // namespace cli
