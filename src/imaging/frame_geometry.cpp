/*
 * Repairs listed pixels of the raw frame, expands grey to BGR24, blinks the auto-exposure
 * rectangle and turns frames around. The repair and the rectangle's bounds are worked out here,
 * while the loops over whole rows go to the active kernel set. The setters only change context
 * fields; ReadFrameSteps picks those up at the start of a frame, and LoadSettings and SaveSettings
 * persist the flip bits.
 */
#include "imaging/frame_geometry.h"

#include "imaging/kernels.h"
#include "imaging/output_stride.h"

namespace imaging {

// Works in place, so a pixel repaired earlier in the list can serve as the source for a later one,
// and reordering the list can change the result.
void RepairFaultPixels(ProcessingContext* context, uint8_t* raw) {
  const int64_t w = context->rawWidth;
  const int64_t h = context->rawHeight;
  const int32_t count = context->faultPixelCount;
  for (int32_t i = 0; i < count && i <= kMaxFaultPixels; ++i) {
    const int64_t x = context->faultPixels[i].x;
    const int64_t y = context->faultPixels[i].y;
    // The engine guarantees 0 <= x <= w - 2 and 0 <= y <= h - 2; an entry outside the frame (or
    // on a frame too small for its neighbours) is skipped rather than read or written out of range.
    if (x < 0 || y < 0 || x >= w || y >= h) continue;
    const int64_t pos = y * w + x;
    int64_t from = -1;
    // Columns are tested before rows, so a corner pixel copies from its own row. With w = 640,
    // pixel (1, 10) has pos 6401 and copies from 6403. A frame too narrow for that neighbour
    // leaves from at -1 and the pixel as it was.
    if (x < 2) {
      from = x + 2 < w ? pos + 2 : -1;
    } else if (x >= w - 2) {
      from = pos - 2;
    } else if (y < 2) {
      from = y + 2 < h ? pos + 2 * w : -1;
    } else if (y >= h - 2) {
      from = pos - 2 * w;
    } else {
      // The sum is formed in int, so four bytes cannot overflow it, and the shift rounds down: 10,
      // 11, 11 and 11 add up to 43 and give 10.
      raw[pos] = static_cast<uint8_t>(
          (raw[pos - 2 * w] + raw[pos + 2 * w] + raw[pos - 2] + raw[pos + 2]) >> 2);
      continue;
    }
    if (from >= 0) raw[pos] = raw[from];
  }
}

// The kernel reads raw as rows of outputWidth bytes with no padding, whereas the output rows lie
// OutputStride apart.
void ExpandGreyToBgr(const ProcessingContext* context, const uint8_t* raw, uint8_t* output) {
  const kernels::Frame frame{output, context->outputWidth, context->outputHeight,
                             OutputStride(context->outputWidth)};
  kernels::Active().expandGreyToBgr(raw, frame);
}

namespace {

// Inverts the auto-exposure rectangle (rectangle row y is buffer row rawHeight - 1 - y) of a
// buffer of `pixelBytes` bytes a pixel, on three of every four frames.
void InvertAERect(ProcessingContext* context, uint8_t* buffer, size_t stride, int pixelBytes) {
  // Counts calls, not time: counts 2, 3 and 4 invert the rectangle, 5 leaves the frame plain. The
  // count advances even when the rectangle is empty.
  context->overlayCounter = context->overlayCounter + 1;
  if (context->overlayCounter % 4 == 1) return;
  const int32_t left = context->aeRect[kRectLeft];
  const int32_t top = context->aeRect[kRectTop];
  const int32_t right = context->aeRect[kRectRight];
  const int32_t bottom = context->aeRect[kRectBottom];
  if (right <= left) return;
  const auto invert = kernels::Active().invertBytes;
  for (int32_t y = top; y < bottom; ++y) {
    // Rectangle rows run opposite to buffer rows: with rawHeight 480, y = 0 lands in buffer row
    // 479. Right and bottom are exclusive, so left 10 and right 20 invert 10 pixels.
    uint8_t* row = buffer + static_cast<size_t>(context->rawHeight - 1 - y) * stride;
    invert(row + static_cast<size_t>(pixelBytes) * left,
           static_cast<size_t>(pixelBytes) * static_cast<size_t>(right - left));
  }
}

}  // namespace

void OverlayAERect(ProcessingContext* context, uint8_t* output) {
  InvertAERect(context, output, OutputStride(context->outputWidth), 3);
}

void OverlayAERectGrey(ProcessingContext* context, uint8_t* plane) {
  InvertAERect(context, plane, static_cast<size_t>(context->outputWidth), 1);
}

void MirrorHorizontal(int32_t width, int32_t height, uint8_t* output) {
  kernels::Active().mirrorRows(kernels::Frame{output, width, height, OutputStride(width)});
}

void FlipVertical(int32_t width, int32_t height, uint8_t* output) {
  kernels::Active().flipRows(kernels::Frame{output, width, height, OutputStride(width)});
}

void MirrorAndFlip(int32_t width, int32_t height, uint8_t* output) {
  kernels::Active().rotateHalfTurn(kernels::Frame{output, width, height, OutputStride(width)});
}

void SetShowAERect(ProcessingContext* context, int32_t show) {
  if (context != nullptr) context->showAERect = show;
}

int32_t GetShowAERect(const ProcessingContext* context) {
  return context != nullptr ? context->showAERect.load() : 0;
}

namespace {

// Changes the one bit and keeps the others, so mirror and flip can be switched independently.
void SetFlipBit(ProcessingContext* context, int32_t bit, int32_t on) {
  if (context == nullptr) return;
  const int32_t flags = context->flipFlags;
  context->flipFlags = on != 0 ? (flags | bit) : (flags & ~bit);
}

}  // namespace

void SetHFlip(ProcessingContext* context, int32_t on) { SetFlipBit(context, kFlipMirror, on); }
void SetVFlip(ProcessingContext* context, int32_t on) { SetFlipBit(context, kFlipVertical, on); }

int32_t GetHFlip(const ProcessingContext* context) {
  return context != nullptr && (context->flipFlags & kFlipMirror) != 0 ? 1 : 0;
}

int32_t GetVFlip(const ProcessingContext* context) {
  return context != nullptr && (context->flipFlags & kFlipVertical) != 0 ? 1 : 0;
}

}  // namespace imaging
