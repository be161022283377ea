#pragma once
// IAMVideoControl, the standard video control of capture programs, for a filter T that also
// implements IVexlo: the two flips of the picture (FlipHorizontal is IVexlo's HFlip, the mirror;
// FlipVertical its VFlip), and the camera's frame rates as frame intervals in 100-ns units, one
// per read-out speed level, fastest first, for each format of the pin's capabilities. Every
// method takes the pin it is asked about: T's own (IsOwnPin) or E_INVALIDARG, null E_POINTER. T
// measures the interval the stream actually delivers (MeasuredFrameInterval), which fails while
// the pin is not connected or not streaming. It keeps no state.
//
// Threads: as T's IVexlo methods, any.

#include "filter/frame_rate_levels.h"
#include "filter/pin_formats.h"
#include "rq5500/rq5500_interfaces.h"
#include "system/dshow.h"

template <typename T>
class IAMVideoControlImpl : public IAMVideoControl {
 public:
  STDMETHODIMP GetCaps(IPin* pin, LONG* flags) override {
    const HRESULT asked = CheckPin(pin, flags != nullptr);
    if (FAILED(asked)) return asked;
    *flags = kFlips;
    return S_OK;
  }

  // A mode with a flag the camera does not have is E_INVALIDARG, and changes nothing.
  STDMETHODIMP SetMode(IPin* pin, LONG mode) override {
    const HRESULT asked = CheckPin(pin);
    if (FAILED(asked)) return asked;
    if ((mode & ~kFlips) != 0) return E_INVALIDARG;
    IVexlo& camera = Camera();
    const HRESULT mirrored = camera.SetHFlip((mode & VideoControlFlag_FlipHorizontal) != 0);
    if (FAILED(mirrored)) return mirrored;
    return camera.SetVFlip((mode & VideoControlFlag_FlipVertical) != 0);
  }

  STDMETHODIMP GetMode(IPin* pin, LONG* mode) override {
    const HRESULT asked = CheckPin(pin, mode != nullptr);
    if (FAILED(asked)) return asked;
    IVexlo& camera = Camera();
    int mirrored = 0;
    int flipped = 0;
    camera.GetHFlip(&mirrored);
    camera.GetVFlip(&flipped);
    *mode = (mirrored != 0 ? VideoControlFlag_FlipHorizontal : 0) |
            (flipped != 0 ? VideoControlFlag_FlipVertical : 0);
    return S_OK;
  }

  STDMETHODIMP GetCurrentActualFrameRate(IPin* pin, LONGLONG* frameInterval) override {
    const HRESULT asked = CheckPin(pin, frameInterval != nullptr);
    if (FAILED(asked)) return asked;
    return static_cast<T*>(this)->MeasuredFrameInterval(frameInterval);
  }

  // The fast level's period, which the camera can always deliver: its bus is its own.
  STDMETHODIMP GetMaxAvailableFrameRate(IPin* pin, LONG index, SIZE dimensions,
                                        LONGLONG* frameInterval) override {
    const HRESULT asked = CheckFormat(pin, index, dimensions, frameInterval != nullptr);
    if (FAILED(asked)) return asked;
    *frameInterval = frame_rates::kShortestInterval;
    return S_OK;
  }

  // A null list asks for the size alone; the list is task memory that the caller frees.
  STDMETHODIMP GetFrameRateList(IPin* pin, LONG index, SIZE dimensions, LONG* listSize,
                                LONGLONG** frameIntervals) override {
    const HRESULT asked = CheckFormat(pin, index, dimensions, listSize != nullptr);
    if (FAILED(asked)) return asked;
    *listSize = frame_rates::kLevelCount;
    if (frameIntervals == nullptr) return S_OK;
    *frameIntervals =
        static_cast<LONGLONG*>(CoTaskMemAlloc(sizeof(LONGLONG) * frame_rates::kLevelCount));
    if (*frameIntervals == nullptr) return E_OUTOFMEMORY;
    for (int fastestFirst = 0; fastestFirst < frame_rates::kLevelCount; ++fastestFirst) {
      const auto level = static_cast<uint8_t>(frame_rates::kFastLevel - fastestFirst);
      (*frameIntervals)[fastestFirst] = frame_rates::PeriodOfLevel(level);
    }
    return S_OK;
  }

 private:
  static constexpr LONG kFlips = VideoControlFlag_FlipHorizontal | VideoControlFlag_FlipVertical;

  // outGiven: whether the method's out-pointer is not null.
  HRESULT CheckPin(IPin* pin, bool outGiven = true) {
    if (pin == nullptr || !outGiven) return E_POINTER;
    return static_cast<T*>(this)->IsOwnPin(pin) ? S_OK : E_INVALIDARG;
  }
  // The pin, and a capability of its stream configuration (its index there) with that
  // capability's size.
  HRESULT CheckFormat(IPin* pin, LONG index, SIZE dimensions, bool outGiven) {
    const HRESULT asked = CheckPin(pin, outGiven);
    if (FAILED(asked)) return asked;
    if (index < 0 || index >= kTypeCount) return E_INVALIDARG;
    const FrameSize size = SizeAt(TypeAt(index).size);
    if (dimensions.cx != size.width || dimensions.cy != size.height) return E_INVALIDARG;
    return S_OK;
  }

  IVexlo& Camera() { return *static_cast<T*>(this); }
};
