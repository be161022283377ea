#pragma once
// The filter's output pin "Preview": it offers one media type (uncompressed bottom-up RGB24 at the
// camera's size), reports itself as a capture pin, offers the stream configuration that capture
// programs query, starts and stops the filter's acquisition with its streaming thread, and for
// every sample has the filter deliver one captured frame with its times. The media-type decisions
// are the filter's; the pin keeps no camera state of its own.
//
// Threads:
// - graph and application threads: connection (GetMediaType, CheckMediaType, SetMediaType,
//   DecideBufferSize), IAMStreamConfig, IKsPropertySet, the page list, QueryInterface, the
//   control interfaces (the filter's, passed on);
// - the kit's worker, the streaming thread: OnThreadCreate, OnThreadStartPlay, the delivery loop
//   with FillBuffer, OnThreadDestroy. It never takes the filter's state lock.
// Locks: GetMediaType (through the filter), SetMediaType (through the filter), DecideBufferSize
// and SetFormat hold the filter's state lock; CheckMediaType takes none. FillBuffer waits for a
// frame with no lock held.
//
// References: AddRef and Release go to the filter, which owns the pin.

#include "filter/impl_interface.h"
#include "filter/video_proc_amp_impl.h"
#include "kit/source_stream.h"
#include "system/dshow.h"

class COrtu;

class CPushPinOrtu final : public CSourceStream,
                           public IAMStreamConfig,
                           public IKsPropertySet,
                           public ISpecifyPropertyPages,
                           public CImplInterface<CPushPinOrtu>,
                           public IAMVideoProcAmpImpl<CPushPinOrtu> {
 public:
  // *result becomes E_OUTOFMEMORY when the filter could not take the pin.
  CPushPinOrtu(HRESULT* result, COrtu* filter);

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** object) override;

  // Media types and buffers, graph threads. The pin offers exactly one type; after SetFormat,
  // the chosen one.
  using CSourceStream::GetMediaType;
  HRESULT GetMediaType(int position, CMediaType* mediaType) override;
  HRESULT CheckMediaType(const AM_MEDIA_TYPE* mediaType) override;
  HRESULT SetMediaType(const AM_MEDIA_TYPE* mediaType) override;
  // Three buffers unless the input pin asks for a count, each of the type's image size; an
  // allocator that grants less fails the connection to it.
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

  // Streaming thread. The kit's Active already ends and releases a worker whose start failed, so
  // that the next activation starts a new one.
  HRESULT FillBuffer(IMediaSample* sample) override;
  HRESULT OnThreadCreate() override;
  HRESULT OnThreadDestroy() override;
  HRESULT OnThreadStartPlay() override;
  // The kit's delivery loop, with one difference: a FillBuffer without a frame (S_FALSE) asks
  // again instead of ending the stream.
  bool FillFalseEndsStream() const override { return false; }

  // IQualityControl: quality messages are refused.
  STDMETHODIMP Notify(IBaseFilter* self, Quality quality) override;

  // IAMStreamConfig
  STDMETHODIMP SetFormat(AM_MEDIA_TYPE* mediaType) override;
  STDMETHODIMP GetFormat(AM_MEDIA_TYPE** mediaType) override;
  STDMETHODIMP GetNumberOfCapabilities(int* count, int* size) override;
  STDMETHODIMP GetStreamCaps(int index, AM_MEDIA_TYPE** mediaType, BYTE* caps) override;

  // IKsPropertySet: the pin's category, capture, can be read.
  STDMETHODIMP Set(REFGUID propertySet, DWORD id, LPVOID instanceData, DWORD instanceSize,
                   LPVOID data, DWORD dataSize) override;
  STDMETHODIMP Get(REFGUID propertySet, DWORD id, LPVOID instanceData, DWORD instanceSize,
                   LPVOID data, DWORD dataSize, DWORD* returnedSize) override;
  STDMETHODIMP QuerySupported(REFGUID propertySet, DWORD id, DWORD* support) override;

  // ISpecifyPropertyPages: the Size page.
  STDMETHODIMP GetPages(CAUUID* pages) override;

  // IKsPropertySet and IAMVideoProcAmp both name their methods Set and Get.
  using IAMVideoProcAmpImpl<CPushPinOrtu>::Set;
  using IAMVideoProcAmpImpl<CPushPinOrtu>::Get;

 private:
  // IVexlo, IVexloInternal and IVexloSerialNumber are the filter's.
  friend class CImplInterface<CPushPinOrtu>;
  IVexlo& ForwardedVexlo() const;
  IVexloInternal& ForwardedInternal() const;
  IVexloSerialNumber& ForwardedSerialNumber() const;

  COrtu& Ortu() const { return *ortu_; }

  COrtu* const ortu_;
};
