#pragma once
// IAMVideoProcAmp, the standard adjustments that generic capture programs offer, for an object T
// that also implements IVexlo: each property becomes calls of T's own IVexlo methods, so the filter
// and its pin (whose IVexlo goes to the filter) answer alike. It keeps no state. Only Gain changes
// this camera's picture; the other properties reach IVexlo's placeholders, yet answer their ranges
// and read as their defaults, because generic programs show a control only for a property that has
// a range, and show whatever a successful read left in their variable.
//
// Threads: as T's IVexlo methods, any.

#include "rq5500/rq5500_interfaces.h"
#include "system/dshow.h"

template <typename T>
class IAMVideoProcAmpImpl : public IAMVideoProcAmp {
 public:
  // The row of the range table; E_PROP_ID_UNSUPPORTED, nothing written, for a property without one.
  STDMETHODIMP GetRange(LONG property, LONG* min, LONG* max, LONG* steppingDelta,
                        LONG* defaultValue, LONG* capsFlags) override {
    const Range* range = Find(property);
    if (range == nullptr) return E_PROP_ID_UNSUPPORTED;
    Write(min, range->min);
    Write(max, range->max);
    Write(steppingDelta, kStep);
    Write(defaultValue, range->defaultValue);
    Write(capsFlags, range->caps);
    return S_OK;
  }

  // The flags are ignored: setting Gain leaves auto exposure as it is. White balance has a range
  // but no setter on this camera.
  STDMETHODIMP Set(LONG property, LONG value, LONG) override {
    IVexlo& camera = Camera();
    switch (property) {
      case VideoProcAmp_Brightness:
        camera.SetBrightness(value);
        return S_OK;
      case VideoProcAmp_Contrast:
        camera.SetContrast(value);
        return S_OK;
      case VideoProcAmp_Hue:
        camera.SetHue(value);
        return S_OK;
      case VideoProcAmp_Saturation:
        camera.SetSaturation(value);
        return S_OK;
      case VideoProcAmp_Gamma:
        camera.SetGamma(value);
        return S_OK;
      case VideoProcAmp_ColorEnable:
        camera.SetMonochrome(value == 0 ? 1 : 0);
        return S_OK;
      case VideoProcAmp_Gain:
        // The low 16 bits, as the gain's type holds them; the engine clamps the rest.
        camera.SetExposureGain(static_cast<USHORT>(value & kGainBits));
        return S_OK;
      default:
        return E_PROP_ID_UNSUPPORTED;
    }
  }

  // A null value or flags pointer is skipped. The placeholders read as their range's default.
  STDMETHODIMP Get(LONG property, LONG* value, LONG* flags) override {
    IVexlo& camera = Camera();
    LONG mode = VideoProcAmp_Flags_Manual;
    switch (property) {
      case VideoProcAmp_Brightness:
        ReadOrDefault(camera, &IVexlo::GetBrightness, property, value);
        break;
      case VideoProcAmp_Contrast:
        ReadOrDefault(camera, &IVexlo::GetContrast, property, value);
        break;
      case VideoProcAmp_Hue:
        ReadOrDefault(camera, &IVexlo::GetHue, property, value);
        break;
      case VideoProcAmp_Saturation:
        ReadOrDefault(camera, &IVexlo::GetSaturation, property, value);
        break;
      case VideoProcAmp_Gamma:
        ReadOrDefault(camera, &IVexlo::GetGamma, property, value);
        break;
      case VideoProcAmp_ColorEnable:
        if (value != nullptr) {
          int mono = 0;
          camera.GetMonochrome(&mono);
          *value = mono == 0 ? 1 : 0;
        }
        break;
      case VideoProcAmp_WhiteBalance:
        if (value != nullptr) {
          int temperature = 0;
          int tint = 0;
          camera.GetTempTint(&temperature, &tint);
          *value = temperature;
        }
        break;
      case VideoProcAmp_Gain: {
        if (value != nullptr) {
          USHORT gain = 0;
          camera.GetExposureGain(&gain);
          *value = gain;
        }
        int automatic = 0;
        camera.GetAutoExposureEnable(&automatic);
        if (automatic != 0) mode = VideoProcAmp_Flags_Auto;
        break;
      }
      default:
        return E_PROP_ID_UNSUPPORTED;
    }
    Write(flags, mode);
    return S_OK;
  }

 private:
  struct Range {
    LONG property;
    LONG min;
    LONG max;
    LONG defaultValue;
    LONG caps;
  };
  static constexpr LONG kStep = 1;
  static constexpr LONG kGainBits = 0xFFFF;
  static constexpr LONG kManual = VideoProcAmp_Flags_Manual;
  static constexpr LONG kAutoAndManual = VideoProcAmp_Flags_Auto | VideoProcAmp_Flags_Manual;
  static constexpr Range kRanges[] = {
      {VideoProcAmp_Brightness, -64, 64, 0, kManual},
      {VideoProcAmp_Contrast, -100, 100, 0, kManual},
      {VideoProcAmp_Hue, -180, 180, 0, kManual},
      {VideoProcAmp_Saturation, 0, 255, 128, kManual},
      {VideoProcAmp_Gamma, 20, 180, 100, kManual},
      {VideoProcAmp_ColorEnable, 0, 1, 1, kManual},
      {VideoProcAmp_WhiteBalance, 2000, 15000, 6503, kAutoAndManual},
      {VideoProcAmp_Gain, 100, 500, 100, kAutoAndManual},
  };

  static const Range* Find(LONG property) {
    for (const Range& range : kRanges) {
      if (range.property == property) return &range;
    }
    return nullptr;
  }
  static void Write(LONG* out, LONG value) {
    if (out != nullptr) *out = value;
  }
  // Hands get the property's default as IVexlo's int, and the caller what get left there: a
  // getter that writes nothing (a placeholder) answers the default. A null value is passed on as
  // null.
  using IntGetter = HRESULT (STDMETHODCALLTYPE IVexlo::*)(int*);
  static void ReadOrDefault(IVexlo& camera, IntGetter get, LONG property, LONG* value) {
    if (value == nullptr) {
      (camera.*get)(nullptr);
      return;
    }
    int read = static_cast<int>(Find(property)->defaultValue);
    (camera.*get)(&read);
    *value = read;
  }

  IVexlo& Camera() { return *static_cast<T*>(this); }
};
