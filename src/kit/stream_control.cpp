#include "kit/stream_control.h"

#include <limits>

namespace {

// The largest reference time cancels a start or a stop asked for before.
constexpr REFERENCE_TIME kCancel = std::numeric_limits<REFERENCE_TIME>::max();

// The event of a start or stop that took effect; none when the cookie is 0.
LONG EventFor(LONG code, DWORD cookie) { return cookie != 0 ? code : 0; }

}  // namespace

STDMETHODIMP CStreamControl::StartAt(const REFERENCE_TIME* start, DWORD cookie) {
  platform::MutexLock lock(windowLock_);
  if (start == nullptr) {
    // Now, also after a stop that took effect.
    flowing_ = true;
    startDefined_ = false;
  } else if (*start == kCancel) {
    startDefined_ = false;
  } else {
    start_ = *start;
    startCookie_ = cookie;
    startDefined_ = true;
    flowing_ = false;
  }
  return S_OK;
}

STDMETHODIMP CStreamControl::StopAt(const REFERENCE_TIME* stop, BOOL sendExtra, DWORD cookie) {
  platform::MutexLock lock(windowLock_);
  if (stop == nullptr) {
    flowing_ = false;
    stopDefined_ = false;
  } else if (*stop == kCancel) {
    stopDefined_ = false;
  } else {
    stop_ = *stop;
    stopCookie_ = cookie;
    sendExtra_ = sendExtra != FALSE;
    stopDefined_ = true;
  }
  return S_OK;
}

STDMETHODIMP CStreamControl::GetInfo(AM_STREAM_INFO* info) {
  if (info == nullptr) return E_POINTER;
  platform::MutexLock lock(windowLock_);
  *info = AM_STREAM_INFO{};
  if (startDefined_) {
    info->tStart = start_;
    info->dwStartCookie = startCookie_;
    info->dwFlags |= AM_STREAM_INFO_START_DEFINED;
  }
  if (stopDefined_) {
    info->tStop = stop_;
    info->dwStopCookie = stopCookie_;
    info->dwFlags |= AM_STREAM_INFO_STOP_DEFINED;
    if (sendExtra_) info->dwFlags |= AM_STREAM_INFO_STOP_SEND_EXTRA;
  }
  if (!flowing_) info->dwFlags |= AM_STREAM_INFO_DISCARDING;
  return S_OK;
}

CStreamControl::Decision CStreamControl::Admit(REFERENCE_TIME time) {
  platform::MutexLock lock(windowLock_);
  if (!flowing_) {
    if (!startDefined_ || time < start_) return {false, 0, 0};
    flowing_ = true;
    startDefined_ = false;
    return {true, EventFor(EC_STREAM_CONTROL_STARTED, startCookie_), startCookie_};
  }
  if (stopDefined_ && time > stop_) {
    flowing_ = false;
    stopDefined_ = false;
    return {sendExtra_, EventFor(EC_STREAM_CONTROL_STOPPED, stopCookie_), stopCookie_};
  }
  return {true, 0, 0};
}
