#pragma once
// The row layout of the BGR24 output frame.

#include <cstddef>
#include <cstdint>

namespace imaging {

// Bytes per BGR24 output row: 3 x width rounded up to a multiple of 4.
inline size_t OutputStride(int32_t width) {
  return static_cast<size_t>((static_cast<int64_t>(width) * 24 + 31) / 32 * 4);
}

}  // namespace imaging
