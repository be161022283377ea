/*
 * Answers an upstream output pin through connection, allocator negotiation and streaming, and
 * passes what arrives to filter_. ReceiveConnection reports the proposal to the filter, copies the
 * type into type_ and then takes a reference on peer_; Disconnect undoes this. The allocator calls
 * come between connection and streaming, after which Receive hands samples to filter_.Take. The
 * pin has no reference count of its own, so holding a pin pointer keeps the filter alive.
 */
#include "host_runtime/sink_pin.h"

#include <cwchar>

#include "host_runtime/sink_filter.h"
#include "host_runtime/type_enumerator.h"

namespace host_runtime {
namespace {
constexpr wchar_t kPinName[] = L"In";
}  // namespace

HostSinkPin::HostSinkPin(HostSinkFilter& filter) : filter_(filter) {}

HostSinkPin::~HostSinkPin() {
  // These may still be held when the filter goes away while connected. Disconnect nulls peer_ and
  // notified_, so neither is released twice.
  if (peer_ != nullptr) peer_->Release();
  if (notified_ != nullptr) notified_->Release();
  if (ownAllocator_ != nullptr) ownAllocator_->Release();
}

STDMETHODIMP HostSinkPin::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // IUnknown goes through IPin because both bases derive from it: a direct cast would be
  // ambiguous, and COM identity needs the same pointer for each IUnknown query.
  if (riid == IID_IUnknown || riid == IID_IPin) return HandOut(static_cast<IPin*>(this), object);
  if (riid == IID_IMemInputPin) return HandOut(static_cast<IMemInputPin*>(this), object);
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) HostSinkPin::AddRef() { return filter_.AddRef(); }

STDMETHODIMP_(ULONG) HostSinkPin::Release() { return filter_.Release(); }

bool HostSinkPin::Accepts(const AM_MEDIA_TYPE& mediaType) const {
  // Partial types are refused before the filter's callback sees them. With no callback set, any
  // complete type passes.
  if (IsPartialMediaType(mediaType)) return false;
  return !filter_.options_.accepts || filter_.options_.accepts(mediaType);
}

STDMETHODIMP HostSinkPin::Connect(IPin*, const AM_MEDIA_TYPE*) { return E_UNEXPECTED; }

STDMETHODIMP HostSinkPin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* mediaType) {
  if (connector == nullptr || mediaType == nullptr) return E_POINTER;
  if (peer_ != nullptr) return VFW_E_ALREADY_CONNECTED;
  FILTER_STATE state = State_Stopped;
  // A timeout of 0 asks for the current state without waiting for a transition to finish.
  filter_.GetState(0, &state);
  if (state != State_Stopped) return VFW_E_NOT_STOPPED;
  PIN_DIRECTION direction = PINDIR_INPUT;
  if (FAILED(connector->QueryDirection(&direction)) || direction != PINDIR_OUTPUT) {
    return VFW_E_INVALID_DIRECTION;
  }
  const bool accepted = Accepts(*mediaType);
  // Recorded before the refusal returns, so the filter learns of rejected types too; proposals
  // stopped by the checks above are not recorded.
  filter_.RecordProposal(*mediaType, accepted);
  if (!accepted) return VFW_E_TYPE_NOT_ACCEPTED;
  // Copied before peer_ is set, so a failed copy leaves the pin unconnected.
  const HRESULT result = type_.Set(*mediaType);
  if (FAILED(result)) return result;
  peer_ = connector;
  peer_->AddRef();
  return S_OK;
}

STDMETHODIMP HostSinkPin::Disconnect() {
  if (peer_ == nullptr) return S_FALSE;
  peer_->Release();
  peer_ = nullptr;
  type_.Clear();
  // The notified allocator goes with the connection, while ownAllocator_ is kept for the next one.
  if (notified_ != nullptr) notified_->Release();
  notified_ = nullptr;
  return S_OK;
}

STDMETHODIMP HostSinkPin::ConnectedTo(IPin** pin) {
  if (pin == nullptr) return E_POINTER;
  *pin = peer_;
  if (peer_ == nullptr) return VFW_E_NOT_CONNECTED;
  peer_->AddRef();
  return S_OK;
}

STDMETHODIMP HostSinkPin::ConnectionMediaType(AM_MEDIA_TYPE* mediaType) {
  if (mediaType == nullptr) return E_POINTER;
  if (peer_ == nullptr) {
    *mediaType = AM_MEDIA_TYPE{};
    return VFW_E_NOT_CONNECTED;
  }
  return CopyMediaType(mediaType, &type_);
}

STDMETHODIMP HostSinkPin::QueryPinInfo(PIN_INFO* info) {
  if (info == nullptr) return E_POINTER;
  info->pFilter = &filter_;
  filter_.AddRef();
  info->dir = PINDIR_INPUT;
  std::wcscpy(info->achName, kPinName);
  return S_OK;
}

STDMETHODIMP HostSinkPin::QueryDirection(PIN_DIRECTION* direction) {
  if (direction == nullptr) return E_POINTER;
  *direction = PINDIR_INPUT;
  return S_OK;
}

// The caller frees the string with CoTaskMemFree. sizeof includes the terminator, so the block
// holds three wide characters for the two letters.
STDMETHODIMP HostSinkPin::QueryId(LPWSTR* id) {
  if (id == nullptr) return E_POINTER;
  *id = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof kPinName));
  if (*id == nullptr) return E_OUTOFMEMORY;
  std::wcscpy(*id, kPinName);
  return S_OK;
}

STDMETHODIMP HostSinkPin::QueryAccept(const AM_MEDIA_TYPE* mediaType) {
  if (mediaType == nullptr) return E_POINTER;
  return Accepts(*mediaType) ? S_OK : S_FALSE;
}

STDMETHODIMP HostSinkPin::EnumMediaTypes(IEnumMediaTypes** types) {
  // The pointers are copied, not the types. They stay valid because the enumerator's reference on
  // the pin counts as one on the filter.
  std::vector<const AM_MEDIA_TYPE*> offered(filter_.offered_.begin(), filter_.offered_.end());
  return HostTypeEnumerator::Create(static_cast<IPin*>(this), offered, 0, types);
}

STDMETHODIMP HostSinkPin::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

STDMETHODIMP HostSinkPin::EndOfStream() {
  {
    std::lock_guard<std::mutex> guard(filter_.lock_);
    ++filter_.endOfStreamCount_;
  }
  // Notified after the lock is released, so a woken thread does not at once block on it.
  filter_.changed_.notify_all();
  return S_OK;
}

STDMETHODIMP HostSinkPin::BeginFlush() { return S_OK; }

STDMETHODIMP HostSinkPin::EndFlush() { return S_OK; }

STDMETHODIMP HostSinkPin::NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) { return S_OK; }

STDMETHODIMP HostSinkPin::GetAllocator(IMemAllocator** allocator) {
  if (allocator == nullptr) return E_POINTER;
  *allocator = nullptr;
  if (!filter_.options_.ownAllocator) return VFW_E_NO_ALLOCATOR;
  // Made once and reused, so repeated calls hand out the same allocator.
  if (ownAllocator_ == nullptr) {
    ownAllocator_ = HostMemAllocator::Create(filter_.options_.ownAllocatorMaxBuffer);
  }
  return HandOut(static_cast<IMemAllocator*>(ownAllocator_), reinterpret_cast<void**>(allocator));
}

STDMETHODIMP HostSinkPin::NotifyAllocator(IMemAllocator* allocator, BOOL) {
  if (allocator == nullptr) return E_POINTER;
  // The new reference is taken before the old one is dropped: if the same allocator is passed
  // again, the reverse order could destroy it.
  allocator->AddRef();
  if (notified_ != nullptr) notified_->Release();
  notified_ = allocator;
  return S_OK;
}

STDMETHODIMP HostSinkPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) {
  if (properties == nullptr) return E_POINTER;
  if (!filter_.options_.statesRequirements) return E_NOTIMPL;
  *properties = filter_.options_.requirements;
  return S_OK;
}

STDMETHODIMP HostSinkPin::Receive(IMediaSample* sample) {
  if (sample == nullptr) return E_POINTER;
  return filter_.Take(sample);
}

STDMETHODIMP HostSinkPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) {
  if (samples == nullptr || processed == nullptr) return E_POINTER;
  HRESULT result = S_OK;
  // *processed counts samples that returned S_OK. With three samples and S_FALSE from the second,
  // it ends at 1, S_FALSE is returned and the third is not offered. A count of 0 gives S_OK.
  for (*processed = 0; *processed < count; ++*processed) {
    result = Receive(samples[*processed]);
    if (result != S_OK) break;
  }
  return result;
}

STDMETHODIMP HostSinkPin::ReceiveCanBlock() { return S_FALSE; }

}  // namespace host_runtime
