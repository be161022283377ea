#pragma once
#include <cstdint>

namespace imaging {

// A defective sensor pixel: column and row in raw-frame coordinates (buffer row y = raw row y).
struct FaultPixel {
  int32_t x;
  int32_t y;
};

// Most fault pixels a camera's record can list.
constexpr int kMaxFaultPixels = 2047;

}  // namespace imaging
