#pragma once
// The output sizes the filter offers: one entry, the camera's whole frame. Every size lookup of
// the filter, its pin and its control interfaces searches this table or indexes it.

#include <cstdint>
#include <iterator>

#include "device/link_protocol.h"

struct FrameSize {
  int32_t width;
  int32_t height;
};

constexpr FrameSize kSizeTable[] = {
    {static_cast<int32_t>(device::kFrameWidth), static_cast<int32_t>(device::kFrameHeight)}};
constexpr int kSizeCount = static_cast<int>(std::size(kSizeTable));

// The entry at index; 0 x 0 outside the table.
constexpr FrameSize SizeAt(int index) {
  return index >= 0 && index < kSizeCount ? kSizeTable[index] : FrameSize{0, 0};
}

// The index of the entry equal to (width, height), the height compared with its sign; -1 for none.
constexpr int FindSize(int32_t width, int32_t height) {
  for (int i = 0; i < kSizeCount; ++i) {
    if (kSizeTable[i].width == width && kSizeTable[i].height == height) return i;
  }
  return -1;
}
