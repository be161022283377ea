#include "kit/base_filter.h"

#include <cwchar>

#include "kit/base_pin.h"
#include "kit/enum_pins.h"
#include "kit/filter_registration.h"

namespace {

// Copies a name into a fixed field, cut to fit with its terminator; null gives an empty name.
template <size_t N>
void CopyName(WCHAR (&field)[N], const wchar_t* name) {
  size_t length = 0;
  if (name != nullptr) {
    // Stops one short of N to leave room for the terminator: a field of 128 takes at most 127
    // characters.
    while (length + 1 < N && name[length] != L'\0') {
      field[length] = name[length];
      ++length;
    }
  }
  field[length] = L'\0';
}

}  // namespace

CBaseFilter::CBaseFilter(const wchar_t* objectName, IUnknown* outer, REFCLSID clsid)
    : CUnknown(objectName, outer), clsid_(clsid) {}

CBaseFilter::~CBaseFilter() {
  if (clock_ != nullptr) clock_->Release();
}

HRESULT CBaseFilter::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (riid == IID_IBaseFilter) return GetInterface(static_cast<IBaseFilter*>(this), object);
  if (riid == IID_IMediaFilter) return GetInterface(static_cast<IMediaFilter*>(this), object);
  if (riid == IID_IPersist) return GetInterface(static_cast<IPersist*>(this), object);
  if (riid == IID_IAMovieSetup) return GetInterface(static_cast<IAMovieSetup*>(this), object);
  return CUnknown::NonDelegatingQueryInterface(riid, object);
}

STDMETHODIMP CBaseFilter::GetClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = clsid_;
  return S_OK;
}

HRESULT CBaseFilter::ActivatePins() {
  const int count = GetPinCount();
  for (int i = 0; i < count; ++i) {
    CBasePin* pin = GetPin(i);
    if (pin == nullptr || !pin->IsConnected()) continue;
    const HRESULT result = pin->Active();
    if (FAILED(result)) {
      // The failed pin too: whatever it had set up before failing is undone.
      for (int undo = 0; undo <= i; ++undo) {
        // If pins 0 to 2 are connected and pin 1 fails, pins 0 and 1 are deactivated and pin 2 is
        // never touched. Results of the undo are dropped so that the caller gets the original
        // error.
        CBasePin* active = GetPin(undo);
        if (active != nullptr && active->IsConnected()) active->Inactive();
      }
      return result;
    }
  }
  return S_OK;
}

HRESULT CBaseFilter::DeactivatePins() {
  HRESULT first = S_OK;
  const int count = GetPinCount();
  for (int i = 0; i < count; ++i) {
    CBasePin* pin = GetPin(i);
    if (pin == nullptr || !pin->IsConnected()) continue;
    const HRESULT result = pin->Inactive();
    // A failing pin does not stop the loop; the remaining pins are still deactivated and the first
    // error is reported.
    if (FAILED(result) && SUCCEEDED(first)) first = result;
  }
  return first;
}

STDMETHODIMP CBaseFilter::Stop() {
  platform::RecursiveMutexLock lock(stateLock_);
  HRESULT result = S_OK;
  if (state_ != State_Stopped) result = DeactivatePins();
  // Set even when a pin reported an error, so the filter counts as stopped and the next Pause
  // activates the pins again.
  state_ = State_Stopped;
  return result;
}

void CBaseFilter::LastReferenceReleased() {
  if (IsActive()) Stop();
}

STDMETHODIMP CBaseFilter::Pause() {
  platform::RecursiveMutexLock lock(stateLock_);
  if (state_ == State_Stopped) {
    // The state stays stopped while the pins start, and when one of them cannot.
    const HRESULT result = ActivatePins();
    if (FAILED(result)) return result;
  }
  state_ = State_Paused;
  return S_OK;
}

STDMETHODIMP CBaseFilter::Run(REFERENCE_TIME start) {
  platform::RecursiveMutexLock lock(stateLock_);
  if (state_ == State_Stopped) {
    // Pause takes the state lock a second time on this thread, which works because the lock is
    // recursive. It leaves the state paused, so the block below runs the pins.
    const HRESULT result = Pause();
    if (FAILED(result)) return result;
  }
  // Stored before the pins run, so a pin can already read the new origin through
  // StreamStartTime(). A Run while already running only updates this value and does not call the
  // pins.
  start_ = start;
  if (state_ == State_Paused) {
    const int count = GetPinCount();
    for (int i = 0; i < count; ++i) {
      CBasePin* pin = GetPin(i);
      if (pin == nullptr || !pin->IsConnected()) continue;
      const HRESULT result = pin->Run(start);
      if (FAILED(result)) return result;
    }
  }
  state_ = State_Running;
  return S_OK;
}

STDMETHODIMP CBaseFilter::GetState(DWORD, FILTER_STATE* state) {
  if (state == nullptr) return E_POINTER;
  *state = GraphState();
  return S_OK;
}

STDMETHODIMP CBaseFilter::SetSyncSource(IReferenceClock* clock) {
  platform::RecursiveMutexLock lock(stateLock_);
  // The new clock is referenced before the old one is released: if both are the same object, the
  // reverse order could drop its last reference.
  if (clock != nullptr) clock->AddRef();
  if (clock_ != nullptr) clock_->Release();
  clock_ = clock;
  return S_OK;
}

STDMETHODIMP CBaseFilter::GetSyncSource(IReferenceClock** clock) {
  if (clock == nullptr) return E_POINTER;
  platform::RecursiveMutexLock lock(stateLock_);
  *clock = clock_;
  // The caller receives its own reference and must release it. Taking it under the lock keeps
  // SetSyncSource from releasing the clock in between.
  if (clock_ != nullptr) clock_->AddRef();
  return S_OK;
}

STDMETHODIMP CBaseFilter::EnumPins(IEnumPins** pins) { return CEnumPins::Create(this, pins); }

STDMETHODIMP CBaseFilter::FindPin(LPCWSTR id, IPin** pin) {
  if (pin == nullptr) return E_POINTER;
  *pin = nullptr;
  if (id == nullptr) return E_POINTER;
  platform::RecursiveMutexLock lock(stateLock_);
  const int count = GetPinCount();
  for (int i = 0; i < count; ++i) {
    CBasePin* candidate = GetPin(i);
    // The id is the pin's name, compared case-sensitively; if two pins share a name, the first in
    // GetPin order is returned.
    if (candidate != nullptr && std::wcscmp(candidate->Name(), id) == 0) {
      *pin = candidate;
      candidate->AddRef();
      return S_OK;
    }
  }
  return VFW_E_NOT_FOUND;
}

STDMETHODIMP CBaseFilter::QueryFilterInfo(FILTER_INFO* info) {
  if (info == nullptr) return E_POINTER;
  platform::RecursiveMutexLock lock(stateLock_);
  CopyName(info->achName, name_);
  info->pGraph = graph_;
  // The caller must release pGraph, although the filter itself holds no reference to the graph.
  if (graph_ != nullptr) graph_->AddRef();
  return S_OK;
}

STDMETHODIMP CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) {
  platform::RecursiveMutexLock lock(stateLock_);
  // A null graph means leaving: the graph pointer and the sink become null and the name empty.
  graph_ = graph;
  IMediaEventSink* sink = nullptr;
  if (graph != nullptr &&
      SUCCEEDED(graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&sink)))) {
    // Kept without the reference: the graph outlives our membership and holds us.
    sink->Release();
  }
  eventSink_.store(sink, std::memory_order_release);
  CopyName(name_, graph != nullptr ? name : nullptr);
  return S_OK;
}

STDMETHODIMP CBaseFilter::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }

STDMETHODIMP CBaseFilter::Register() {
  const AMOVIESETUP_FILTER* setup = GetSetupData();
  // Having no setup data is not an error: S_FALSE still passes SUCCEEDED.
  if (setup == nullptr) return S_FALSE;
  return RegisterFilterSetup(*setup, true);
}

STDMETHODIMP CBaseFilter::Unregister() {
  const AMOVIESETUP_FILTER* setup = GetSetupData();
  if (setup == nullptr) return S_FALSE;
  return RegisterFilterSetup(*setup, false);
}

HRESULT CBaseFilter::NotifyEvent(LONG code, LONG_PTR param1, LONG_PTR param2) {
  // Loaded once, so the null check and the call use the same pointer even if JoinFilterGraph
  // stores null in between.
  IMediaEventSink* sink = eventSink_.load(std::memory_order_acquire);
  if (sink == nullptr) return E_NOTIMPL;
  return sink->Notify(code, param1, param2);
}
