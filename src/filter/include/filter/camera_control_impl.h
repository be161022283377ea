#pragma once
// IAMCameraControl, the standard camera control that generic capture programs and vision libraries
// use, for an object T that also implements IVexlo: of its properties this camera has only the
// exposure, which becomes calls of T's own IVexlo methods. The standard unit of exposure is the
// base-2 logarithm of seconds in whole steps (-5 is 1/32 s); the camera's range of 127 us to 60 s
// and its default of 110 ms become the nearest steps, -13 (122 us), 6 (64 s) and -3 (125 ms), and
// an exposure reads as its nearest step. A step is set as its exposure clamped to the camera's
// range, so every step of the range reads back as itself. The Auto flag is auto exposure; Manual
// turns auto exposure off and sets the exposure. It keeps no state.
//
// Threads: as T's IVexlo methods, any.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "rq5500/rq5500_interfaces.h"
#include "system/dshow.h"

template <typename T>
class IAMCameraControlImpl : public IAMCameraControl {
 public:
  // Every pointer must be given.
  STDMETHODIMP GetRange(LONG property, LONG* min, LONG* max, LONG* steppingDelta,
                        LONG* defaultValue, LONG* capsFlags) override {
    if (min == nullptr || max == nullptr || steppingDelta == nullptr || defaultValue == nullptr ||
        capsFlags == nullptr) {
      return E_POINTER;
    }
    if (property != CameraControl_Exposure) return E_PROP_ID_UNSUPPORTED;
    const Steps steps = ExposureSteps();
    *min = steps.min;
    *max = steps.max;
    *steppingDelta = kStep;
    *defaultValue = steps.defaultValue;
    *capsFlags = kAutoOrManual;
    return S_OK;
  }

  // Exactly one of the two flags; with Auto the value is not used.
  STDMETHODIMP Set(LONG property, LONG value, LONG flags) override {
    if (property != CameraControl_Exposure) return E_PROP_ID_UNSUPPORTED;
    IVexlo& camera = Camera();
    if (flags == CameraControl_Flags_Auto) return camera.SetAutoExposureEnable(1);
    if (flags != CameraControl_Flags_Manual) return E_INVALIDARG;
    const Steps steps = ExposureSteps();
    const LONG step = std::clamp(value, steps.min, steps.max);
    const double microseconds = std::ldexp(kMicrosecondsPerSecond, static_cast<int>(step));
    const auto clamped = static_cast<unsigned>(std::lround(std::clamp(
        microseconds, static_cast<double>(steps.range.min), static_cast<double>(steps.range.max))));
    const HRESULT manual = camera.SetAutoExposureEnable(0);
    if (FAILED(manual)) return manual;
    return camera.SetExposureTime(clamped);
  }

  STDMETHODIMP Get(LONG property, LONG* value, LONG* flags) override {
    if (value == nullptr || flags == nullptr) return E_POINTER;
    if (property != CameraControl_Exposure) return E_PROP_ID_UNSUPPORTED;
    IVexlo& camera = Camera();
    unsigned microseconds = 0;
    const HRESULT read = camera.GetExposureTime(&microseconds);
    if (FAILED(read)) return read;
    int automatic = 0;
    camera.GetAutoExposureEnable(&automatic);
    *value = StepOf(microseconds);
    *flags = automatic != 0 ? CameraControl_Flags_Auto : CameraControl_Flags_Manual;
    return S_OK;
  }

 private:
  struct Range {
    unsigned min;
    unsigned max;
    unsigned defaultValue;
  };
  struct Steps {
    Range range;  // in microseconds
    LONG min;
    LONG max;
    LONG defaultValue;
  };
  static constexpr LONG kStep = 1;
  static constexpr LONG kAutoOrManual = CameraControl_Flags_Auto | CameraControl_Flags_Manual;
  static constexpr double kMicrosecondsPerSecond = 1e6;

  // The nearest whole base-2 logarithm of the exposure in seconds.
  static LONG StepOf(unsigned microseconds) {
    return static_cast<LONG>(std::lround(std::log2(microseconds / kMicrosecondsPerSecond)));
  }
  Steps ExposureSteps() {
    Range range = {};
    Camera().GetExposureTimeRange(&range.min, &range.max, &range.defaultValue);
    return {range, StepOf(range.min), StepOf(range.max), StepOf(range.defaultValue)};
  }

  IVexlo& Camera() { return *static_cast<T*>(this); }
};
