/*
 * Builds a processing context in a fixed order: sizes and ranges, default settings, derived
 * tables, vignetting storage, and last the stored settings, which replace the defaults.
 * DestroyContext saves before it frees. The rectangle calls work on the same context, converting
 * between the caller's output pixels and the raw pixels kept in aeRect and awbRect. Setters
 * validate in output pixels first, so a refused rectangle changes nothing.
 */
#include "imaging/context.h"

#include <new>

#include "imaging/levels.h"
#include "imaging/settings_store.h"
#include "imaging/vignetting.h"

namespace {

constexpr int32_t kStoredScale = 10000000;
// 2^-126: the histories start far from any real value, so the first changes are never damped.
constexpr double kEmptyHistory = 1.1754943508222875e-38;

// The middle fifth of each dimension: a raw width of 1280 gives left 512 and right 768. Right is
// left plus a fifth, so rounding of left does not change the width.
void SetDefaultRect(const ProcessingContext* context, Shared<int32_t> rect[4]) {
  rect[kRectLeft] = 2 * context->rawWidth / 5;
  rect[kRectTop] = 2 * context->rawHeight / 5;
  rect[kRectRight] = rect[kRectLeft] + context->rawWidth / 5;
  rect[kRectBottom] = rect[kRectTop] + context->rawHeight / 5;
}

// Converts raw to output pixels, rounding down. On a null context it returns before touching
// stored, which the callers then pass as null, and rect keeps its old contents.
int GetRect(const ProcessingContext* context, const Shared<int32_t> stored[4], int32_t rect[4]) {
  if (context == nullptr) return 0;
  const int64_t ow = context->outputWidth, oh = context->outputHeight;
  const int64_t rw = context->rawWidth, rh = context->rawHeight;
  // The 64-bit factor comes before the division, which keeps precision and stops the product from
  // overflowing 32 bits.
  rect[kRectLeft] = static_cast<int32_t>(stored[kRectLeft] * ow / rw);
  rect[kRectTop] = static_cast<int32_t>(stored[kRectTop] * oh / rh);
  rect[kRectRight] = static_cast<int32_t>(stored[kRectRight] * ow / rw);
  rect[kRectBottom] = static_cast<int32_t>(stored[kRectBottom] * oh / rh);
  return 1;
}

// Takes output pixels, so it must run before StoreRect converts them. Empty and inverted
// rectangles fail.
bool ValidRect(const ProcessingContext* context, const int32_t rect[4]) {
  return rect[kRectLeft] < rect[kRectRight] && rect[kRectTop] < rect[kRectBottom] &&
         rect[kRectLeft] >= 0 && rect[kRectTop] >= 0 && rect[kRectRight] < context->outputWidth &&
         rect[kRectBottom] < context->outputHeight;
}

// Rounds down as GetRect does, so a rectangle may not read back exactly. With output width 1000
// and raw width 1280, a left of 333 is stored as 426 and reads back as 332.
void StoreRect(const ProcessingContext* context, const int32_t rect[4], Shared<int32_t> stored[4]) {
  const int64_t ow = context->outputWidth, oh = context->outputHeight;
  const int64_t rw = context->rawWidth, rh = context->rawHeight;
  stored[kRectLeft] = static_cast<int32_t>(rect[kRectLeft] * rw / ow);
  stored[kRectTop] = static_cast<int32_t>(rect[kRectTop] * rh / oh);
  stored[kRectRight] = static_cast<int32_t>(rect[kRectRight] * rw / ow);
  stored[kRectBottom] = static_cast<int32_t>(rect[kRectBottom] * rh / oh);
}

}  // namespace

ProcessingContext* CreateContext(int32_t outputWidth, int32_t outputHeight, int32_t rawWidth,
                                 int32_t rawHeight, const wchar_t* settingsKeyPath,
                                 const wchar_t* settingsSection, const wchar_t* settingsFileSpec,
                                 GainRange gain, ExposureRange exposure, uint8_t bitDepth) {
  // StoreRect divides by these sizes, so zero must not get past this point.
  if (outputWidth <= 0 || outputHeight <= 0) return nullptr;
  auto* context = new (std::nothrow) ProcessingContext();
  if (context == nullptr) return nullptr;

  context->outputWidth = outputWidth;
  context->outputHeight = outputHeight;
  context->rawWidth = rawWidth;
  context->rawHeight = rawHeight;
  context->settingsKeyPath = settingsKeyPath;
  context->settingsSection = settingsSection;
  context->settingsFileSpec = settingsFileSpec;
  context->bitDepth = bitDepth;

  context->autoExposureEnable = 1;
  context->autoExposureTarget = 120;
  context->gainMin = gain.min;
  context->gainMax = gain.max;
  context->gainDefault = gain.defaultValue;
  context->aeGainMin = gain.min;
  context->aeGainMax = gain.max;
  context->exposureMin = exposure.min;
  context->exposureMax = exposure.max;
  context->exposureDefault = exposure.defaultValue;
  context->aeExposureMin = exposure.min;
  context->aeExposureMax = exposure.max;
  context->exposureTime = exposure.defaultValue;
  // The last values start equal to the current ones, as they do again after LoadSettings.
  context->lastExposure = exposure.defaultValue;
  context->exposureGain = gain.defaultValue;
  context->lastGain = gain.defaultValue;
  context->saturation = 128;
  context->gamma = 100;
  for (int k = 0; k < 4; ++k) {
    context->levelLow[k] = 0;
    context->levelHigh[k] = 255;
  }
  // The same middle fifth as SetDefaultRect, from 0.4 to 0.6, as stored fractions instead of raw
  // pixels.
  const int32_t storedDefault[4] = {4 * kStoredScale / 10, 4 * kStoredScale / 10,
                                    6 * kStoredScale / 10, 6 * kStoredScale / 10};
  for (int k = 0; k < 4; ++k) {
    context->aeRectStored[k] = storedDefault[k];
    context->awbRectStored[k] = storedDefault[k];
  }
  SetDefaultRect(context, context->aeRect);
  SetDefaultRect(context, context->awbRect);
  context->vignettingMidPoint = 0.125;
  // One product per 8-bit value, so luma becomes three lookups and a sum. The weights add up to 1:
  // white gives 76.245 + 149.685 + 29.07 = 255.
  for (int i = 0; i < 256; ++i) {
    context->lumaRed[i] = i * 0.299;
    context->lumaGreen[i] = i * 0.587;
    context->lumaBlue[i] = i * 0.114;
  }
  for (int i = 0; i < 6; ++i) {
    context->aeLevelHistory[i] = kEmptyHistory;
    context->aeExposureHistory[i] = kEmptyHistory;
    context->aeGainHistory[i] = kEmptyHistory;
  }
  BuildLevelTables(context);

  if (!AllocateVignetting(context)) {
    // Deleted directly, because DestroyContext would also write the defaults to the settings
    // store.
    delete context;
    return nullptr;
  }
  LoadSettings(context);
  return context;
}

void DestroyContext(ProcessingContext* context) {
  if (context == nullptr) return;
  SaveSettings(context);
  FreeVignetting(context);
  delete context;
}

int GetAERect(const ProcessingContext* context, int32_t rect[4]) {
  return GetRect(context, context != nullptr ? context->aeRect : nullptr, rect);
}

int GetAWBRect(const ProcessingContext* context, int32_t rect[4]) {
  return GetRect(context, context != nullptr ? context->awbRect : nullptr, rect);
}

int GetMeasureRect(const ProcessingContext* context, int32_t rect[4]) {
  return GetAWBRect(context, rect);
}

int SetAERect(ProcessingContext* context, const int32_t rect[4]) {
  if (context == nullptr || !ValidRect(context, rect)) return 0;
  StoreRect(context, rect, context->aeRect);
  return 1;
}

int SetAWBRect(ProcessingContext* context, const int32_t rect[4]) {
  if (context == nullptr || !ValidRect(context, rect)) return 0;
  StoreRect(context, rect, context->awbRect);
  return 1;
}

int SetMeasureRect(ProcessingContext* context, const int32_t rect[4]) {
  // One check covers both rectangles, so either both change or neither does.
  if (context == nullptr || !ValidRect(context, rect)) return 0;
  StoreRect(context, rect, context->aeRect);
  StoreRect(context, rect, context->awbRect);
  return 1;
}
