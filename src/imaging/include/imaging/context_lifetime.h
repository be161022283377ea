#pragma once
// Creation and destruction of the processing context: its initial values, the ranges it is given,
// and the settings loaded at creation and saved at destruction.

#include <cstdint>

#include "imaging/processing_context.h"

namespace imaging {

struct GainRange {
  uint16_t min, max, defaultValue;
};
struct ExposureRange {
  uint32_t min, max, defaultValue;
};

// A new context with its settings loaded from the store, or null for a non-positive output size or
// a failed allocation. The strings stay owned by the caller and must outlive the context.
ProcessingContext* CreateContext(int32_t outputWidth, int32_t outputHeight, int32_t rawWidth,
                                 int32_t rawHeight, const wchar_t* settingsKeyPath,
                                 const wchar_t* settingsSection, const wchar_t* settingsFileSpec,
                                 GainRange gain, ExposureRange exposure, uint8_t bitDepth);
// Saves the settings and frees the context; nothing for null.
void DestroyContext(ProcessingContext* context);

}  // namespace imaging
