#include "imaging/grey_output_lines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace imaging {

namespace {

constexpr int64_t kOne = int64_t{1} << kernels::kVignettingLineShift;
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
// How far from the expected slope the search goes; the lines found lie within two of it.
constexpr int64_t kSlopeSearch = 8;

// The outputs of one channel at one index, for v = 0-255.
struct ChannelOutputs {
  uint8_t value[256];
};

int32_t Evaluate(int64_t slope, int64_t offset, int v) {
  const int64_t y = (slope * v + offset) >> kernels::kVignettingLineShift;
  return static_cast<int32_t>(std::clamp<int64_t>(y, 0, 255));
}

// The offsets that put every output on the line of `slope`: all of [low, high], if there are any
// within 32 bits.
bool FitOffsets(const ChannelOutputs& outputs, int64_t slope, int32_t& offset, int32_t& highest) {
  int64_t low = kInt32Min;
  int64_t high = kInt32Max - 255 * slope;
  for (int v = 0; v < 256; ++v) {
    const int64_t t = outputs.value[v];
    // 0 and 255 also stand for everything the clamp folds onto them.
    if (t > 0) low = std::max(low, t * kOne - slope * v);
    if (t < 255) high = std::min(high, (t + 1) * kOne - 1 - slope * v);
  }
  if (low > high) return false;
  for (int v = 0; v < 256; ++v) {
    if (Evaluate(slope, low, v) != outputs.value[v]) return false;
  }
  offset = static_cast<int32_t>(low);
  highest = static_cast<int32_t>(high);
  return true;
}

}  // namespace

void FitGreyOutputLines(const uint32_t* greyOutput, int32_t count,
                        const kernels::VignettingTerms* terms, int32_t* slope, int32_t* blueOffset,
                        int32_t* greenOffset, int32_t* redOffset) {
  ChannelOutputs channels[3];
  int32_t* offsets[3] = {blueOffset, greenOffset, redOffset};
  for (int32_t j = 0; j < count; ++j) {
    for (int v = 0; v < 256; ++v) {
      const uint32_t out = greyOutput[static_cast<size_t>(v) * count + j];
      for (int c = 0; c < 3; ++c) channels[c].value[v] = static_cast<uint8_t>(out >> (8 * c));
    }
    const kernels::VignettingTerms& t = terms[j];
    const double expected = ((t.greenG + t.greenR) + t.greenB) * static_cast<double>(kOne);
    slope[j] = -1;
    if (!(expected > -1.0 && expected < static_cast<double>(kInt32Max / 256))) continue;
    const auto centre = static_cast<int64_t>(std::llround(expected));
    for (int64_t step = 0; step <= 2 * kSlopeSearch && slope[j] < 0; ++step) {
      const int64_t candidate = centre + (step % 2 == 0 ? step / 2 : -(step + 1) / 2);
      if (candidate < 0) continue;
      int32_t found[3], highest[3];
      bool fits = true;
      for (int c = 0; c < 3 && fits; ++c) {
        fits = FitOffsets(channels[c], candidate, found[c], highest[c]);
      }
      if (!fits) continue;
      slope[j] = static_cast<int32_t>(candidate);
      // Blue and green as close below red as they may be: where they saturate, their offsets are
      // free over a wide range, and the grey plane looks for tints only within that distance.
      for (int c = 0; c < 2; ++c) {
        if (found[c] <= found[2]) found[c] = std::min(found[2], highest[c]);
      }
      for (int c = 0; c < 3; ++c) offsets[c][j] = found[c];
    }
  }
}

}  // namespace imaging
