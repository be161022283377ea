#pragma once
// The input pin of the host's sink filter: IPin as an input pin answers, and IMemInputPin, which
// hands the samples to its filter. Its references are its filter's.
//
// Threads: the graph's thread connects and disconnects; the upstream streaming thread calls
// Receive and the stream calls; connection fields change only while the filter is stopped.

#include "host_runtime/memory_allocator.h"
#include "kit/media_type.h"

namespace host_runtime {

class HostSinkFilter;

class HostSinkPin final : public IPin, public IMemInputPin {
 public:
  explicit HostSinkPin(HostSinkFilter& filter);
  ~HostSinkPin();
  HostSinkPin(const HostSinkPin&) = delete;
  HostSinkPin& operator=(const HostSinkPin&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IPin
  STDMETHODIMP Connect(IPin* receivePin, const AM_MEDIA_TYPE* mediaType) override;
  STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* mediaType) override;
  STDMETHODIMP Disconnect() override;
  STDMETHODIMP ConnectedTo(IPin** pin) override;
  STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* mediaType) override;
  STDMETHODIMP QueryPinInfo(PIN_INFO* info) override;
  STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override;
  STDMETHODIMP QueryId(LPWSTR* id) override;
  STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* mediaType) override;
  STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
  STDMETHODIMP QueryInternalConnections(IPin** pins, ULONG* count) override;
  STDMETHODIMP EndOfStream() override;
  STDMETHODIMP BeginFlush() override;
  STDMETHODIMP EndFlush() override;
  STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

  // IMemInputPin
  STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
  STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
  STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
  STDMETHODIMP Receive(IMediaSample* sample) override;
  STDMETHODIMP ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
  STDMETHODIMP ReceiveCanBlock() override;

  IMemAllocator* Notified() const { return notified_; }
  const CMediaType& Type() const { return type_; }

 private:
  bool Accepts(const AM_MEDIA_TYPE& mediaType) const;

  HostSinkFilter& filter_;
  IPin* peer_ = nullptr;  // held while connected
  CMediaType type_;
  HostMemAllocator* ownAllocator_ = nullptr;  // held, made when first asked for
  IMemAllocator* notified_ = nullptr;         // held
};

}  // namespace host_runtime
