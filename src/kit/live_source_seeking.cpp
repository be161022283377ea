#include "kit/live_source_seeking.h"

namespace {

constexpr DWORD kNoCapabilities = 0;
constexpr double kRealTime = 1.0;

// A null format names the format in use, which is always reference time.
bool IsReferenceTime(const GUID* format) {
  return format == nullptr || *format == TIME_FORMAT_MEDIA_TIME;
}

}  // namespace

STDMETHODIMP CLiveSourceSeeking::GetCapabilities(DWORD* capabilities) {
  if (capabilities == nullptr) return E_POINTER;
  *capabilities = kNoCapabilities;
  return S_OK;
}

STDMETHODIMP CLiveSourceSeeking::CheckCapabilities(DWORD* capabilities) {
  if (capabilities == nullptr) return E_POINTER;
  const DWORD asked = *capabilities;
  *capabilities &= kNoCapabilities;
  return asked == kNoCapabilities ? S_OK : E_FAIL;
}

STDMETHODIMP CLiveSourceSeeking::IsFormatSupported(const GUID* format) {
  if (format == nullptr) return E_POINTER;
  return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP CLiveSourceSeeking::QueryPreferredFormat(GUID* format) {
  return GetTimeFormat(format);
}

STDMETHODIMP CLiveSourceSeeking::GetTimeFormat(GUID* format) {
  if (format == nullptr) return E_POINTER;
  *format = TIME_FORMAT_MEDIA_TIME;
  return S_OK;
}

STDMETHODIMP CLiveSourceSeeking::IsUsingTimeFormat(const GUID* format) {
  return IsFormatSupported(format);
}

STDMETHODIMP CLiveSourceSeeking::SetTimeFormat(const GUID* format) {
  if (format == nullptr) return E_POINTER;
  return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CLiveSourceSeeking::GetDuration(LONGLONG*) { return E_NOTIMPL; }

STDMETHODIMP CLiveSourceSeeking::GetStopPosition(LONGLONG*) { return E_NOTIMPL; }

STDMETHODIMP CLiveSourceSeeking::GetCurrentPosition(LONGLONG*) { return E_NOTIMPL; }

STDMETHODIMP CLiveSourceSeeking::SetPositions(LONGLONG*, DWORD, LONGLONG*, DWORD) {
  return E_NOTIMPL;
}

STDMETHODIMP CLiveSourceSeeking::GetPositions(LONGLONG*, LONGLONG*) { return E_NOTIMPL; }

STDMETHODIMP CLiveSourceSeeking::GetAvailable(LONGLONG*, LONGLONG*) { return E_NOTIMPL; }

STDMETHODIMP CLiveSourceSeeking::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat,
                                                   LONGLONG source, const GUID* sourceFormat) {
  if (target == nullptr) return E_POINTER;
  if (!IsReferenceTime(targetFormat) || !IsReferenceTime(sourceFormat)) return E_INVALIDARG;
  *target = source;
  return S_OK;
}

STDMETHODIMP CLiveSourceSeeking::SetRate(double rate) {
  return rate == kRealTime ? S_OK : E_NOTIMPL;
}

STDMETHODIMP CLiveSourceSeeking::GetRate(double* rate) {
  if (rate == nullptr) return E_POINTER;
  *rate = kRealTime;
  return S_OK;
}

STDMETHODIMP CLiveSourceSeeking::GetPreroll(LONGLONG* preroll) {
  if (preroll == nullptr) return E_POINTER;
  *preroll = 0;
  return S_OK;
}
