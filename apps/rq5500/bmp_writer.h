#pragma once
// Writes a bottom-up BGR24 frame as a BMP file, whose rows are stored bottom-up in the same
// order and padding.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace cli {

// stride: bytes per row of pixels, at least 3 x width and a multiple of 4. False when any write
// fails or the sizes do not fit.
bool WriteBmp(std::FILE* file, uint32_t width, uint32_t height, size_t stride,
              const uint8_t* bottomUpBgr);
// The size of the file that WriteBmp writes for a frame of that height and stride.
uint64_t BmpFileBytes(uint32_t height, size_t stride);

}  // namespace cli
