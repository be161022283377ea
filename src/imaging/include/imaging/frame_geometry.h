#pragma once
// Steps that move pixels without computing new levels: fault-pixel repair on the raw frame, grey
// to BGR24, the blinking overlay of the auto-exposure rectangle, mirror and flip.

#include <cstdint>

#include "imaging/processing_context.h"

namespace imaging {

// Replaces every listed fault pixel of the raw frame from neighbours two pixels away, in list
// order.
void RepairFaultPixels(ProcessingContext* context, uint8_t* raw);
// Raw grey frame into the BGR24 output buffer, three equal bytes per pixel.
void ExpandGreyToBgr(const ProcessingContext* context, const uint8_t* raw, uint8_t* output);
// Inverts the auto-exposure rectangle on three of every four frames.
void OverlayAERect(ProcessingContext* context, uint8_t* output);
// The same on a grey plane of outputWidth bytes a row.
void OverlayAERectGrey(ProcessingContext* context, uint8_t* plane);
void MirrorHorizontal(int32_t width, int32_t height, uint8_t* output);
void FlipVertical(int32_t width, int32_t height, uint8_t* output);
// MirrorHorizontal and FlipVertical in one pass over the frame.
void MirrorAndFlip(int32_t width, int32_t height, uint8_t* output);

void SetShowAERect(ProcessingContext* context, int32_t show);
int32_t GetShowAERect(const ProcessingContext* context);
void SetHFlip(ProcessingContext* context, int32_t on);
void SetVFlip(ProcessingContext* context, int32_t on);
int32_t GetHFlip(const ProcessingContext* context);
int32_t GetVFlip(const ProcessingContext* context);

}  // namespace imaging
