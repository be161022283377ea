#pragma once
// Plain transcriptions of the pixel steps, one pixel at a time with no shortcuts, kept by the tests
// to check the fast steps byte for byte.

#include <cstdint>

#include "imaging/processing_context.h"

namespace imaging::reference {

// The distance of pixel (x, y) from the frame's centre, truncated: its vignetting gain's index.
int32_t DistanceIndex(const ProcessingContext& context, int32_t x, int32_t y);
void ExpandGreyToBgr(const ProcessingContext& context, const uint8_t* raw, uint8_t* output);
void CorrectVignetting(const ProcessingContext& context, uint8_t* buffer);
void ApplyLevels(const ProcessingContext& context, uint8_t* buffer);
void OverlayAERect(ProcessingContext& context, uint8_t* buffer);
void MirrorHorizontal(int32_t width, int32_t height, uint8_t* buffer);
void FlipVertical(int32_t width, int32_t height, uint8_t* buffer);
// Histograms in the order grey, red, green, blue.
void ComputeHistograms(const ProcessingContext& context, const uint8_t* buffer,
                       double histograms[4][256]);
// All steps of the pipeline under their conditions, without the histogram.
void RunPipeline(ProcessingContext& context, const uint8_t* raw, uint8_t* output);

}  // namespace imaging::reference
