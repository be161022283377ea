/*
 * Takes a pin through connecting, answering queries and disconnecting. Connect chooses the
 * candidate media types and hands each to AttemptConnection, which runs the overridable steps and
 * rolls them back when one fails. The peer in connected_ and the type in mediaType_ describe one
 * connection and are dropped together by ForgetConnection. Connect and Disconnect take the shared
 * lock and refuse to work unless the filter is stopped.
 */
#include "kit/base_pin.h"

#include <cwchar>

#include "kit/base_filter.h"
#include "kit/enum_media_types.h"

CBasePin::CBasePin(const wchar_t* objectName, CBaseFilter* filter, platform::RecursiveMutex& lock,
                   const wchar_t* pinName, PIN_DIRECTION direction)
    : CUnknown(objectName, nullptr), lock_(lock), filter_(filter), direction_(direction) {
  // name_ starts zeroed and at most MAX_PIN_NAME - 1 characters are copied, so a longer name is
  // cut but still terminated, which QueryPinInfo and QueryId rely on.
  if (pinName != nullptr) std::wcsncpy(name_, pinName, MAX_PIN_NAME - 1);
}

CBasePin::~CBasePin() {
  // The graph disconnects pins before it lets their filter go; this only keeps a peer that was
  // left connected from leaking.
  IPin* peer = connected_.exchange(nullptr);
  if (peer != nullptr) peer->Release();
}

HRESULT CBasePin::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (riid == IID_IPin) return GetInterface(static_cast<IPin*>(this), object);
  if (riid == IID_IQualityControl) return GetInterface(static_cast<IQualityControl*>(this), object);
  return CUnknown::NonDelegatingQueryInterface(riid, object);
}

ULONG CBasePin::NonDelegatingAddRef() { return filter_->AddRef(); }

ULONG CBasePin::NonDelegatingRelease() { return filter_->Release(); }

HRESULT CBasePin::GetMediaType(int, CMediaType*) { return E_UNEXPECTED; }

HRESULT CBasePin::SetMediaType(const AM_MEDIA_TYPE* mediaType) {
  return mediaType_.Set(*mediaType);
}

HRESULT CBasePin::CheckConnect(IPin* pin) {
  PIN_DIRECTION peerDirection = PINDIR_INPUT;
  const HRESULT result = pin->QueryDirection(&peerDirection);
  if (FAILED(result)) return result;
  return peerDirection == direction_ ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT CBasePin::BreakConnect() { return S_OK; }

HRESULT CBasePin::CompleteConnect(IPin*) { return S_OK; }

STDMETHODIMP CBasePin::Connect(IPin* receivePin, const AM_MEDIA_TYPE* mediaType) {
  if (receivePin == nullptr) return E_POINTER;
  // The lock is held for the whole negotiation; because it is recursive, calls back into this pin
  // on the same thread, such as ConnectedTo, do not deadlock.
  platform::RecursiveMutexLock lock(lock_);
  if (IsConnected()) return VFW_E_ALREADY_CONNECTED;
  if (!filter_->IsStopped()) return VFW_E_NOT_STOPPED;
  return AgreeMediaType(receivePin, mediaType);
}

HRESULT CBasePin::AgreeMediaType(IPin* receivePin, const AM_MEDIA_TYPE* proposal) {
  // A complete type gets a single attempt whose result is returned as it is; a null or partial one
  // goes on to the lists.
  if (proposal != nullptr && !IsPartialMediaType(*proposal)) {
    return AttemptConnection(receivePin, proposal);
  }
  // Our own types first, in our order, and only then the receiver's.
  IEnumMediaTypes* lists[2] = {nullptr, nullptr};
  // Neither result is checked: a list that stays null is skipped below, and the other is still
  // tried.
  EnumMediaTypes(&lists[0]);
  receivePin->EnumMediaTypes(&lists[1]);
  HRESULT result = VFW_E_NO_ACCEPTABLE_TYPES;
  for (IEnumMediaTypes* types : lists) {
    if (types == nullptr) continue;
    // Once a type is accepted, the remaining list is only released. If our second type connects,
    // the receiver's list is never read.
    if (FAILED(result)) result = TryMediaTypes(receivePin, proposal, types);
    types->Release();
  }
  return result;
}

HRESULT CBasePin::TryMediaTypes(IPin* receivePin, const AM_MEDIA_TYPE* proposal,
                                IEnumMediaTypes* types) {
  types->Reset();
  for (;;) {
    AM_MEDIA_TYPE* candidate = nullptr;
    ULONG fetched = 0;
    // The end of the list and an enumerator error both stop here with the same code, so the
    // reasons for which single candidates failed are not passed on.
    if (types->Next(1, &candidate, &fetched) != S_OK || fetched != 1) {
      return VFW_E_NO_ACCEPTABLE_TYPES;
    }
    HRESULT result = VFW_E_TYPE_NOT_ACCEPTED;
    if (proposal == nullptr || MatchesPartialMediaType(*candidate, *proposal)) {
      result = AttemptConnection(receivePin, candidate);
    }
    // Next hands over ownership of the candidate, so it is freed on each pass, also when it was
    // skipped or accepted.
    DeleteMediaType(candidate);
    if (SUCCEEDED(result)) return result;
  }
}

HRESULT CBasePin::AttemptConnection(IPin* receivePin, const AM_MEDIA_TYPE* mediaType) {
  HRESULT result = CheckConnect(receivePin);
  if (SUCCEEDED(result)) {
    result = CheckMediaType(mediaType);
    // S_FALSE passes the SUCCEEDED test, so a refusal given that way must become an error or the
    // type would be used.
    if (result == S_FALSE) result = VFW_E_TYPE_NOT_ACCEPTED;
  }
  if (SUCCEEDED(result)) result = SetMediaType(mediaType);
  if (FAILED(result)) {
    // The peer is not stored yet at this point, so undoing the steps and clearing the type is
    // enough.
    BreakConnect();
    mediaType_.Clear();
    return result;
  }
  receivePin->AddRef();
  // Stored before ReceiveConnection, so that a receiver that asks this pin for its peer or type
  // meanwhile gets an answer. The release order pairs with the acquire in GetConnected: a thread
  // that sees the peer also sees the type set before it.
  connected_.store(receivePin, std::memory_order_release);
  result = receivePin->ReceiveConnection(this, mediaType);
  if (SUCCEEDED(result)) {
    result = CompleteConnect(receivePin);
    if (SUCCEEDED(result)) return S_OK;
    // The receiver has already accepted, so it must be told to let go; when ReceiveConnection
    // itself fails, this is skipped.
    receivePin->Disconnect();
  }
  // BreakConnect comes first so that an override can still reach the peer through GetConnected.
  BreakConnect();
  ForgetConnection();
  return result;
}

void CBasePin::ForgetConnection() {
  IPin* peer = connected_.exchange(nullptr);
  if (peer != nullptr) peer->Release();
  mediaType_.Clear();
}

STDMETHODIMP CBasePin::Disconnect() {
  platform::RecursiveMutexLock lock(lock_);
  if (!filter_->IsStopped()) return VFW_E_NOT_STOPPED;
  if (!IsConnected()) return S_FALSE;
  // When the derived pin fails to break the connection, the peer and type stay in place and the
  // pin still counts as connected.
  const HRESULT result = BreakConnect();
  if (FAILED(result)) return result;
  ForgetConnection();
  return S_OK;
}

STDMETHODIMP CBasePin::ConnectedTo(IPin** pin) {
  if (pin == nullptr) return E_POINTER;
  platform::RecursiveMutexLock lock(lock_);
  *pin = GetConnected();
  if (*pin == nullptr) return VFW_E_NOT_CONNECTED;
  (*pin)->AddRef();
  return S_OK;
}

STDMETHODIMP CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* mediaType) {
  if (mediaType == nullptr) return E_POINTER;
  platform::RecursiveMutexLock lock(lock_);
  if (!IsConnected()) {
    *mediaType = AM_MEDIA_TYPE{};
    return VFW_E_NOT_CONNECTED;
  }
  return CopyMediaType(mediaType, &mediaType_);
}

STDMETHODIMP CBasePin::QueryPinInfo(PIN_INFO* info) {
  if (info == nullptr) return E_POINTER;
  info->pFilter = filter_;
  // The caller receives this reference and must release info->pFilter.
  filter_->AddRef();
  info->dir = direction_;
  std::wcscpy(info->achName, name_);
  return S_OK;
}

STDMETHODIMP CBasePin::QueryDirection(PIN_DIRECTION* direction) {
  if (direction == nullptr) return E_POINTER;
  *direction = direction_;
  return S_OK;
}

STDMETHODIMP CBasePin::QueryId(LPWSTR* id) {
  if (id == nullptr) return E_POINTER;
  // Counts the terminator: a name of 5 characters needs 6 * sizeof(WCHAR) bytes. The caller frees
  // the block with CoTaskMemFree.
  const size_t bytes = (std::wcslen(name_) + 1) * sizeof(WCHAR);
  *id = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (*id == nullptr) return E_OUTOFMEMORY;
  std::wcscpy(*id, name_);
  return S_OK;
}

STDMETHODIMP CBasePin::QueryAccept(const AM_MEDIA_TYPE* mediaType) {
  if (mediaType == nullptr) return E_POINTER;
  // An error from CheckMediaType is also reported as S_FALSE, a plain refusal.
  return CheckMediaType(mediaType) == S_OK ? S_OK : S_FALSE;
}

STDMETHODIMP CBasePin::EnumMediaTypes(IEnumMediaTypes** types) {
  return CEnumMediaTypes::Create(this, types);
}

STDMETHODIMP CBasePin::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

STDMETHODIMP CBasePin::NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) { return S_OK; }

STDMETHODIMP CBasePin::Notify(IBaseFilter*, Quality quality) {
  // Loaded once, so the null check and the call use the same pointer even if SetSink runs in
  // between.
  IQualityControl* sink = qualitySink_.load(std::memory_order_acquire);
  if (sink == nullptr) return E_NOTIMPL;
  return sink->Notify(filter_, quality);
}

STDMETHODIMP CBasePin::SetSink(IQualityControl* sink) {
  qualitySink_.store(sink, std::memory_order_release);
  return S_OK;
}
