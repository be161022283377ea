/*
 * Carries one buffer's times, flags, length and optional type from holder to holder. Validity
 * flags, not the stored values, decide what the time getters report, so clearing a flag is enough
 * to forget a time. When the last reference goes, the sample is handed to its allocator, which
 * calls Recycle before putting it back on the free list.
 */
#include "host_runtime/media_sample.h"

namespace host_runtime {

HostMediaSample::HostMediaSample(IMemAllocator* allocator, BYTE* buffer, LONG size)
    : allocator_(allocator), buffer_(buffer), size_(size), actualLength_(size) {}

void HostMediaSample::Recycle() {
  timeValid_ = stopValid_ = mediaTimeValid_ = false;
  syncPoint_ = preroll_ = discontinuity_ = false;
  mediaType_.Clear();
}

IUnknown* HostMediaSample::Find(REFIID riid) {
  return riid == IID_IMediaSample ? static_cast<IMediaSample*>(this) : nullptr;
}

void HostMediaSample::LastReleased() {
  // The allocator may go with this call: nothing of this sample is touched afterwards.
  allocator_->ReleaseBuffer(this);
}

STDMETHODIMP HostMediaSample::GetPointer(BYTE** buffer) {
  if (buffer == nullptr) return E_POINTER;
  *buffer = buffer_;
  return S_OK;
}

STDMETHODIMP HostMediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) {
  if (start == nullptr || end == nullptr) return E_POINTER;
  if (!timeValid_) return VFW_E_SAMPLE_TIME_NOT_SET;
  *start = start_;
  // With only a start set, the end is made up: a start of 100 gives 100 and 101 with
  // VFW_S_NO_STOP_TIME, which is a success code.
  if (!stopValid_) {
    *end = start_ + 1;
    return VFW_S_NO_STOP_TIME;
  }
  *end = end_;
  return S_OK;
}

STDMETHODIMP HostMediaSample::SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) {
  // A null start clears both times, even when an end is given; a start alone is valid.
  timeValid_ = start != nullptr;
  stopValid_ = start != nullptr && end != nullptr;
  if (timeValid_) start_ = *start;
  if (stopValid_) end_ = *end;
  return S_OK;
}

STDMETHODIMP HostMediaSample::SetSyncPoint(BOOL syncPoint) {
  syncPoint_ = syncPoint != FALSE;
  return S_OK;
}

STDMETHODIMP HostMediaSample::SetPreroll(BOOL preroll) {
  preroll_ = preroll != FALSE;
  return S_OK;
}

STDMETHODIMP HostMediaSample::SetActualDataLength(LONG length) {
  // Zero and the full buffer size are both accepted; a refused length leaves the old one in place.
  if (length < 0 || length > size_) return VFW_E_BUFFER_OVERFLOW;
  actualLength_ = length;
  return S_OK;
}

STDMETHODIMP HostMediaSample::GetMediaType(AM_MEDIA_TYPE** mediaType) {
  if (mediaType == nullptr) return E_POINTER;
  *mediaType = nullptr;
  // S_FALSE passes SUCCEEDED, so callers must also check for the null pointer.
  if (!mediaType_.IsValid()) return S_FALSE;
  *mediaType = CreateMediaType(&mediaType_);
  return *mediaType != nullptr ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP HostMediaSample::SetMediaType(AM_MEDIA_TYPE* mediaType) {
  if (mediaType == nullptr) {
    mediaType_.Clear();
    return S_OK;
  }
  return mediaType_.Set(*mediaType);
}

STDMETHODIMP HostMediaSample::SetDiscontinuity(BOOL discontinuity) {
  discontinuity_ = discontinuity != FALSE;
  return S_OK;
}

STDMETHODIMP HostMediaSample::GetMediaTime(LONGLONG* start, LONGLONG* end) {
  if (start == nullptr || end == nullptr) return E_POINTER;
  if (!mediaTimeValid_) return VFW_E_MEDIA_TIME_NOT_SET;
  *start = mediaStart_;
  *end = mediaEnd_;
  return S_OK;
}

STDMETHODIMP HostMediaSample::SetMediaTime(LONGLONG* start, LONGLONG* end) {
  // Unlike SetTime, this needs both ends: if either is null, the media time becomes unset.
  mediaTimeValid_ = start != nullptr && end != nullptr;
  if (mediaTimeValid_) {
    mediaStart_ = *start;
    mediaEnd_ = *end;
  }
  return S_OK;
}

}  // namespace host_runtime
