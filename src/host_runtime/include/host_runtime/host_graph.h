#pragma once
// The host's stand-in for the run time's filter graph, small enough for one source and its
// downstream filters: it adds filters (they join it, and report events to it), connects pins as
// the run time does (the output pin's Connect with no proposed type), and sends state commands
// in the run time's order: downstream filters first, and a stop as Pause then Stop. It records
// every event the filters report, with their parameters.
//
// Threads: one controlling thread adds, connects and commands; filters report events from any
// thread (their streaming threads), and the controlling thread may wait for them.
//
// References: the graph holds its filters until Clear or its destruction; filters do not hold
// the graph.

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "host_runtime/host_object.h"

namespace host_runtime {

struct GraphEvent {
  LONG code;
  LONG_PTR param1;
  LONG_PTR param2;
};

class HostGraph final : public HostObject<IFilterGraph, IMediaEventSink> {
 public:
  // A new graph with one reference.
  static HostGraph* Create();

  // IFilterGraph
  STDMETHODIMP AddFilter(IBaseFilter* filter, LPCWSTR name) override;
  STDMETHODIMP RemoveFilter(IBaseFilter* filter) override;
  STDMETHODIMP EnumFilters(IEnumFilters** filters) override;                   // E_NOTIMPL
  STDMETHODIMP FindFilterByName(LPCWSTR name, IBaseFilter** filter) override;  // E_NOTIMPL
  STDMETHODIMP ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* mediaType) override;
  STDMETHODIMP Reconnect(IPin* pin) override;  // E_NOTIMPL
  STDMETHODIMP Disconnect(IPin* pin) override;
  STDMETHODIMP SetDefaultSyncSource() override;  // S_OK: the graph has no clock

  // IMediaEventSink
  STDMETHODIMP Notify(LONG code, LONG_PTR param1, LONG_PTR param2) override;

  // As the run time connects two pins: out->Connect(in, null).
  HRESULT Connect(IPin* out, IPin* in);
  // State commands to every filter, downstream first; the first failure is returned (the other
  // filters still get the command). A stop from running or paused is Pause then Stop.
  HRESULT Pause();
  HRESULT Run();
  HRESULT Stop();
  FILTER_STATE State() const { return state_; }

  std::vector<GraphEvent> Events();
  // Waits until an event with code has been reported; true and the first such event in *found.
  bool WaitForEvent(LONG code, uint32_t timeoutMs, GraphEvent* found = nullptr);
  // Stops the graph, disconnects every connection it made and removes every filter.
  void Clear();

 private:
  HostGraph() = default;
  ~HostGraph() override;
  IUnknown* Find(REFIID riid) override;
  // The filters in the order state commands reach them: every filter after those downstream of it.
  std::vector<IBaseFilter*> DownstreamFirst() const;
  HRESULT Command(HRESULT (*command)(IBaseFilter*));

  std::vector<IBaseFilter*> filters_;                         // held
  std::vector<std::pair<IPin*, IPin*>> connections_;          // held: output, input
  std::vector<std::pair<IBaseFilter*, IBaseFilter*>> edges_;  // upstream, downstream
  FILTER_STATE state_ = State_Stopped;
  std::mutex eventLock_;
  std::condition_variable eventArrived_;
  std::vector<GraphEvent> events_;
};

}  // namespace host_runtime
