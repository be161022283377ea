#pragma once
// Writes a bottom-up BGR24 frame as an 8-bit RGB PNG file (top row first), its image data
// compressed with zlib.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace cli {

// stride: bytes per row of pixels, at least 3 x width. False when any write fails.
bool WritePng(std::FILE* file, uint32_t width, uint32_t height, size_t stride,
              const uint8_t* bottomUpBgr);

}  // namespace cli
