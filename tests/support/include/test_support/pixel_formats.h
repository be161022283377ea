#pragma once
// The pictures the capture pin's formats carry, made from its RGB24 frame by each format's own
// definition, apart from the pipeline: for tests that compare a format's samples with the RGB24
// samples of the same raw frame. Rows of every format start on a 4-byte boundary.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixel_formats {

enum class Format {
  kRgb24,  // bottom-up B, G, R
  kY800,   // top-down grey: a pixel's value, or its luma where its channels differ
  kRgb32,  // bottom-up B, G, R, 0xFF
};

size_t FrameBytes(Format format, int width, int height);
// The RGB24 frame (bottom-up rows) in format.
std::vector<uint8_t> FromRgb24(const std::vector<uint8_t>& rgb24, int width, int height,
                               Format format);
// The pixels of an RGB24 frame whose three channels are not all equal.
size_t ColouredPixels(const std::vector<uint8_t>& rgb24, int width, int height);

}  // namespace pixel_formats
