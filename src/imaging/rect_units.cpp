#include "imaging/rect_units.h"

#include <utility>

namespace imaging {

namespace {

// The corners one axis at a time: left and right through mapX, top and bottom through mapY.
template <typename From, typename To, typename MapX, typename MapY>
void MapCorners(const From from[4], To to[4], MapX mapX, MapY mapY) {
  to[kRectLeft] = mapX(from[kRectLeft]);
  to[kRectTop] = mapY(from[kRectTop]);
  to[kRectRight] = mapX(from[kRectRight]);
  to[kRectBottom] = mapY(from[kRectBottom]);
}

// value x to / from, in 64 bits, truncated.
auto Scale(int64_t to, int64_t from) {
  return [to, from](int64_t value) { return static_cast<int32_t>(value * to / from); };
}

// A stored fraction to pixels of size, rounded half up, clamped to 0..size - 1.
auto ToPixels(int32_t size) {
  return [size](int64_t stored) {
    const int64_t scaled = (stored * size * 2 + kStoredRectScale) / (int64_t{2} * kStoredRectScale);
    if (scaled < 0) return int32_t{0};
    if (scaled > size - 1) return size - 1;
    return static_cast<int32_t>(scaled);
  };
}

// Pixels of size to the stored fraction, rounded to nearest.
auto ToStored(int32_t size) {
  return [size](int64_t pixels) {
    return static_cast<int32_t>((pixels * kStoredRectScale * 2 + size) /
                                (2 * static_cast<int64_t>(size)));
  };
}

}  // namespace

void RawRectToOutput(const ProcessingContext* context, const Shared<int32_t> raw[4],
                     int32_t output[4]) {
  MapCorners(raw, output, Scale(context->outputWidth, context->rawWidth),
             Scale(context->outputHeight, context->rawHeight));
}

void OutputRectToRaw(const ProcessingContext* context, const int32_t output[4],
                     Shared<int32_t> raw[4]) {
  MapCorners(output, raw, Scale(context->rawWidth, context->outputWidth),
             Scale(context->rawHeight, context->outputHeight));
}

void StoredRectToRaw(const int32_t stored[4], int32_t rawWidth, int32_t rawHeight,
                     Shared<int32_t> raw[4]) {
  int32_t pixels[4];
  MapCorners(stored, pixels, ToPixels(rawWidth), ToPixels(rawHeight));
  if (pixels[kRectRight] < pixels[kRectLeft]) std::swap(pixels[kRectLeft], pixels[kRectRight]);
  if (pixels[kRectBottom] < pixels[kRectTop]) std::swap(pixels[kRectTop], pixels[kRectBottom]);
  for (int side = 0; side < 4; ++side) raw[side] = pixels[side];
}

void RawRectToStored(const Shared<int32_t> raw[4], int32_t rawWidth, int32_t rawHeight,
                     int32_t stored[4]) {
  MapCorners(raw, stored, ToStored(rawWidth), ToStored(rawHeight));
}

}  // namespace imaging
