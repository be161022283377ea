/*
 * Builds the expected picture in a 24-bit buffer whose pixels are stored as blue, green, red.
 * RunPipeline spreads the raw grey bytes into that buffer, and each later step edits it in place,
 * under conditions read from the context. ComputeHistograms stands apart from that run and only
 * reads the buffer. Tables, gains and sizes come from the ProcessingContext, which only
 * OverlayAERect changes, through its call counter. Rows are addressed through Stride, so a buffer
 * must hold Stride(width) * height bytes.
 */
#include "reference_steps.h"

#include <cmath>
#include <cstddef>

namespace imaging::reference {
namespace {

// Rounds a row up to a multiple of 4 bytes: width 5 needs 15 bytes and takes (120 + 31) / 32 * 4 =
// 16.
size_t Stride(int32_t width) { return static_cast<size_t>((width * 24 + 31) / 32 * 4); }

// The limits are tested before the cast because converting an out-of-range double to uint8_t is
// undefined. In range the fraction is cut off, not rounded: 127.99 gives 127.
uint8_t ToByte(double v) {
  if (v > 255) return 255;
  if (v < 0) return 0;
  return static_cast<uint8_t>(v);
}

uint8_t Luma(const ProcessingContext& c, uint8_t b, uint8_t g, uint8_t r) {
  // Red and green are added before blue; another order can round differently and change the
  // truncated byte. Nothing is clamped here, so the three table entries must sum to at least 0 and
  // below 256.
  const double sum = c.lumaRed[r] + c.lumaGreen[g];
  return static_cast<uint8_t>(sum + c.lumaBlue[b]);
}

}  // namespace

int32_t DistanceIndex(const ProcessingContext& c, int32_t x, int32_t y) {
  const double dx = c.rawWidth / 2 - x, dy = c.rawHeight / 2 - y;
  return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
}

void ExpandGreyToBgr(const ProcessingContext& c, const uint8_t* raw, uint8_t* output) {
  for (int32_t r = 0; r < c.outputHeight; ++r) {
    for (int32_t x = 0; x < c.outputWidth; ++x) {
      uint8_t* p = output + r * Stride(c.outputWidth) + 3 * x;
      p[0] = p[1] = p[2] = raw[r * c.outputWidth + x];
    }
  }
}

void CorrectVignetting(const ProcessingContext& context, uint8_t* buffer) {
  for (int32_t r = 0; r < context.outputHeight; ++r) {
    for (int32_t x = 0; x < context.outputWidth; ++x) {
      uint8_t* p = buffer + r * Stride(context.outputWidth) + 3 * x;
      // The gain depends only on the distance from the centre of the raw frame, so the table must
      // reach the index of the farthest pixel.
      const double k = context.vignettingGain[DistanceIndex(context, x, r)];
      const double B = p[0], G = p[1], R = p[2];
      // With k = 1 and grey 128, blue is 128 * 0.99997672 + 18.6304 - 18.635, about 127.992, which
      // ToByte cuts to 127.
      const double c = 18.6304 * k, g = 0.29901792 * k, d = 0.58697404 * k, b = 0.11399476 * k;
      // This green term is shared by blue and red. Keep the grouping of the sums below: regrouping
      // changes the rounding and can move a result across a whole number.
      const double e = G * (d - 0.58701);
      const double blue = ((e + R * (g - 0.29895)) + B * (b + 0.88595)) + c - 18.635;
      const double green = ((G * (d + 0.41304) + R * (g - 0.299)) + B * (b - 0.11403)) + c - 18.639;
      const double red = (B * (b - 0.11395) + (R * (g + 0.70096) + e)) + c - 18.634;
      p[0] = ToByte(blue);
      p[1] = ToByte(green);
      p[2] = ToByte(red);
    }
  }
}

void ApplyLevels(const ProcessingContext& c, uint8_t* buffer) {
  for (int32_t r = 0; r < c.outputHeight; ++r) {
    for (int32_t x = 0; x < c.outputWidth; ++x) {
      uint8_t* p = buffer + r * Stride(c.outputWidth) + 3 * x;
      if (c.monochrome == 0) {
        p[0] = c.levelTableBlue[p[0]];
        p[1] = c.levelTableGreen[p[1]];
        p[2] = c.levelTableRed[p[2]];
      } else {
        p[0] = p[1] = p[2] = c.levelTableGrey[Luma(c, p[0], p[1], p[2])];
      }
    }
  }
}

void OverlayAERect(ProcessingContext& c, uint8_t* buffer) {
  c.overlayCounter = c.overlayCounter + 1;
  // Starting from 0, the first call leaves the picture alone, calls 2 to 4 draw, and the fifth
  // skips again.
  if (c.overlayCounter % 4 == 1) return;
  for (int32_t y = c.aeRect[kRectTop]; y < c.aeRect[kRectBottom]; ++y) {
    for (int32_t x = c.aeRect[kRectLeft]; x < c.aeRect[kRectRight]; ++x) {
      // Rectangle rows count up from the buffer's last row, so y = 0 lands on row rawHeight - 1.
      // Nothing clips the rectangle; it must lie inside the picture.
      uint8_t* p = buffer + (c.rawHeight - 1 - y) * Stride(c.outputWidth) + 3 * x;
      for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(~p[i]);
    }
  }
}

void MirrorHorizontal(int32_t width, int32_t height, uint8_t* buffer) {
  for (int32_t r = 0; r < height; ++r) {
    uint8_t* row = buffer + r * Stride(width);
    // With an odd width the middle pixel stays: width 5 swaps 0 with 4 and 1 with 3. Bytes keep
    // their place within a pixel, so the colours are not reordered.
    for (int32_t j = 0; j < width / 2; ++j) {
      for (int i = 0; i < 3; ++i) {
        const uint8_t t = row[3 * j + i];
        row[3 * j + i] = row[3 * (width - 1 - j) + i];
        row[3 * (width - 1 - j) + i] = t;
      }
    }
  }
}

void FlipVertical(int32_t width, int32_t height, uint8_t* buffer) {
  const size_t stride = Stride(width);
  for (int32_t i = 0; i < height / 2; ++i) {
    // Whole rows are swapped, padding included; the middle row of an odd height stays.
    for (size_t b = 0; b < stride; ++b) {
      const uint8_t t = buffer[i * stride + b];
      buffer[i * stride + b] = buffer[(height - 1 - i) * stride + b];
      buffer[(height - 1 - i) * stride + b] = t;
    }
  }
}

void ComputeHistograms(const ProcessingContext& c, const uint8_t* buffer, double h[4][256]) {
  for (int k = 0; k < 4; ++k) {
    for (int v = 0; v < 256; ++v) h[k][v] = 0;
  }
  for (int32_t r = 0; r < c.outputHeight; ++r) {
    for (int32_t x = 0; x < c.outputWidth; ++x) {
      const uint8_t* p = buffer + r * Stride(c.outputWidth) + 3 * x;
      h[0][Luma(c, p[0], p[1], p[2])] += 1;
      h[1][p[2]] += 1;
      h[2][p[1]] += 1;
      h[3][p[0]] += 1;
    }
  }
  for (int k = 0; k < 4; ++k) {
    // Counts become shares of all pixels, so each of the four histograms sums to 1 apart from
    // rounding.
    for (int v = 0; v < 256; ++v) h[k][v] /= c.outputWidth * c.outputHeight;
  }
}

void RunPipeline(ProcessingContext& c, const uint8_t* raw, uint8_t* output) {
  ExpandGreyToBgr(c, raw, output);
  if (c.vignettingEnable != 0) CorrectVignetting(c, output);
  bool levels = false;
  // One changed limit among the four is enough. The monochrome setting alone does not start the
  // levels step.
  for (int k = 0; k < 4; ++k) levels = levels || c.levelLow[k] != 0 || c.levelHigh[k] != 255;
  if (levels) ApplyLevels(c, output);
  // Drawn after the levels, so the inverted pixels are not mapped again, and before the flips, so
  // the rectangle moves with the picture.
  if (c.showAERect != 0) OverlayAERect(c, output);
  if ((c.flipFlags & 1) != 0) MirrorHorizontal(c.outputWidth, c.outputHeight, output);
  if ((c.flipFlags & 2) != 0) FlipVertical(c.outputWidth, c.outputHeight, output);
}

}  // namespace imaging::reference
