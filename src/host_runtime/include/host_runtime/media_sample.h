#pragma once
// A media sample of the host's memory allocator: a buffer inside the allocator's memory with the
// sample's times, flags, actual length and an optional media type. Its allocator owns it; when
// the last reference goes it returns to the allocator instead of being deleted.
//
// Threads: one holder at a time uses a sample, as in the run time.

#include "host_runtime/host_object.h"
#include "kit/media_type.h"

namespace host_runtime {

class HostMediaSample final : public HostObject<IMediaSample> {
 public:
  HostMediaSample(IMemAllocator* allocator, BYTE* buffer, LONG size);
  ~HostMediaSample() override = default;

  // Clears times, flags and media type for the next holder; the actual length stays.
  void Recycle();

  STDMETHODIMP GetPointer(BYTE** buffer) override;
  STDMETHODIMP_(LONG) GetSize() override { return size_; }
  STDMETHODIMP GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
  STDMETHODIMP SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override;
  STDMETHODIMP IsSyncPoint() override { return syncPoint_ ? S_OK : S_FALSE; }
  STDMETHODIMP SetSyncPoint(BOOL syncPoint) override;
  STDMETHODIMP IsPreroll() override { return preroll_ ? S_OK : S_FALSE; }
  STDMETHODIMP SetPreroll(BOOL preroll) override;
  STDMETHODIMP_(LONG) GetActualDataLength() override { return actualLength_; }
  STDMETHODIMP SetActualDataLength(LONG length) override;
  STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** mediaType) override;
  STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* mediaType) override;
  STDMETHODIMP IsDiscontinuity() override { return discontinuity_ ? S_OK : S_FALSE; }
  STDMETHODIMP SetDiscontinuity(BOOL discontinuity) override;
  STDMETHODIMP GetMediaTime(LONGLONG* start, LONGLONG* end) override;
  STDMETHODIMP SetMediaTime(LONGLONG* start, LONGLONG* end) override;

 private:
  IUnknown* Find(REFIID riid) override;
  void LastReleased() override;

  IMemAllocator* const allocator_;
  BYTE* const buffer_;
  const LONG size_;
  LONG actualLength_;
  bool timeValid_ = false;
  bool stopValid_ = false;
  REFERENCE_TIME start_ = 0;
  REFERENCE_TIME end_ = 0;
  bool mediaTimeValid_ = false;
  LONGLONG mediaStart_ = 0;
  LONGLONG mediaEnd_ = 0;
  bool syncPoint_ = false;
  bool preroll_ = false;
  bool discontinuity_ = false;
  CMediaType mediaType_;
};

}  // namespace host_runtime
