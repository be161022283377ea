// The persisted keys of the processing context: read in table order, each clamped to its range,
// and written back in the same order.
#include "imaging/context_settings.h"

#include <cstdint>

#include "imaging/levels.h"
#include "imaging/rect_units.h"
#include "imaging/settings_store.h"

namespace imaging {

namespace {

// The largest uint32_t, so clamping to it never lowers a value. Negative fields pass through it
// too: a hue of -10 is written as 4294967286, and the cast to int32_t in LoadSettings turns that
// back into -10.
constexpr uint32_t kNoUpperBound = 4294967295u;

// Entry k names element k of aeRectStored and shares its index with kDefaultStoredRect, so the
// three must keep one order. Loading and saving both go through this table, which keeps the key
// names the same in both directions.
const wchar_t* const kAERectNames[4] = {L"AERectLeft", L"AERectTop", L"AERectRight",
                                        L"AERectBottom"};
const wchar_t* const kAWBRectNames[4] = {L"AWBRectLeft", L"AWBRectTop", L"AWBRectRight",
                                         L"AWBRectBottom"};

// Adds the context's own key path, section and file to the request, so reads and writes of one
// context address the same place. The result is unsigned, and callers cast it to the type of their
// field.
uint32_t Read(const ProcessingContext* context, const wchar_t* name, uint32_t defaultValue,
              uint32_t minValue, uint32_t maxValue) {
  return ReadSetting(context->settingsKeyPath, name, defaultValue, minValue, maxValue,
                     context->settingsSection, context->settingsFileSpec);
}

void Write(const ProcessingContext* context, const wchar_t* name, uint32_t value) {
  WriteSetting(context->settingsKeyPath, name, value, context->settingsSection,
               context->settingsFileSpec);
}

}  // namespace

// The exposure and gain ranges with their defaults, and the raw frame size, must be in the context
// beforehand: the first serve as bounds here, the last as the scale in ApplySettings.
void LoadSettings(ProcessingContext* context) {
  context->autoExposureEnable =
      static_cast<int32_t>(Read(context, L"AutoExposureEnable", kDefaultAutoExposureEnable, 0, 1));
  // The upper bound of 255 keeps the cast to uint8_t lossless: a stored 300 becomes 255, a stored
  // 2 becomes 4.
  context->autoExposureTarget = static_cast<uint8_t>(Read(
      context, L"AutoExposureTarget", kDefaultAutoExposureTarget, kMinAutoExposureTarget, 255));
  // One read fills both fields, so the current and the last exposure start out equal; the gain
  // below is handled the same way.
  const uint32_t exposure = Read(context, L"ExposureTime", context->exposureDefault,
                                 context->exposureMin, context->exposureMax);
  context->exposureTime = exposure;
  context->lastExposure = exposure;
  const auto gain = static_cast<uint16_t>(
      Read(context, L"ExposureAGain", context->gainDefault, context->gainMin, context->gainMax));
  context->exposureGain = gain;
  context->lastGain = gain;
  context->hue = static_cast<int32_t>(Read(context, L"Hue", 0, 0, kNoUpperBound));
  context->saturation =
      static_cast<int32_t>(Read(context, L"Saturation", kDefaultSaturation, 0, kNoUpperBound));
  context->brightness = static_cast<int32_t>(Read(context, L"Brightness", 0, 0, kNoUpperBound));
  context->contrast = static_cast<int32_t>(Read(context, L"Contrast", 0, 0, kNoUpperBound));
  context->gamma = static_cast<int32_t>(Read(context, L"Gamma", kDefaultGamma, 0, kNoUpperBound));
  context->monochrome = static_cast<int32_t>(Read(context, L"MonochromeEnable", 0, 0, 1));
  context->flipFlags = static_cast<int32_t>(Read(context, L"MirrorDirection", 0, 0, 5));
  for (int k = 0; k < 4; ++k) {
    context->aeRectStored[k] = static_cast<int32_t>(
        Read(context, kAERectNames[k], kDefaultStoredRect[k], 0, kStoredRectScale));
  }
  for (int k = 0; k < 4; ++k) {
    context->awbRectStored[k] = static_cast<int32_t>(
        Read(context, kAWBRectNames[k], kDefaultStoredRect[k], 0, kStoredRectScale));
  }
  // Has to come last, as it derives the raw rectangles from the stored ones read just above.
  ApplySettings(context);
}

// Overwrites aeRect and awbRect, so a change made only to those is lost here unless SaveSettings
// has converted it back first.
void ApplySettings(ProcessingContext* context) {
  StoredRectToRaw(context->aeRectStored, context->rawWidth, context->rawHeight, context->aeRect);
  StoredRectToRaw(context->awbRectStored, context->rawWidth, context->rawHeight, context->awbRect);
  BuildLevelTables(context);
}

void SaveSettings(ProcessingContext* context) {
  // The loops below write the stored arrays, so these must be refreshed from the raw rectangles
  // first; otherwise a rectangle changed since loading would be saved with its old position.
  RawRectToStored(context->aeRect, context->rawWidth, context->rawHeight, context->aeRectStored);
  RawRectToStored(context->awbRect, context->rawWidth, context->rawHeight, context->awbRectStored);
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

}  // namespace imaging
