/*
 * Connects an upstream pin to its peer and pushes data through the connection. CheckConnect
 * fetches the peer's IMemInputPin, CompleteConnect uses it to settle on an allocator, and Active
 * and Inactive commit and decommit that allocator, so the two pointers are filled in that order
 * and BreakConnect empties both. Samples go out through the IMemInputPin, while end-of-stream,
 * flushes and segments go to the peer's IPin, which the base class holds.
 */
#include "kit/base_output_pin.h"

namespace {

// Nulling the pointer makes a second call harmless: after BreakConnect the destructor finds null
// and releases nothing.
template <typename Interface>
void ReleaseAndClear(Interface*& pointer) {
  if (pointer != nullptr) pointer->Release();
  pointer = nullptr;
}

}  // namespace

CBaseOutputPin::CBaseOutputPin(const wchar_t* objectName, CBaseFilter* filter,
                               platform::RecursiveMutex& lock, const wchar_t* pinName)
    : CBasePin(objectName, filter, lock, pinName, PINDIR_OUTPUT) {}

CBaseOutputPin::~CBaseOutputPin() {
  ReleaseAndClear(allocator_);
  ReleaseAndClear(inputPin_);
}

HRESULT CBaseOutputPin::CheckConnect(IPin* pin) {
  HRESULT result = CBasePin::CheckConnect(pin);
  if (FAILED(result)) return result;
  // Connect may try several media types, and each attempt comes through here; a reference left by
  // an earlier one would leak when the query overwrites the pointer.
  ReleaseAndClear(inputPin_);
  result = pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&inputPin_));
  if (FAILED(result)) inputPin_ = nullptr;
  return result;
}

HRESULT CBaseOutputPin::BreakConnect() {
  ReleaseAndClear(allocator_);
  ReleaseAndClear(inputPin_);
  return S_OK;
}

HRESULT CBaseOutputPin::CompleteConnect(IPin*) {
  if (inputPin_ == nullptr) return E_UNEXPECTED;
  // DecideAllocator overwrites allocator_ without releasing it, so BreakConnect must have emptied
  // it before another connection is completed.
  return DecideAllocator(inputPin_, &allocator_);
}

HRESULT CBaseOutputPin::OfferAllocator(IMemInputPin* pin, IMemAllocator* allocator,
                                       const ALLOCATOR_PROPERTIES& request) {
  // DecideBufferSize may write to the request it gets, so each offer uses its own copy and the
  // second allocator is sized from the peer's original requirements.
  ALLOCATOR_PROPERTIES sizing = request;
  const HRESULT result = DecideBufferSize(allocator, &sizing);
  if (FAILED(result)) return result;
  // FALSE tells the input pin that the samples are not read-only.
  return pin->NotifyAllocator(allocator, FALSE);
}

HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator) {
  *allocator = nullptr;
  ALLOCATOR_PROPERTIES request = {};
  pin->GetAllocatorRequirements(&request);  // a pin without requirements leaves zeros
  // 0 means no preference, but the run time's allocator refuses it.
  if (request.cbAlign == 0) request.cbAlign = 1;

  HRESULT result = pin->GetAllocator(allocator);
  if (SUCCEEDED(result)) {
    result = OfferAllocator(pin, *allocator, request);
    if (SUCCEEDED(result)) return S_OK;
  }
  // InitAllocator writes to the same pointer, so the reference to the refused allocator has to go
  // first.
  ReleaseAndClear(*allocator);

  result = InitAllocator(allocator);
  if (SUCCEEDED(result)) result = OfferAllocator(pin, *allocator, request);
  // After a failure the caller is left with null, which Active and GetDeliveryBuffer answer with
  // VFW_E_NO_ALLOCATOR.
  if (FAILED(result)) ReleaseAndClear(*allocator);
  return result;
}

HRESULT CBaseOutputPin::InitAllocator(IMemAllocator** allocator) {
  return CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                          reinterpret_cast<void**>(allocator));
}

HRESULT CBaseOutputPin::Active() {
  if (allocator_ == nullptr) return VFW_E_NO_ALLOCATOR;
  return allocator_->Commit();
}

HRESULT CBaseOutputPin::Inactive() {
  if (allocator_ == nullptr) return VFW_E_NO_ALLOCATOR;
  // Decommitting also wakes a streaming thread that is blocked in GetBuffer waiting for a free
  // sample.
  return allocator_->Decommit();
}

STDMETHODIMP CBaseOutputPin::ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) { return E_UNEXPECTED; }

STDMETHODIMP CBaseOutputPin::EndOfStream() { return E_UNEXPECTED; }

STDMETHODIMP CBaseOutputPin::BeginFlush() { return E_UNEXPECTED; }

STDMETHODIMP CBaseOutputPin::EndFlush() { return E_UNEXPECTED; }

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start,
                                          REFERENCE_TIME* end, DWORD flags) {
  if (allocator_ == nullptr) return VFW_E_NO_ALLOCATOR;
  return allocator_->GetBuffer(sample, start, end, flags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* sample) {
  if (inputPin_ == nullptr) return VFW_E_NOT_CONNECTED;
  return inputPin_->Receive(sample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream() {
  // GetConnected adds no reference, so the peer is only borrowed here and the connection must not
  // change during the call.
  IPin* peer = GetConnected();
  return peer != nullptr ? peer->EndOfStream() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverBeginFlush() {
  IPin* peer = GetConnected();
  return peer != nullptr ? peer->BeginFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverEndFlush() {
  IPin* peer = GetConnected();
  return peer != nullptr ? peer->EndFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  IPin* peer = GetConnected();
  return peer != nullptr ? peer->NewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}
