#pragma once
// The processing context's measuring rectangles as callers exchange them: {left, top, right,
// bottom} in output pixels (right and bottom exclusive, y from the top of the displayed picture);
// the context keeps them in raw pixels.

#include <cstdint>

#include "imaging/processing_context.h"

namespace imaging {

// Getters fill rect and return 1; setters return 1 when the rectangle was valid and stored, else 0
// with nothing changed. All return 0 without a context.
int GetAERect(const ProcessingContext* context, int32_t rect[4]);
int SetAERect(ProcessingContext* context, const int32_t rect[4]);
int GetAWBRect(const ProcessingContext* context, int32_t rect[4]);
int SetAWBRect(ProcessingContext* context, const int32_t rect[4]);
// The white-balance rectangle; the setter stores the same rectangle as both.
int GetMeasureRect(const ProcessingContext* context, int32_t rect[4]);
int SetMeasureRect(ProcessingContext* context, const int32_t rect[4]);

}  // namespace imaging
