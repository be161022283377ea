#pragma once
// The three units a measuring rectangle is held in, and the conversions between them: output
// pixels (what callers exchange), raw pixels (what the context keeps and the steps use) and
// fractions of the raw frame's size (what the settings store persists).

#include <cstdint>

#include "imaging/processing_context.h"

namespace imaging {

// A stored rectangle counts in 1/kStoredRectScale of the raw width (x) or height (y).
constexpr int32_t kStoredRectScale = 10000000;
// The stored default: 0.4 to 0.6 of each dimension.
constexpr int32_t kDefaultStoredRect[4] = {4 * kStoredRectScale / 10, 4 * kStoredRectScale / 10,
                                           6 * kStoredRectScale / 10, 6 * kStoredRectScale / 10};

// Raw to output pixels and back, each corner scaled in 64-bit integers and truncated.
void RawRectToOutput(const ProcessingContext* context, const Shared<int32_t> raw[4],
                     int32_t output[4]);
void OutputRectToRaw(const ProcessingContext* context, const int32_t output[4],
                     Shared<int32_t> raw[4]);
// Stored fractions to raw pixels: rounded half up, clamped into the frame, and each pair of sides
// put in order.
void StoredRectToRaw(const int32_t stored[4], int32_t rawWidth, int32_t rawHeight,
                     Shared<int32_t> raw[4]);
// Raw pixels to stored fractions, rounded to nearest.
void RawRectToStored(const Shared<int32_t> raw[4], int32_t rawWidth, int32_t rawHeight,
                     int32_t stored[4]);

}  // namespace imaging
