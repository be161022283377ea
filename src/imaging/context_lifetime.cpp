#include "imaging/context_lifetime.h"

#include <new>

#include "imaging/context_settings.h"
#include "imaging/kernels.h"
#include "imaging/levels.h"
#include "imaging/pipeline_buffers.h"
#include "imaging/rect_units.h"
#include "imaging/vignetting.h"

namespace imaging {

namespace {

// 2^-126: the histories start far from any real value, so the first changes are never damped.
constexpr double kEmptyHistory = 1.1754943508222875e-38;
// Levels start at identity: the whole input range.
constexpr uint8_t kIdentityLevelLow = 0;
constexpr uint8_t kIdentityLevelHigh = 255;
// The fraction of the radius that the vignetting correction leaves alone.
constexpr double kDefaultVignettingMidPoint = 0.125;

// Must run before LoadSettings, which clamps the stored exposure and gain to these limits. The ae
// limits start as the full range.
void SetRanges(ProcessingContext* context, GainRange gain, ExposureRange exposure) {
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
}

// The values an empty settings store leaves (the record starts zero-filled).
void SetDefaultSettings(ProcessingContext* context, GainRange gain, ExposureRange exposure) {
  // Current and last values of exposure and gain are set as pairs, so no change appears to be
  // pending at the start.
  context->autoExposureEnable = kDefaultAutoExposureEnable;
  context->autoExposureTarget = kDefaultAutoExposureTarget;
  context->exposureTime = exposure.defaultValue;
  context->lastExposure = exposure.defaultValue;
  context->exposureGain = gain.defaultValue;
  context->lastGain = gain.defaultValue;
  context->saturation = kDefaultSaturation;
  context->gamma = kDefaultGamma;
  for (int channel = 0; channel < 4; ++channel) {
    context->levelLow[channel] = kIdentityLevelLow;
    context->levelHigh[channel] = kIdentityLevelHigh;
  }
  // These are the stored form of the rectangles; SetDefaultRect fills the raw form separately.
  for (int side = 0; side < 4; ++side) {
    context->aeRectStored[side] = kDefaultStoredRect[side];
    context->awbRectStored[side] = kDefaultStoredRect[side];
  }
}

// The middle fifth of each dimension, in raw pixels.
void SetDefaultRect(const ProcessingContext* context, Shared<int32_t> rect[4]) {
  // Integer division rounds down: a raw width of 1283 gives left 513 and right 513 + 256 = 769.
  // Adding the fifth to left keeps the width at 256 whatever left was rounded to.
  rect[kRectLeft] = 2 * context->rawWidth / 5;
  rect[kRectTop] = 2 * context->rawHeight / 5;
  rect[kRectRight] = rect[kRectLeft] + context->rawWidth / 5;
  rect[kRectBottom] = rect[kRectTop] + context->rawHeight / 5;
}

// Precomputes each channel's weighted share for the 256 possible 8-bit values, so a pixel's luma
// needs three lookups and two additions.
void FillLumaTables(ProcessingContext* context) {
  for (int i = 0; i < 256; ++i) {
    context->lumaRed[i] = i * kernels::kLumaWeightRed;
    context->lumaGreen[i] = i * kernels::kLumaWeightGreen;
    context->lumaBlue[i] = i * kernels::kLumaWeightBlue;
  }
}

// The three histories have the same length and are emptied together, so their entries stay in
// step.
void EmptyAutoExposureHistories(ProcessingContext* context) {
  for (int i = 0; i < kAutoExposureHistoryLength; ++i) {
    context->aeLevelHistory[i] = kEmptyHistory;
    context->aeExposureHistory[i] = kEmptyHistory;
    context->aeGainHistory[i] = kEmptyHistory;
  }
}

}  // namespace

ProcessingContext* CreateContext(int32_t outputWidth, int32_t outputHeight, int32_t rawWidth,
                                 int32_t rawHeight, const wchar_t* settingsKeyPath,
                                 const wchar_t* settingsSection, const wchar_t* settingsFileSpec,
                                 GainRange gain, ExposureRange exposure, uint8_t bitDepth) {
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

  SetRanges(context, gain, exposure);
  SetDefaultSettings(context, gain, exposure);
  SetDefaultRect(context, context->aeRect);
  SetDefaultRect(context, context->awbRect);
  context->vignettingMidPoint = kDefaultVignettingMidPoint;
  FillLumaTables(context);
  EmptyAutoExposureHistories(context);
  BuildLevelTables(context);

  if (!AllocateVignetting(context)) {
    delete context;
    return nullptr;
  }
  if (!AllocatePipelineBuffers(context)) {
    FreeVignetting(context);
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
  FreePipelineBuffers(context);
  delete context;
}

}  // namespace imaging
