#pragma once
// The pin half of the kit: IPin and IQualityControl over the derived pin's media types.
// Connecting agrees on a type (a complete proposed type as given; otherwise the pin's own types
// in enumeration order, then the receiver's, each checked against a partial proposal) and then
// lets the derived pin check the peer, keep the type and complete the connection.
//
// Threads: graph and application threads call the IPin methods; they run under the filter's
// state lock, so connections change only between state changes, and never while the filter is
// active. The streaming thread reads the connection (peer, type) without the lock while the
// filter is active, when nothing changes it.
//
// References: a pin lives and dies with its filter; AddRef and Release go to the filter. It holds
// its connected peer. It does not hold its quality sink.

#include <atomic>

#include "kit/media_type.h"
#include "kit/unknown.h"
#include "platform/mutex.h"
#include "system/dshow.h"

class CBaseFilter;

class CBasePin : public CUnknown, public IPin, public IQualityControl {
 public:
  CBasePin(const wchar_t* objectName, CBaseFilter* filter, platform::RecursiveMutex& lock,
           const wchar_t* pinName, PIN_DIRECTION direction);
  ~CBasePin() override;

  DECLARE_IUNKNOWN
  // IPin and IQualityControl.
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** object) override;
  ULONG NonDelegatingAddRef() override;
  ULONG NonDelegatingRelease() override;

  // Media types of the derived pin. CheckMediaType answers S_OK for a type the pin can deliver.
  // GetMediaType fills the type at position, S_OK, or answers VFW_S_NO_MORE_ITEMS past the last.
  // SetMediaType makes the type the connection's.
  virtual HRESULT CheckMediaType(const AM_MEDIA_TYPE* mediaType) = 0;
  virtual HRESULT GetMediaType(int position, CMediaType* mediaType);
  virtual HRESULT SetMediaType(const AM_MEDIA_TYPE* mediaType);
  // Changes whenever the list of GetMediaType changes; type enumerators compare it.
  int GetMediaTypeVersion() const { return typeVersion_.load(std::memory_order_acquire); }
  void IncrementTypeVersion() { typeVersion_.fetch_add(1, std::memory_order_acq_rel); }

  // Connection steps, in this order: CheckConnect (the peer suits us), CheckMediaType,
  // SetMediaType, the peer's ReceiveConnection, CompleteConnect. BreakConnect undoes what
  // CheckConnect and CompleteConnect set up, also after a failed attempt.
  virtual HRESULT CheckConnect(IPin* pin);
  virtual HRESULT BreakConnect();
  virtual HRESULT CompleteConnect(IPin* receivePin);

  // State changes of the filter, under its state lock, for connected pins only.
  virtual HRESULT Active() { return S_OK; }
  virtual HRESULT Inactive() { return S_OK; }
  virtual HRESULT Run(REFERENCE_TIME) { return S_OK; }

  // IPin; the output and input answers to ReceiveConnection, EndOfStream and flushing are the
  // derived classes'.
  STDMETHODIMP Connect(IPin* receivePin, const AM_MEDIA_TYPE* mediaType) override;
  STDMETHODIMP Disconnect() override;
  STDMETHODIMP ConnectedTo(IPin** pin) override;
  STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* mediaType) override;
  STDMETHODIMP QueryPinInfo(PIN_INFO* info) override;
  STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override;
  STDMETHODIMP QueryId(LPWSTR* id) override;
  STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* mediaType) override;
  STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
  STDMETHODIMP QueryInternalConnections(IPin** pins, ULONG* count) override;
  // Accepted and not kept: the kit's pins have no use for the segment.
  STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

  // IQualityControl: a message goes to the sink when one is set; the kit cannot act on it.
  STDMETHODIMP Notify(IBaseFilter* self, Quality quality) override;
  STDMETHODIMP SetSink(IQualityControl* sink) override;

  // Any thread; the answer holds while the filter is active.
  bool IsConnected() const { return GetConnected() != nullptr; }
  IPin* GetConnected() const { return connected_.load(std::memory_order_acquire); }
  const CMediaType& CurrentMediaType() const { return mediaType_; }
  CBaseFilter* Filter() const { return filter_; }
  const wchar_t* Name() const { return name_; }

 protected:
  platform::RecursiveMutex& lock_;

 private:
  HRESULT AgreeMediaType(IPin* receivePin, const AM_MEDIA_TYPE* proposal);
  // Tries the types of one list that fit the proposal (null: all), in order.
  HRESULT TryMediaTypes(IPin* receivePin, const AM_MEDIA_TYPE* proposal, IEnumMediaTypes* types);
  HRESULT AttemptConnection(IPin* receivePin, const AM_MEDIA_TYPE* mediaType);
  // Drops the connection's peer and type after BreakConnect.
  void ForgetConnection();

  CBaseFilter* const filter_;
  const PIN_DIRECTION direction_;
  WCHAR name_[MAX_PIN_NAME] = {};
  std::atomic<IPin*> connected_{nullptr};  // held; written under the lock
  CMediaType mediaType_;
  std::atomic<IQualityControl*> qualitySink_{nullptr};  // not held; set and read on any thread
  std::atomic<int> typeVersion_{1};
};
