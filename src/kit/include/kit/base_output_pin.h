#pragma once
// An output pin: the peer's IMemInputPin, the allocator decision, committing the allocator while
// the filter is active, and delivery of samples, end-of-stream, flushes and segments downstream.
//
// The allocator decision asks the input pin for its requirements (an alignment of 0 counts as 1,
// which every allocator accepts) and tries the input pin's allocator first; when it has none, or
// DecideBufferSize or the input pin refuses it, the pin makes the standard memory allocator
// (CLSID_MemoryAllocator) and offers that. The derived pin sizes the buffers in DecideBufferSize.
//
// Threads: connection and activation on graph threads under the filter's state lock; delivery on
// the streaming thread, without a lock, while the filter is active (the allocator and the input
// pin do not change then).

#include "kit/base_pin.h"

class CBaseOutputPin : public CBasePin {
 public:
  CBaseOutputPin(const wchar_t* objectName, CBaseFilter* filter, platform::RecursiveMutex& lock,
                 const wchar_t* pinName);
  ~CBaseOutputPin() override;

  // Sets the allocator's properties from the request (SetProperties) and checks what it granted.
  virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
  virtual HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator);
  // The pin's own allocator when the input pin's is not used: the standard memory allocator.
  virtual HRESULT InitAllocator(IMemAllocator** allocator);

  HRESULT CheckConnect(IPin* pin) override;  // also needs the peer's IMemInputPin
  HRESULT BreakConnect() override;
  HRESULT CompleteConnect(IPin* receivePin) override;  // decides the allocator
  HRESULT Active() override;                           // commits the allocator
  HRESULT Inactive() override;                         // decommits it

  // What an output pin answers to the calls only an upstream pin makes.
  STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* mediaType) override;
  STDMETHODIMP EndOfStream() override;
  STDMETHODIMP BeginFlush() override;
  STDMETHODIMP EndFlush() override;

  // Streaming thread.
  virtual HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start,
                                    REFERENCE_TIME* end, DWORD flags);
  virtual HRESULT Deliver(IMediaSample* sample);
  virtual HRESULT DeliverEndOfStream();
  virtual HRESULT DeliverBeginFlush();
  virtual HRESULT DeliverEndFlush();
  virtual HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

  IMemAllocator* Allocator() const { return allocator_; }
  IMemInputPin* InputPin() const { return inputPin_; }

 private:
  // One offer of an allocator: sized by DecideBufferSize from a copy of the request, then
  // notified to the input pin.
  HRESULT OfferAllocator(IMemInputPin* pin, IMemAllocator* allocator,
                         const ALLOCATOR_PROPERTIES& request);

  IMemAllocator* allocator_ = nullptr;  // held while connected
  IMemInputPin* inputPin_ = nullptr;    // held from CheckConnect to BreakConnect
};
