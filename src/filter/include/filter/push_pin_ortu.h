#pragma once
// The filter's output pin "Preview": it offers uncompressed video at the camera's size in three
// formats (bottom-up RGB24 first, then 8-bit grey and RGB32; pin_formats.h), reports itself as a
// capture pin, offers the stream configuration that capture
// programs query, starts and stops the filter's acquisition with its streaming thread, and for
// every sample has the filter deliver one captured frame with its times. The media-type decisions
// are the filter's; the pin keeps no camera state of its own. Beside these it answers the
// standard interfaces of a capture pin: the counts of delivered and dropped frames, the stream's
// latency and time offset, the window of times it delivers in (IAMStreamControl), the
// application's suggestion for its buffers, and seeking as a live source.
//
// Threads:
// - graph and application threads: connection (GetMediaType, CheckMediaType, SetMediaType,
//   DecideBufferSize), IAMStreamConfig, IKsPropertySet, the page list, QueryInterface, the
//   control interfaces (the filter's, passed on);
// - the kit's worker, the streaming thread: OnThreadCreate, OnThreadStartPlay, the delivery loop
//   with FillBuffer and Deliver, AdmitFrame, OnThreadDestroy. It never takes the filter's state
//   lock. The graph's clock it reads was taken at activation and is held until deactivation; the
//   counters have this one writer, and are read from any thread.
// Locks: GetMediaType (through the filter), SetMediaType (through the filter), DecideBufferSize
// and SetFormat hold the filter's state lock; CheckMediaType takes none. FillBuffer waits for a
// frame with no lock held.
//
// References: AddRef and Release go to the filter, which owns the pin.

#include <atomic>
#include <cstdint>

#include "filter/impl_interface.h"
#include "filter/video_proc_amp_impl.h"
#include "kit/buffer_negotiation.h"
#include "kit/live_source_seeking.h"
#include "kit/source_stream.h"
#include "kit/stream_control.h"
#include "platform/relaxed.h"
#include "system/dshow.h"

class COrtu;

class CPushPinOrtu final : public CSourceStream,
                           public IAMStreamConfig,
                           public IKsPropertySet,
                           public ISpecifyPropertyPages,
                           public CImplInterface<CPushPinOrtu>,
                           public IAMVideoProcAmpImpl<CPushPinOrtu>,
                           public IAMDroppedFrames,
                           public IAMPushSource,
                           public CStreamControl,
                           public CBufferNegotiation<CPushPinOrtu>,
                           public CLiveSourceSeeking {
 public:
  // *result becomes E_OUTOFMEMORY when the filter could not take the pin.
  CPushPinOrtu(HRESULT* result, COrtu* filter);
  ~CPushPinOrtu() override;

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** object) override;

  // Media types and buffers, graph threads. The pin offers a type per format and size; after
  // SetFormat, the chosen one alone.
  using CSourceStream::GetMediaType;
  HRESULT GetMediaType(int position, CMediaType* mediaType) override;
  HRESULT CheckMediaType(const AM_MEDIA_TYPE* mediaType) override;
  HRESULT SetMediaType(const AM_MEDIA_TYPE* mediaType) override;
  // A connection that ends, or an attempt that failed after SetMediaType took a format, leaves
  // the format SetFormat chose, or else the default one.
  HRESULT BreakConnect() override;
  // Three buffers unless the input pin asks for a count, each of the format's frame size, and what
  // the application suggested where it is sane (CBufferNegotiation); an allocator that grants
  // buffers too short for a frame fails the connection to it.
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
  // Activation takes the graph's clock for the stream-control window, deactivation lets it go.
  HRESULT Active() override;
  HRESULT Inactive() override;

  // Streaming thread. The kit's Active already ends and releases a worker whose start failed, so
  // that the next activation starts a new one.
  // The filter's frame, its times moved by the stream offset.
  HRESULT FillBuffer(IMediaSample* sample) override;
  // Counts each sample the input pin took.
  HRESULT Deliver(IMediaSample* sample) override;
  // Whether the next frame lies inside the stream-control window, by the graph's clock, or by the
  // stream's own time (when its sample would start) in a graph without one; reports the window's
  // events.
  bool AdmitFrame(REFERENCE_TIME streamTime);
  // Also restarts the counts: they cover the stream since it started.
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

  // IAMDroppedFrames, since the stream started: the samples the input pin took, and as dropped
  // the frames the camera sent torn (each one its link had to resynchronise over). A sample the
  // input pin refuses is not a dropped frame: it ends delivery, as a stopping graph does. The
  // dropped frames' numbers are not kept (E_NOTIMPL).
  STDMETHODIMP GetNumDropped(LONG* dropped) override;
  STDMETHODIMP GetNumNotDropped(LONG* delivered) override;
  STDMETHODIMP GetDroppedInfo(LONG size, LONG* frameNumbers, LONG* copied) override;
  // The mean bytes of the samples delivered; 0 before the first.
  STDMETHODIMP GetAverageFrameSize(LONG* averageSize) override;

  // IAMLatency: from the start of a frame's exposure to its sample, the exposure time and one
  // frame period of read-out.
  STDMETHODIMP GetLatency(REFERENCE_TIME* latency) override;
  // IAMPushSource: a live source whose times come from a clock of its own (the wall time since the
  // stream started, not the graph's clock); its flags cannot be changed. The stream offset is
  // added to every sample's times; the largest offset is only kept for the asking.
  STDMETHODIMP GetPushSourceFlags(ULONG* flags) override;
  STDMETHODIMP SetPushSourceFlags(ULONG flags) override;
  STDMETHODIMP SetStreamOffset(REFERENCE_TIME offset) override;
  STDMETHODIMP GetStreamOffset(REFERENCE_TIME* offset) override;
  STDMETHODIMP GetMaxStreamOffset(REFERENCE_TIME* maxOffset) override;
  STDMETHODIMP SetMaxStreamOffset(REFERENCE_TIME maxOffset) override;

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
  void ReleaseClock();

  COrtu* const ortu_;
  std::atomic<IReferenceClock*> clock_{nullptr};  // held from activation to deactivation
  platform::Relaxed<uint32_t> delivered_{0};
  platform::Relaxed<uint64_t> deliveredBytes_{0};
  platform::Relaxed<int64_t> streamOffset_{0};
  platform::Relaxed<int64_t> maxStreamOffset_{0};
};
