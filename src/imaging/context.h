#pragma once
// Creation and destruction of the processing context, and its measuring rectangles. Rectangles are
// {left, top, right, bottom} in output pixels (right and bottom exclusive, y from the top of the
// displayed picture); the context keeps them in raw pixels.

#include <cstddef>
#include <cstdint>

#include "imaging/processing_context.h"

// Bytes per BGR24 output row: 3 x width rounded up to a multiple of 4.
inline size_t OutputStride(int32_t width) {
  return static_cast<size_t>((static_cast<int64_t>(width) * 24 + 31) / 32 * 4);
}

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

// Getters fill rect and return 1; setters return 1 when the rectangle was valid and stored, else 0
// with nothing changed. All return 0 without a context.
int GetAERect(const ProcessingContext* context, int32_t rect[4]);
int SetAERect(ProcessingContext* context, const int32_t rect[4]);
int GetAWBRect(const ProcessingContext* context, int32_t rect[4]);
int SetAWBRect(ProcessingContext* context, const int32_t rect[4]);
// The white-balance rectangle; the setter stores the same rectangle as both.
int GetMeasureRect(const ProcessingContext* context, int32_t rect[4]);
int SetMeasureRect(ProcessingContext* context, const int32_t rect[4]);
