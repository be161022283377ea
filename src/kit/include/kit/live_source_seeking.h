#pragma once
// IMediaSeeking as a live source answers it: a stream that is happening now has no duration, no
// positions and one rate, so it offers no seeking capability. It speaks reference time (100-ns
// units) and no other time format. A filter and its pins mix it in beside their other interfaces;
// their own IUnknown serves it.
//
// Threads: any; it keeps no state.

#include "system/dshow.h"

class CLiveSourceSeeking : public IMediaSeeking {
 public:
  // No capabilities: CheckCapabilities keeps none of those asked for (E_FAIL when any was).
  STDMETHODIMP GetCapabilities(DWORD* capabilities) override;
  STDMETHODIMP CheckCapabilities(DWORD* capabilities) override;
  // Reference time only: S_OK for it, S_FALSE for other formats; setting another is E_INVALIDARG.
  STDMETHODIMP IsFormatSupported(const GUID* format) override;
  STDMETHODIMP QueryPreferredFormat(GUID* format) override;
  STDMETHODIMP GetTimeFormat(GUID* format) override;
  STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
  STDMETHODIMP SetTimeFormat(const GUID* format) override;
  // Positions a live stream does not have: E_NOTIMPL.
  STDMETHODIMP GetDuration(LONGLONG* duration) override;
  STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
  STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
  STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                            DWORD stopFlags) override;
  STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
  STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
  // Between reference time and itself (a null format is the one in use): the value unchanged.
  STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                 const GUID* sourceFormat) override;
  // The stream runs at the rate of the world: 1.0, and setting any other is E_NOTIMPL.
  STDMETHODIMP SetRate(double rate) override;
  STDMETHODIMP GetRate(double* rate) override;
  // Nothing is prerolled: 0.
  STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

 protected:
  ~CLiveSourceSeeking() = default;
};
