#pragma once
// Everything that measures frames: the auto-exposure loop on the raw frame, the histograms of the
// output frame delivered once per request, and auto levels derived from those histograms.

#include <cstdint>

#include "imaging/processing_context.h"

namespace imaging {

// Mean raw level inside aeRect (rectangle row y is buffer row rawHeight - 1 - y); 0 for an empty
// rectangle.
uint8_t MeasureMeanLevel(const ProcessingContext* context, const uint8_t* raw);
// One iteration of auto exposure; hands a changed exposure or gain to aeHandler.
void AutoExposureStep(ProcessingContext* context, const uint8_t* raw);

void SetAutoExposureTarget(ProcessingContext* context, uint8_t target);
uint8_t GetAutoExposureTarget(const ProcessingContext* context);

// Arms the one-shot histogram request.
void RequestHistogram(ProcessingContext* context, HistogramCallback callback, void* argument);
// Pipeline step: the four histograms of the BGR24 frame as fractions of the pixel count, kept in
// the context for the callback and published for other threads. Streaming thread.
void ComputeHistograms(ProcessingContext* context, const uint8_t* buffer);
// The same histograms of a grey plane of outputWidth x outputHeight samples, each the pixel its
// tint code describes where `tints` is not null (kernels::TintOf), else a grey pixel.
void ComputeGreyHistograms(ProcessingContext* context, const uint8_t* plane, const uint8_t* tints);
// Sets one level range, the same for all four channels, from the last published histograms. Any
// thread, also while the streaming thread computes new ones.
void AutoLevelRange(ProcessingContext* context);

}  // namespace imaging
