#pragma once
// Radial vignetting correction: a gain per distance from the frame centre, applied per pixel.

#include <cstdint>

#include "imaging/processing_context.h"

namespace imaging {

// n, the largest distance index: trunc(r + 0.5) with r half the raw frame's diagonal.
int32_t VignettingIndexCount(int32_t rawWidth, int32_t rawHeight);

// The owned arrays, allocated by CreateContext (distance indices filled there, since they depend on
// the frame size only) and freed by DestroyContext. False when an allocation failed; what was
// allocated is then freed again.
bool AllocateVignetting(ProcessingContext* context);
void FreeVignetting(ProcessingContext* context);

void BuildVignettingTable(ProcessingContext* context);
// Pipeline step; `buffer` is the BGR24 output frame.
void CorrectVignetting(ProcessingContext* context, uint8_t* buffer);

void SetVignettingEnable(ProcessingContext* context, int32_t enable);
int32_t GetVignettingEnable(const ProcessingContext* context);
// Clamps amount to -100..100 and midPoint to 0..0.25, stores both and rebuilds the gains when the
// correction is on.
void SetVignetting(ProcessingContext* context, double amount, double midPoint);
void SetVignettingAmount(ProcessingContext* context, double amount);
void SetVignettingMidPoint(ProcessingContext* context, double midPoint);
double GetVignettingAmount(const ProcessingContext* context);
double GetVignettingMidPoint(const ProcessingContext* context);

}  // namespace imaging
