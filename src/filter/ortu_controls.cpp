// IVexlo's rows: the output size, the settings kept in the engine's processing context, exposure
// and gain through the engine, the ranges, and the fixed answers of features this camera lacks.
#include "filter/ortu_controls.h"

#include <cstdint>

#include "engine/comm_usb_rq5500.h"
#include "filter/filter_settings.h"
#include "filter/ortu.h"
#include "filter/push_pin_ortu.h"
#include "filter/size_table.h"
#include "imaging/context_settings.h"
#include "imaging/frame_geometry.h"
#include "imaging/levels.h"
#include "imaging/measurement.h"
#include "imaging/measuring_rects.h"
#include "imaging/vignetting.h"

namespace {

// Without a processing context the getters answer what a new context would start from.
constexpr double kNoContextVignettingAmount = 0.0;
// Half of kMidPointLimit, so GetVignettingMidPointInt answers the middle of the slider without a
// context: 0.125 * 100 * 4 = 50.
constexpr double kNoContextVignettingMidPoint = 0.125;
// This camera is monochrome, whatever a caller asks.
constexpr int kMonochrome = 1;

// The integer forms are the Exposure page's slider units, which convert the same way themselves:
// amount -100..100 for the correction's angle, midpoint 0..100 for 0..0.25 of the radius.
constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerHalfTurn = 180.0;
// Scales the angle down, so that the slider's end, 100, stands for 60 degrees: 100 * kPi / 180 *
// 0.6 is about 1.0472, a third of kPi.
constexpr double kAmountPerRadian = 0.6;
// Used only for reading back: amount * 180 / kScaledPi undoes the setter's value * kPi / 180 *
// 0.6.
constexpr double kScaledPi = 1.8849555921538759;  // kPi * kAmountPerRadian
constexpr double kMidPointSliderSteps = 100.0;
constexpr double kMidPointLimit = 0.25;
constexpr double kMidPointSliderPerLimit = 4.0;  // 1 / kMidPointLimit

// Runs action on the engine's processing context; nothing without an engine or a context.
template <typename Action>
void OnContext(CommUsbRq5500* engine, Action action) {
  if (engine == nullptr) return;
  // The callers' actions capture their locals and out-pointers by reference, so this relies on
  // WithContext running the action before it returns. An action must not be kept for later.
  engine->WithContext([&](imaging::ProcessingContext* context) {
    if (context != nullptr) action(*context);
  });
}

// *out = read(context); without a context *out stays as it is. E_POINTER for a null out.
template <typename T, typename Read>
HRESULT Answer(CommUsbRq5500* engine, T* out, Read read) {
  // Tested before the engine, so a null out is E_POINTER even when there is no context to read.
  // S_OK does not tell whether anything was written: a caller that must know sets its variable
  // first or goes through AnswerOr.
  if (out == nullptr) return E_POINTER;
  OnContext(engine, [&](imaging::ProcessingContext& context) { *out = read(context); });
  return S_OK;
}

// The same with an answer for the case without a context.
template <typename T, typename Read>
HRESULT AnswerOr(CommUsbRq5500* engine, T* out, Read read, T withoutContext) {
  // Repeats Answer's test because the fallback is written through the pointer before Answer is
  // reached.
  if (out == nullptr) return E_POINTER;
  *out = withoutContext;
  // Replaces the fallback only when there is a context; otherwise the value written above stands.
  return Answer(engine, out, read);
}

// T is deduced from both arguments, which must therefore agree exactly. That is why callers cast
// or brace their values to int, unsigned or USHORT.
template <typename T>
void WriteIfWanted(T* out, T value) {
  if (out != nullptr) *out = value;
}

// The interface's rectangles and the context's {left, top, right, bottom} arrays.
void ToSides(const RECT& rect, int32_t sides[4]) {
  // Copied side by side through the context's own index constants, so neither layout has to match
  // the other.
  sides[imaging::kRectLeft] = rect.left;
  sides[imaging::kRectTop] = rect.top;
  sides[imaging::kRectRight] = rect.right;
  sides[imaging::kRectBottom] = rect.bottom;
}

RECT FromSides(const int32_t sides[4]) {
  RECT rect;
  rect.left = sides[imaging::kRectLeft];
  rect.top = sides[imaging::kRectTop];
  rect.right = sides[imaging::kRectRight];
  rect.bottom = sides[imaging::kRectBottom];
  return rect;
}

using RectSetter = int (*)(imaging::ProcessingContext*, const int32_t[4]);
using RectGetter = int (*)(const imaging::ProcessingContext*, int32_t[4]);

// A null rectangle changes nothing, like an invalid one (which the context refuses).
HRESULT StoreRect(CommUsbRq5500* engine, const RECT* rect, RectSetter store) {
  if (rect == nullptr) return S_OK;
  int32_t sides[4];
  ToSides(*rect, sides);
  // The setter's int result is dropped, so a rectangle that the context refuses still answers
  // S_OK. A caller learns what was kept by reading the rectangle back.
  OnContext(engine, [&](imaging::ProcessingContext& context) { store(&context, sides); });
  return S_OK;
}

// Without a context the caller's rectangle stays untouched and the answer is still S_OK.
HRESULT ReadRect(CommUsbRq5500* engine, RECT* rect, RectGetter read) {
  return Answer(engine, rect, [&](const imaging::ProcessingContext& context) {
    // Zeroed because the getter's result is ignored: one that wrote nothing would yield an empty
    // rectangle instead of indeterminate values.
    int32_t sides[4] = {};
    read(&context, sides);
    return FromSides(sides);
  });
}

}  // namespace

HRESULT OrtuControls::SetSize(int width, int height) {
  // The match is exact and includes the sign, so a negative height, as used for top-down rows, is
  // refused. An unknown size is E_INVALIDARG even while the pin is connected, since the connection
  // is tested later, in SetSizeIndex.
  const int index = FindSize(width, height);
  if (index < 0) return E_INVALIDARG;
  return SetSizeIndex(index);
}

HRESULT OrtuControls::GetSize(int* width, int* height) {
  const FrameSize size = SizeAt(filter_.SizeIndex());
  WriteIfWanted(width, static_cast<int>(size.width));
  WriteIfWanted(height, static_cast<int>(size.height));
  return S_OK;
}

HRESULT OrtuControls::SetSizeIndex(int index) {
  // A negative index, seen as unsigned, is beyond the table too.
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(kSizeCount)) return E_INVALIDARG;
  // Held over both the connection test and the change, so no other holder of this lock can act
  // between them.
  platform::RecursiveMutexLock lock(filter_.StateLock());
  // A connected pin has already agreed on a media type, which includes the picture's size. The
  // refusal comes before the comparison below, so even choosing the current size again fails while
  // connected.
  if (filter_.Pin()->IsConnected()) return VFW_E_ALREADY_CONNECTED;
  if (index != filter_.SizeIndex()) filter_.SelectSize(index);
  return S_OK;
}

HRESULT OrtuControls::GetSizeIndex(int* index) {
  if (index == nullptr) return E_POINTER;
  *index = filter_.SizeIndex();
  return S_OK;
}

HRESULT OrtuControls::AutoLevelRange() {
  OnContext(filter_.Engine(),
            [](imaging::ProcessingContext& context) { imaging::AutoLevelRange(&context); });
  return S_OK;
}

// Without a context the request is dropped, yet the answer is S_OK. A caller should not wait
// without limit for fn to be called.
HRESULT OrtuControls::RequestHistogram(HistogramCallback fn, void* argument) {
  OnContext(filter_.Engine(), [&](imaging::ProcessingContext& context) {
    imaging::RequestHistogram(&context, fn, argument);
  });
  return S_OK;
}

// Registered with the engine, not with the processing context as the histogram request is; without
// an engine it is dropped and still answers S_OK.
HRESULT OrtuControls::SetExposureCallback(ExposureCallback fn, void* argument) {
  if (filter_.Engine() != nullptr) filter_.Engine()->SetExposureCallback(fn, argument);
  return S_OK;
}

// Has no fallback: without a context *enable keeps what the caller put there. The Gain case of
// IAMVideoProcAmpImpl::Get therefore starts its variable at 0, which reads as manual.
HRESULT OrtuControls::GetAutoExposureEnable(int* enable) {
  return Answer(filter_.Engine(), enable, [](const imaging::ProcessingContext& context) {
    return context.autoExposureEnable.load();
  });
}

// Goes through the engine, although the getter reads the flag straight from the context.
HRESULT OrtuControls::SetAutoExposureEnable(int enable) {
  if (filter_.Engine() != nullptr) filter_.Engine()->SetAutoExposureEnable(enable);
  return S_OK;
}

HRESULT OrtuControls::GetAutoExposureTarget(BYTE* level) {
  return AnswerOr(
      filter_.Engine(), level,
      [](const imaging::ProcessingContext& context) {
        return imaging::GetAutoExposureTarget(&context);
      },
      imaging::kDefaultAutoExposureTarget);
}

HRESULT OrtuControls::SetAutoExposureTarget(BYTE level) {
  OnContext(filter_.Engine(), [&](imaging::ProcessingContext& context) {
    imaging::SetAutoExposureTarget(&context, level);
  });
  return S_OK;
}

// S_FALSE is a success code: a caller testing with SUCCEEDED sees no failure from this and the
// other S_FALSE rows, only one comparing with S_OK does.
HRESULT OrtuControls::Reserved11(int, int) { return S_FALSE; }

HRESULT OrtuControls::SetMeasureRect(const RECT* rect) {
  return StoreRect(filter_.Engine(), rect, &imaging::SetMeasureRect);
}

HRESULT OrtuControls::GetMeasureRect(RECT* rect) {
  return ReadRect(filter_.Engine(), rect, &imaging::GetMeasureRect);
}

HRESULT OrtuControls::SetShowAERect(int show) {
  OnContext(filter_.Engine(),
            [&](imaging::ProcessingContext& context) { imaging::SetShowAERect(&context, show); });
  return S_OK;
}

HRESULT OrtuControls::GetShowAERect(int* show) {
  return Answer(filter_.Engine(), show, [](const imaging::ProcessingContext& context) {
    return imaging::GetShowAERect(&context);
  });
}

HRESULT OrtuControls::SetVignettingEnable(int enable) {
  OnContext(filter_.Engine(), [&](imaging::ProcessingContext& context) {
    imaging::SetVignettingEnable(&context, enable);
  });
  return S_OK;
}

HRESULT OrtuControls::GetVignettingEnable(int* enable) {
  return Answer(filter_.Engine(), enable, [](const imaging::ProcessingContext& context) {
    return imaging::GetVignettingEnable(&context);
  });
}

// Takes the correction's own unit, not slider steps; SetVignettingAmountInt converts first and
// then comes through here.
HRESULT OrtuControls::SetVignettingAmount(double amount) {
  OnContext(filter_.Engine(), [&](imaging::ProcessingContext& context) {
    imaging::SetVignettingAmount(&context, amount);
  });
  return S_OK;
}

HRESULT OrtuControls::GetVignettingAmount(double* amount) {
  return AnswerOr(
      filter_.Engine(), amount,
      [](const imaging::ProcessingContext& context) {
        return imaging::GetVignettingAmount(&context);
      },
      kNoContextVignettingAmount);
}

HRESULT OrtuControls::SetVignettingMidPoint(double midpoint) {
  OnContext(filter_.Engine(), [&](imaging::ProcessingContext& context) {
    imaging::SetVignettingMidPoint(&context, midpoint);
  });
  return S_OK;
}

HRESULT OrtuControls::GetVignettingMidPoint(double* midpoint) {
  return AnswerOr(
      filter_.Engine(), midpoint,
      [](const imaging::ProcessingContext& context) {
        return imaging::GetVignettingMidPoint(&context);
      },
      kNoContextVignettingMidPoint);
}

HRESULT OrtuControls::Reserved22(int) { return S_FALSE; }
HRESULT OrtuControls::Reserved23(int) { return S_FALSE; }
HRESULT OrtuControls::SetHue(int) { return S_FALSE; }
// Must leave the pointer alone: ReadOrDefault in IAMVideoProcAmpImpl puts the property's default
// there beforehand and reports whatever remains. The same holds for GetSaturation, GetBrightness,
// GetContrast and GetGamma, and the pointer may be null.
HRESULT OrtuControls::GetHue(int*) { return S_FALSE; }
HRESULT OrtuControls::SetSaturation(int) { return S_FALSE; }
HRESULT OrtuControls::GetSaturation(int*) { return S_FALSE; }
HRESULT OrtuControls::SetBrightness(int) { return S_FALSE; }
HRESULT OrtuControls::GetBrightness(int*) { return S_FALSE; }

// The fallback is braced as unsigned so that it has the same type as the pointer's target, as
// AnswerOr's deduction of T requires. Braces also make a narrowing conversion a compile error.
HRESULT OrtuControls::GetExposureTime(unsigned* microseconds) {
  return AnswerOr(
      filter_.Engine(), microseconds,
      [](const imaging::ProcessingContext& context) { return unsigned{context.exposureTime}; },
      unsigned{kEngineExposureRange.defaultValue});
}

// No range test here, and S_OK whatever the engine does with the value; GetExposureTimeRange tells
// a caller the limits.
HRESULT OrtuControls::SetExposureTime(unsigned microseconds) {
  if (filter_.Engine() != nullptr) filter_.Engine()->SetExposure(microseconds);
  return S_OK;
}

HRESULT OrtuControls::GetExposureGain(USHORT* gain) {
  return AnswerOr(
      filter_.Engine(), gain,
      [](const imaging::ProcessingContext& context) { return USHORT{context.exposureGain}; },
      USHORT{kEngineGainRange.defaultValue});
}

// The gain arrives already cut to 16 bits: through IAMVideoProcAmpImpl::Set, 65636 becomes 65636 &
// 0xFFFF = 100.
HRESULT OrtuControls::SetExposureGain(USHORT gain) {
  if (filter_.Engine() != nullptr) filter_.Engine()->SetGain(gain);
  return S_OK;
}

// The array bounds are not enforced, since both parameters are plain pointers: the caller must
// supply four bytes behind each.
HRESULT OrtuControls::SetLevelRange(BYTE low[4], BYTE high[4]) {
  if (low == nullptr || high == nullptr) return E_POINTER;
  OnContext(filter_.Engine(), [&](imaging::ProcessingContext& context) {
    imaging::SetLevelRange(&context, low, high);
  });
  return S_OK;
}

// Without a context both arrays keep their contents, although the answer is S_OK.
HRESULT OrtuControls::GetLevelRange(BYTE low[4], BYTE high[4]) {
  if (low == nullptr || high == nullptr) return E_POINTER;
  OnContext(filter_.Engine(), [&](imaging::ProcessingContext& context) {
    imaging::GetLevelRange(&context, low, high);
  });
  return S_OK;
}

HRESULT OrtuControls::GetContrast(int*) { return S_FALSE; }
HRESULT OrtuControls::SetContrast(int) { return S_FALSE; }
HRESULT OrtuControls::GetGamma(int*) { return S_FALSE; }
HRESULT OrtuControls::SetGamma(int) { return S_FALSE; }

// The value is written, but the answer says this is not a setting of this camera.
HRESULT OrtuControls::GetMonochrome(int* mono) {
  // Since this is 1 for every filter, the standard ColorEnable property, which inverts it, reads
  // 0.
  WriteIfWanted(mono, kMonochrome);
  return S_FALSE;
}

HRESULT OrtuControls::SetMonochrome(int) { return S_FALSE; }

HRESULT OrtuControls::GetVFlip(int* flip) {
  return AnswerOr(
      filter_.Engine(), flip,
      [](const imaging::ProcessingContext& context) { return imaging::GetVFlip(&context); }, 0);
}

HRESULT OrtuControls::SetVFlip(int flip) {
  OnContext(filter_.Engine(),
            [&](imaging::ProcessingContext& context) { imaging::SetVFlip(&context, flip); });
  return S_OK;
}

HRESULT OrtuControls::GetHFlip(int* flip) {
  return AnswerOr(
      filter_.Engine(), flip,
      [](const imaging::ProcessingContext& context) { return imaging::GetHFlip(&context); }, 0);
}

HRESULT OrtuControls::SetHFlip(int flip) {
  OnContext(filter_.Engine(),
            [&](imaging::ProcessingContext& context) { imaging::SetHFlip(&context, flip); });
  return S_OK;
}

// Written at once for the filters made later; this one keeps the level its engine was made with.
HRESULT OrtuControls::SetFrameRate(BYTE level) {
  WriteFrameRateSetting(filter_.Places(), level);
  return S_OK;
}

// Asks the engine, not the stored setting, so a read right after SetFrameRate does not show the
// level just written. Unlike most getters here it fails without an engine, leaving *level
// unwritten.
HRESULT OrtuControls::GetFrameRate(BYTE* level) {
  if (level == nullptr) return E_POINTER;
  if (filter_.Engine() == nullptr) return E_FAIL;
  filter_.Engine()->GetFrameRateLevel(level);
  return S_OK;
}

// A level, as SetFrameRate takes it, not a number of frames per second.
int OrtuControls::GetMaxFrameRate() { return kFastestFrameRateLevel; }

HRESULT OrtuControls::Reserved49(int) { return S_FALSE; }
HRESULT OrtuControls::Reserved50(int) { return S_FALSE; }
// E_NOTIMPL is a failure code, so this row and the next fail a SUCCEEDED test, unlike the
// neighbouring S_FALSE rows.
HRESULT OrtuControls::Reserved51(int) { return E_NOTIMPL; }
HRESULT OrtuControls::Reserved52(int) { return E_NOTIMPL; }
HRESULT OrtuControls::Reserved53(int, int) { return S_FALSE; }

// Constants that need neither engine nor context, and each pointer may be null. The default is the
// same value GetExposureTime falls back to.
HRESULT OrtuControls::GetExposureTimeRange(unsigned* minTime, unsigned* maxTime,
                                           unsigned* defaultTime) {
  WriteIfWanted(minTime, unsigned{kEngineExposureRange.min});
  WriteIfWanted(maxTime, unsigned{kEngineExposureRange.max});
  WriteIfWanted(defaultTime, unsigned{kEngineExposureRange.defaultValue});
  return S_OK;
}

HRESULT OrtuControls::GetExposureGainRange(USHORT* minGain, USHORT* maxGain, USHORT* defaultGain) {
  WriteIfWanted(minGain, USHORT{kEngineGainRange.min});
  WriteIfWanted(maxGain, USHORT{kEngineGainRange.max});
  WriteIfWanted(defaultGain, USHORT{kEngineGainRange.defaultValue});
  return S_OK;
}

int OrtuControls::GetResolutionCount() { return kSizeCount; }

HRESULT OrtuControls::GetResolution(int index, int* width, int* height) {
  // SizeAt alone would answer 0 x 0 here; the test turns a bad index into an error and leaves both
  // outputs unwritten.
  if (index < 0 || index >= kSizeCount) return E_INVALIDARG;
  WriteIfWanted(width, static_cast<int>(SizeAt(index).width));
  WriteIfWanted(height, static_cast<int>(SizeAt(index).height));
  return S_OK;
}

HRESULT OrtuControls::Reserved58(int, int) { return S_FALSE; }
HRESULT OrtuControls::GetTempTint(int*, int*) { return S_FALSE; }

// The conversions are written as the Exposure page's sliders do them, operation by operation, so
// that both agree to the last bit: 100 becomes 1.0471975511965976 and reads back as 99.
HRESULT OrtuControls::SetVignettingAmountInt(int value) {
  // Evaluated from left to right in double from the first product on: -50 gives about -0.5236.
  // Regrouping the factors could change the last bit.
  return SetVignettingAmount(value * kPi / kDegreesPerHalfTurn * kAmountPerRadian);
}

// The cast cuts towards zero, so a value may read back one step nearer to zero than it was set; do
// not test for equality. A null value is tolerated here, whereas GetVignettingAmount answers
// E_POINTER.
HRESULT OrtuControls::GetVignettingAmountInt(int* value) {
  double amount = 0;
  const HRESULT result = GetVignettingAmount(&amount);
  // The amount is clamped to -100..100 where it is stored, so the quotient fits an int.
  if (SUCCEEDED(result) && value != nullptr) {
    *value = static_cast<int>(amount * kDegreesPerHalfTurn / kScaledPi);
  }
  return result;
}

HRESULT OrtuControls::SetVignettingMidPointInt(int value) {
  // The divisor is a double, which keeps the fraction: 50 gives 0.5 and then 0.125. An integer
  // divisor would turn every value from 0 to 99 into 0.
  return SetVignettingMidPoint(value / kMidPointSliderSteps * kMidPointLimit);
}

HRESULT OrtuControls::GetVignettingMidPointInt(int* value) {
  double midpoint = 0;
  const HRESULT result = GetVignettingMidPoint(&midpoint);
  if (SUCCEEDED(result) && value != nullptr) {
    *value = static_cast<int>(midpoint * kMidPointSliderSteps * kMidPointSliderPerLimit);
  }
  return result;
}

HRESULT OrtuControls::Reserved64(int, int) { return S_FALSE; }

// The measuring, white-balance and exposure rectangles share StoreRect and ReadRect and differ
// only in the context function passed, so a change to those helpers affects all three.
HRESULT OrtuControls::SetAWBRect(const RECT* rect) {
  return StoreRect(filter_.Engine(), rect, &imaging::SetAWBRect);
}

HRESULT OrtuControls::GetAWBRect(RECT* rect) {
  return ReadRect(filter_.Engine(), rect, &imaging::GetAWBRect);
}

HRESULT OrtuControls::SetAERect(const RECT* rect) {
  return StoreRect(filter_.Engine(), rect, &imaging::SetAERect);
}

HRESULT OrtuControls::GetAERect(RECT* rect) {
  return ReadRect(filter_.Engine(), rect, &imaging::GetAERect);
}

HRESULT OrtuControls::Reserved69() { return S_OK; }

HRESULT OrtuControls::SetAutoExposureLimits(unsigned maxTime, USHORT maxGain) {
  // Both limits are handed on together and unchecked; without an engine they are lost, and the
  // answer is still S_OK.
  if (filter_.Engine() != nullptr) filter_.Engine()->SetAutoExposureLimits(maxTime, maxGain);
  return S_OK;
}
