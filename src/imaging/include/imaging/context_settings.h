#pragma once
// The processing context's persisted settings: their defaults, which a new context also starts
// from, and moving them between the settings store and the context.

#include <cstdint>

#include "imaging/processing_context.h"

namespace imaging {

constexpr int32_t kDefaultAutoExposureEnable = 1;
constexpr uint8_t kDefaultAutoExposureTarget = 120;
// Lower targets are raised to this one.
constexpr uint8_t kMinAutoExposureTarget = 4;
constexpr int32_t kDefaultSaturation = 128;
constexpr int32_t kDefaultGamma = 100;

// Reads every persisted field from the store, each clamped to its range, then applies them.
void LoadSettings(ProcessingContext* context);
// Derives what the persisted fields imply: the rectangles in raw pixels and the level tables.
void ApplySettings(ProcessingContext* context);
// Writes every persisted field to the store, in the order LoadSettings reads them.
void SaveSettings(ProcessingContext* context);

}  // namespace imaging
