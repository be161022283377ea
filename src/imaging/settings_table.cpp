// The persisted keys of the processing context: read in table order, each clamped to its range,
// and written back in the same order.
#include <cstdint>

#include "imaging/levels.h"
#include "imaging/processing_context.h"
#include "imaging/settings_store.h"

namespace {

// Held in 64 bits because it multiplies pixel and size values in both conversions below, where 32
// bits would overflow. It is also the highest value accepted for a stored edge, which stands for
// the full width or height.
constexpr int64_t kStoredScale = 10000000;
// The largest uint32_t, so the clamp lets every 32-bit pattern through. A negative value depends
// on this: -10 is written as 4294967286 and the cast in LoadSettings turns it back into -10.
constexpr uint32_t kNoUpperBound = 4294967295u;

// The load and save loops pair name k with stored element k, while the conversions index by
// kRectLeft to kRectBottom, so the order of the names must agree with those constants.
const wchar_t* const kAERectNames[4] = {L"AERectLeft", L"AERectTop", L"AERectRight",
                                        L"AERectBottom"};
const wchar_t* const kAWBRectNames[4] = {L"AWBRectLeft", L"AWBRectTop", L"AWBRectRight",
                                         L"AWBRectBottom"};

uint32_t Read(const ProcessingContext* context, const wchar_t* name, uint32_t defaultValue,
              uint32_t minValue, uint32_t maxValue) {
  return ReadSetting(context->settingsKeyPath, name, defaultValue, minValue, maxValue,
                     context->settingsSection, context->settingsFileSpec);
}

void Write(const ProcessingContext* context, const wchar_t* name, uint32_t value) {
  WriteSetting(context->settingsKeyPath, name, value, context->settingsSection,
               context->settingsFileSpec);
}

// Stored fraction (1/10,000,000 of size) to pixels, rounded half up, clamped to 0..size - 1.
int32_t ToPixels(int32_t stored, int32_t size) {
  // Doubling both sides lets the half be added in integers. A stored 4000000 at size 1280 gives
  // 10250000000 / 20000000, which truncates to pixel 512.
  const int64_t scaled =
      (static_cast<int64_t>(stored) * size * 2 + kStoredScale) / (2 * kStoredScale);
  if (scaled < 0) return 0;
  // A stored 10000000 comes out as size itself, one past the last pixel, so at size 1280 it
  // becomes 1279.
  if (scaled > size - 1) return size - 1;
  return static_cast<int32_t>(scaled);
}

// Pixels to the stored fraction, rounded to nearest.
int32_t ToStored(int32_t pixels, int32_t size) {
  // The size is the divisor and must not be zero. Pixel 512 of 1280 gives 4000000 again, but a
  // full edge does not survive a load and save unchanged: 10000000 loads as pixel 1279, which is
  // stored as 9992188 and from then on stays at 1279.
  return static_cast<int32_t>((static_cast<int64_t>(pixels) * kStoredScale * 2 + size) /
                              (2 * static_cast<int64_t>(size)));
}

void RectFromStored(const int32_t stored[4], int32_t width, int32_t height,
                    Shared<int32_t> rect[4]) {
  int32_t left = ToPixels(stored[kRectLeft], width);
  int32_t top = ToPixels(stored[kRectTop], height);
  int32_t right = ToPixels(stored[kRectRight], width);
  int32_t bottom = ToPixels(stored[kRectBottom], height);
  // Each edge is clamped on its own when read, so the store can hold a left edge of 6000000 with a
  // right edge of 4000000. Swapping keeps left <= right and top <= bottom.
  if (right < left) {
    const int32_t t = left;
    left = right;
    right = t;
  }
  if (bottom < top) {
    const int32_t t = top;
    top = bottom;
    bottom = t;
  }
  rect[kRectLeft] = left;
  rect[kRectTop] = top;
  rect[kRectRight] = right;
  rect[kRectBottom] = bottom;
}

void RectToStored(const Shared<int32_t> rect[4], int32_t width, int32_t height, int32_t stored[4]) {
  stored[kRectLeft] = ToStored(rect[kRectLeft], width);
  stored[kRectTop] = ToStored(rect[kRectTop], height);
  stored[kRectRight] = ToStored(rect[kRectRight], width);
  stored[kRectBottom] = ToStored(rect[kRectBottom], height);
}

}  // namespace

// The settings path, section and file, the exposure and gain limits with their defaults, and the
// raw frame size must already be in the context, since the reads and the final ApplySettings use
// them.
void LoadSettings(ProcessingContext* context) {
  // The clamp turns each stored value above 1 into 1, so the flag ends up as 0 or 1.
  context->autoExposureEnable = static_cast<int32_t>(Read(context, L"AutoExposureEnable", 1, 0, 1));
  // The range 4..255 makes the narrowing cast lossless: a stored 300 is read as 255.
  context->autoExposureTarget =
      static_cast<uint8_t>(Read(context, L"AutoExposureTarget", 120, 4, 255));
  const uint32_t exposure = Read(context, L"ExposureTime", context->exposureDefault,
                                 context->exposureMin, context->exposureMax);
  context->exposureTime = exposure;
  context->lastExposure = exposure;
  const auto gain = static_cast<uint16_t>(
      Read(context, L"ExposureAGain", context->gainDefault, context->gainMin, context->gainMax));
  context->exposureGain = gain;
  context->lastGain = gain;
  context->hue = static_cast<int32_t>(Read(context, L"Hue", 0, 0, kNoUpperBound));
  context->saturation = static_cast<int32_t>(Read(context, L"Saturation", 128, 0, kNoUpperBound));
  context->brightness = static_cast<int32_t>(Read(context, L"Brightness", 0, 0, kNoUpperBound));
  context->contrast = static_cast<int32_t>(Read(context, L"Contrast", 0, 0, kNoUpperBound));
  context->gamma = static_cast<int32_t>(Read(context, L"Gamma", 100, 0, kNoUpperBound));
  context->monochrome = static_cast<int32_t>(Read(context, L"MonochromeEnable", 0, 0, 1));
  context->flipFlags = static_cast<int32_t>(Read(context, L"MirrorDirection", 0, 0, 5));
  // The middle fifth of the frame in each direction: at a width of 1280 the columns run from 512
  // to 768.
  const uint32_t rectDefaults[4] = {4000000, 4000000, 6000000, 6000000};
  for (int k = 0; k < 4; ++k) {
    context->aeRectStored[k] =
        static_cast<int32_t>(Read(context, kAERectNames[k], rectDefaults[k], 0, kStoredScale));
  }
  for (int k = 0; k < 4; ++k) {
    context->awbRectStored[k] =
        static_cast<int32_t>(Read(context, kAWBRectNames[k], rectDefaults[k], 0, kStoredScale));
  }
  ApplySettings(context);
}

// Works only from fields already in the context, without touching the store, so it can run again
// after the stored fractions or the frame size change.
void ApplySettings(ProcessingContext* context) {
  RectFromStored(context->aeRectStored, context->rawWidth, context->rawHeight, context->aeRect);
  RectFromStored(context->awbRectStored, context->rawWidth, context->rawHeight, context->awbRect);
  BuildLevelTables(context);
}

void SaveSettings(ProcessingContext* context) {
  // The pixel rectangles are what counts when saving: the stored fractions are recomputed from
  // them first, overwriting whatever those arrays held.
  RectToStored(context->aeRect, context->rawWidth, context->rawHeight, context->aeRectStored);
  RectToStored(context->awbRect, context->rawWidth, context->rawHeight, context->awbRectStored);
  Write(context, L"AutoExposureEnable", static_cast<uint32_t>(context->autoExposureEnable));
  Write(context, L"AutoExposureTarget", context->autoExposureTarget);
  Write(context, L"ExposureTime", context->exposureTime);
  Write(context, L"ExposureAGain", context->exposureGain);
  Write(context, L"Hue", static_cast<uint32_t>(context->hue));
  Write(context, L"Saturation", static_cast<uint32_t>(context->saturation));
  Write(context, L"Brightness", static_cast<uint32_t>(context->brightness));
  Write(context, L"Contrast", static_cast<uint32_t>(context->contrast));
  Write(context, L"Gamma", static_cast<uint32_t>(context->gamma));
  Write(context, L"MonochromeEnable", static_cast<uint32_t>(context->monochrome));
  Write(context, L"MirrorDirection", static_cast<uint32_t>(context->flipFlags));
  for (int k = 0; k < 4; ++k) {
    Write(context, kAERectNames[k], static_cast<uint32_t>(context->aeRectStored[k]));
  }
  for (int k = 0; k < 4; ++k) {
    Write(context, kAWBRectNames[k], static_cast<uint32_t>(context->awbRectStored[k]));
  }
}
