#pragma once
// Writes a bottom-up BGR24 frame as an 8-bit RGB PNG file, or a raw camera frame as an 8-bit grey
// one (top row first), the image data compressed with zlib.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace cli {

// stride: bytes per row of pixels, at least 3 x width. False when any write fails.
bool WritePng(std::FILE* file, uint32_t width, uint32_t height, size_t stride,
              const uint8_t* bottomUpBgr);
// bottomUpGrey: rows of width samples, the picture's bottom row first (the camera's row order).
bool WriteGreyPng(std::FILE* file, uint32_t width, uint32_t height, const uint8_t* bottomUpGrey);
// The most bytes a PNG file of the size can take, with 3 (RGB) or 1 (grey) samples per pixel.
uint64_t PngFileBound(uint32_t width, uint32_t height, size_t samplesPerPixel);

}  // namespace cli
