/*
 * Runs a small filter graph: it holds references to the filters and connected pins, and passes
 * state changes to the filters one by one. ConnectDirect records each connection twice, as pins to
 * undo in Clear and as an edge between filters, from which DownstreamFirst works out the order
 * that Command follows for Pause, Run and Stop. Events take a separate path: Notify appends them
 * under eventLock_ and wakes WaitForEvent, and they stay listed after being found.
 */
#include "host_runtime/host_graph.h"

#include <algorithm>
#include <chrono>

namespace host_runtime {
namespace {

// The pointer returned carries no reference of its own; it is null when the pin cannot name its
// filter.
IBaseFilter* FilterOf(IPin* pin) {
  PIN_INFO info = {};
  if (FAILED(pin->QueryPinInfo(&info)) || info.pFilter == nullptr) return nullptr;
  info.pFilter->Release();  // the graph holds the filter already
  return info.pFilter;
}

}  // namespace

HostGraph* HostGraph::Create() {
  auto* graph = new HostGraph();
  graph->AddRef();
  return graph;
}

HostGraph::~HostGraph() { Clear(); }

IUnknown* HostGraph::Find(REFIID riid) {
  if (riid == IID_IFilterGraph) return static_cast<IFilterGraph*>(this);
  if (riid == IID_IMediaEventSink) return static_cast<IMediaEventSink*>(this);
  return nullptr;
}

STDMETHODIMP HostGraph::AddFilter(IBaseFilter* filter, LPCWSTR name) {
  if (filter == nullptr) return E_POINTER;
  // The filter joins before it is listed, so one that refuses leaves the graph unchanged and gets
  // no reference.
  const HRESULT result = filter->JoinFilterGraph(this, name);
  if (FAILED(result)) return result;
  filter->AddRef();
  filters_.push_back(filter);
  return S_OK;
}

STDMETHODIMP HostGraph::RemoveFilter(IBaseFilter* filter) {
  const auto found = std::find(filters_.begin(), filters_.end(), filter);
  if (found == filters_.end()) return VFW_E_NOT_FOUND;
  filters_.erase(found);
  edges_.erase(std::remove_if(edges_.begin(), edges_.end(),
                              [filter](const auto& edge) {
                                return edge.first == filter || edge.second == filter;
                              }),
               edges_.end());
  // The filter must leave while the graph's reference still holds it, since the Release below may
  // be the last.
  filter->JoinFilterGraph(nullptr, nullptr);
  filter->Release();
  return S_OK;
}

STDMETHODIMP HostGraph::EnumFilters(IEnumFilters**) { return E_NOTIMPL; }

STDMETHODIMP HostGraph::FindFilterByName(LPCWSTR, IBaseFilter**) { return E_NOTIMPL; }

STDMETHODIMP HostGraph::ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* mediaType) {
  if (out == nullptr || in == nullptr) return E_POINTER;
  const HRESULT result = out->Connect(in, mediaType);
  if (FAILED(result)) return result;
  // These references keep both pins valid until Clear disconnects and releases them.
  out->AddRef();
  in->AddRef();
  connections_.emplace_back(out, in);
  edges_.emplace_back(FilterOf(out), FilterOf(in));
  return result;
}

STDMETHODIMP HostGraph::Reconnect(IPin*) { return E_NOTIMPL; }

STDMETHODIMP HostGraph::Disconnect(IPin* pin) {
  if (pin == nullptr) return E_POINTER;
  return pin->Disconnect();
}

STDMETHODIMP HostGraph::SetDefaultSyncSource() { return S_OK; }

STDMETHODIMP HostGraph::Notify(LONG code, LONG_PTR param1, LONG_PTR param2) {
  {
    std::lock_guard<std::mutex> guard(eventLock_);
    events_.push_back({code, param1, param2});
  }
  // Called after the lock is dropped, so a woken waiter does not run straight into a held mutex.
  eventArrived_.notify_all();
  return S_OK;
}

HRESULT HostGraph::Connect(IPin* out, IPin* in) { return ConnectDirect(out, in, nullptr); }

// Repeatedly picks the first filter that feeds none of those remaining. With A feeding B and B
// feeding C, the result is C, B, A: receivers change state before the filters that send to them.
// An edge with a null end holds nobody back.
std::vector<IBaseFilter*> HostGraph::DownstreamFirst() const {
  std::vector<IBaseFilter*> remaining = filters_;
  std::vector<IBaseFilter*> ordered;
  const auto feedsRemaining = [&](IBaseFilter* filter) {
    return std::any_of(edges_.begin(), edges_.end(), [&](const auto& edge) {
      return edge.first == filter &&
             std::find(remaining.begin(), remaining.end(), edge.second) != remaining.end();
    });
  };
  while (!remaining.empty()) {
    auto next = std::find_if(remaining.begin(), remaining.end(),
                             [&](IBaseFilter* filter) { return !feedsRemaining(filter); });
    if (next == remaining.end()) next = remaining.begin();  // a cycle: no order is right
    ordered.push_back(*next);
    remaining.erase(next);
  }
  return ordered;
}

HRESULT HostGraph::Command(HRESULT (*command)(IBaseFilter*)) {
  HRESULT first = S_OK;
  for (IBaseFilter* filter : DownstreamFirst()) {
    const HRESULT result = command(filter);
    // A failure does not stop the round: the remaining filters still get the command, and the
    // first failure is the answer. Success codes such as S_FALSE come back as S_OK.
    if (FAILED(result) && SUCCEEDED(first)) first = result;
  }
  return first;
}

HRESULT HostGraph::Pause() {
  const HRESULT result = Command([](IBaseFilter* filter) { return filter->Pause(); });
  // After a failure state_ keeps its old value, although some filters may have paused.
  if (SUCCEEDED(result)) state_ = State_Paused;
  return result;
}

HRESULT HostGraph::Run() {
  // A stopped graph passes through Pause first, and if that fails no filter is told to run.
  if (state_ == State_Stopped) {
    const HRESULT paused = Pause();
    if (FAILED(paused)) return paused;
  }
  // Without a clock the stream starts at time 0.
  const HRESULT result = Command([](IBaseFilter* filter) { return filter->Run(0); });
  if (SUCCEEDED(result)) state_ = State_Running;
  return result;
}

HRESULT HostGraph::Stop() {
  HRESULT result = S_OK;
  if (state_ == State_Running) result = Pause();
  const HRESULT stopped = Command([](IBaseFilter* filter) { return filter->Stop(); });
  // Set whatever the filters answered, and a failed Pause does not prevent the Stop round. If both
  // fail, the caller gets the failure from Pause.
  state_ = State_Stopped;
  return FAILED(result) ? result : stopped;
}

std::vector<GraphEvent> HostGraph::Events() {
  std::lock_guard<std::mutex> guard(eventLock_);
  return events_;
}

bool HostGraph::WaitForEvent(LONG code, uint32_t timeoutMs, GraphEvent* found) {
  std::unique_lock<std::mutex> guard(eventLock_);
  const auto match = [&] {
    return std::find_if(events_.begin(), events_.end(),
                        [code](const GraphEvent& event) { return event.code == code; });
  };
  // The condition is tested before waiting, so an event that arrived before the call counts at
  // once. A second wait for the same code finds the same first event again.
  const bool arrived = eventArrived_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                              [&] { return match() != events_.end(); });
  // The lock is held again here, so the event just matched is still in the list. On a timeout
  // found is left untouched.
  if (arrived && found != nullptr) *found = *match();
  return arrived;
}

void HostGraph::Clear() {
  // Streaming ends before any connection is broken, and the connections go before the filters.
  // Each end is disconnected because IPin's Disconnect breaks only the pin it is called on.
  Stop();
  for (auto& [out, in] : connections_) {
    out->Disconnect();
    in->Disconnect();
    out->Release();
    in->Release();
  }
  connections_.clear();
  while (!filters_.empty()) RemoveFilter(filters_.back());
}

}  // namespace host_runtime
