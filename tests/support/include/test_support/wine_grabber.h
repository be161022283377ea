#pragma once
// What tests against the system's filter graph share (Windows only): the Sample Grabber and Null
// Renderer class ids, a grabber callback that records each sample (its times, size, mean level and
// thread) on the streaming thread and, when asked, keeps a copy of the last one's bytes, pin
// lookup, a graph with a grabber for RGB24 video (or another subtype) waiting for a source, and
// what a client of that graph holds. It needs no library of ours.

#include <control.h>
#include <qedit.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "dshow_client/system_filters.h"
#include "test_support/wait_until.h"

namespace wine_graph {

using system_filters::kNullRenderer;
using system_filters::kSampleGrabber;
// Time the graph may take to settle in a state; far less than the time-out it has without a
// source that answers VFW_S_CANT_CUE.
constexpr LONG kSettleMs = 3000;

// Every so many bytes of a sample count towards its mean level: enough to see a frame brighten.
constexpr LONG kMeanStride = 61;
// The name a GrabberGraph gives its source in the graph.
constexpr wchar_t kSourceName[] = L"Source";
// Samples to let pass after a change before the stream shows it for sure.
constexpr size_t kSettlingSamples = 5;

struct GrabbedSample {
  HRESULT timeResult;
  REFERENCE_TIME start;
  REFERENCE_TIME end;
  LONG length;
  BYTE first;
  double mean;             // of the sampled bytes
  std::thread::id thread;  // that delivered it
  std::chrono::steady_clock::time_point arrived;
};

// Counts and records what the grabber saw, on the streaming thread.
class GrabberCallback final : public system_filters::OwnedGrabberCallback {
 public:
  STDMETHODIMP SampleCB(double, IMediaSample* sample) override {
    GrabbedSample record = {};
    record.timeResult = sample->GetTime(&record.start, &record.end);
    record.length = sample->GetActualDataLength();
    BYTE* data = nullptr;
    if (SUCCEEDED(sample->GetPointer(&data)) && record.length > 0) {
      record.first = data[0];
      double sum = 0;
      LONG count = 0;
      for (LONG at = 0; at < record.length; at += kMeanStride, ++count) sum += data[at];
      record.mean = sum / count;
    }
    record.thread = std::this_thread::get_id();
    record.arrived = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> guard(lock_);
    samples_.push_back(record);
    if (keepLastFrame_ && data != nullptr) lastFrame_.assign(data, data + record.length);
    return S_OK;
  }

  // Waits in real time until count samples came; false after patienceMs.
  bool WaitFor(size_t count, uint32_t patienceMs) {
    return test_support::WaitUntil(
        [&] {
          std::lock_guard<std::mutex> guard(lock_);
          return samples_.size() >= count;
        },
        std::chrono::milliseconds(patienceMs));
  }
  std::vector<GrabbedSample> Samples() {
    std::lock_guard<std::mutex> guard(lock_);
    return samples_;
  }
  // The mean level of the newest sample once kSettlingSamples more arrived than were there, which
  // lets the frames made before the last change (the filter's ring holds three) pass; -1 when they
  // did not come within patienceMs.
  double SettledMean(uint32_t patienceMs) {
    const size_t from = Samples().size();
    if (!WaitFor(from + kSettlingSamples, patienceMs)) return -1;
    return Samples().back().mean;
  }
  // True once a sample brighter than floor arrived within patienceMs.
  bool BrighterThan(double floor, uint32_t patienceMs) {
    return test_support::WaitUntil(
        [&] {
          std::lock_guard<std::mutex> guard(lock_);
          return !samples_.empty() && samples_.back().mean > floor;
        },
        std::chrono::milliseconds(patienceMs));
  }
  // From now on a copy of each sample's bytes is kept until the next one comes.
  void KeepLastFrame() {
    std::lock_guard<std::mutex> guard(lock_);
    keepLastFrame_ = true;
  }
  std::vector<BYTE> LastFrame() {
    std::lock_guard<std::mutex> guard(lock_);
    return lastFrame_;
  }

 private:
  std::mutex lock_;
  std::vector<GrabbedSample> samples_;
  bool keepLastFrame_ = false;
  std::vector<BYTE> lastFrame_;
};

template <typename Interface>
void Release(Interface*& pointer) {
  if (pointer != nullptr) pointer->Release();
  pointer = nullptr;
}

// The filter's first pin of that direction, with a reference; null for none.
inline IPin* PinOf(IBaseFilter* filter, PIN_DIRECTION wanted) {
  IEnumPins* pins = nullptr;
  if (FAILED(filter->EnumPins(&pins))) return nullptr;
  IPin* pin = nullptr;
  while (pins->Next(1, &pin, nullptr) == S_OK) {
    PIN_DIRECTION direction = PINDIR_INPUT;
    pin->QueryDirection(&direction);
    if (direction == wanted) break;
    Release(pin);
  }
  pins->Release();
  return pin;
}

// The system's filter graph with a Sample Grabber that takes RGB24 video, or video of the subtype
// it is told to take, into a callback. Build
// fails a test's assertions when the run time lacks a part; the destructor stops the graph and
// releases everything.
class GrabberGraph {
 public:
  GrabberGraph() = default;
  ~GrabberGraph() {
    if (control != nullptr) control->Stop();
    if (grabber != nullptr) grabber->SetCallback(nullptr, 0);
    Release(grabberIn);
    Release(grabber);
    Release(grabberFilter);
    Release(renderer);
    Release(control);
    Release(graph);  // lets the filters go
  }
  GrabberGraph(const GrabberGraph&) = delete;
  GrabberGraph& operator=(const GrabberGraph&) = delete;

  // The graph and the grabber, with source added to the graph.
  HRESULT Build(IBaseFilter* source) {
    HRESULT result = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IGraphBuilder, reinterpret_cast<void**>(&graph));
    if (SUCCEEDED(result)) {
      result = graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    }
    if (SUCCEEDED(result)) result = graph->AddFilter(source, kSourceName);
    if (SUCCEEDED(result)) {
      result = CoCreateInstance(kSampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                reinterpret_cast<void**>(&grabberFilter));
    }
    if (SUCCEEDED(result)) result = graph->AddFilter(grabberFilter, L"Grabber");
    if (SUCCEEDED(result)) {
      result =
          grabberFilter->QueryInterface(IID_ISampleGrabber, reinterpret_cast<void**>(&grabber));
    }
    if (FAILED(result)) return result;
    result = TakeOnly(MEDIASUBTYPE_RGB24);
    if (SUCCEEDED(result)) result = grabber->SetCallback(&callback, 0);
    grabberIn = PinOf(grabberFilter, PINDIR_INPUT);
    return grabberIn != nullptr ? result : E_FAIL;
  }
  // The grabber takes video of that subtype alone, from its next connection on.
  HRESULT TakeOnly(const GUID& subtype) {
    AM_MEDIA_TYPE wanted = {};
    wanted.majortype = MEDIATYPE_Video;
    wanted.subtype = subtype;
    return grabber->SetMediaType(&wanted);
  }
  // Pauses the graph and lets it settle: the answer of GetState with the state it gives, or the
  // failure of Pause.
  HRESULT PauseAndSettle(OAFilterState& state) {
    state = State_Stopped;
    const HRESULT paused = control->Pause();
    if (FAILED(paused)) return paused;
    return control->GetState(kSettleMs, &state);
  }
  // A Null Renderer behind the grabber.
  HRESULT AddRenderer() {
    HRESULT result = CoCreateInstance(kNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                      reinterpret_cast<void**>(&renderer));
    if (SUCCEEDED(result)) result = graph->AddFilter(renderer, L"Renderer");
    if (FAILED(result)) return result;
    IPin* grabberOut = PinOf(grabberFilter, PINDIR_OUTPUT);
    IPin* rendererIn = PinOf(renderer, PINDIR_INPUT);
    result = graph->Connect(grabberOut, rendererIn);
    Release(grabberOut);
    Release(rendererIn);
    return result;
  }

  IGraphBuilder* graph = nullptr;
  IMediaControl* control = nullptr;
  IBaseFilter* grabberFilter = nullptr;
  ISampleGrabber* grabber = nullptr;
  IPin* grabberIn = nullptr;
  IBaseFilter* renderer = nullptr;
  GrabberCallback callback;
};

// What a client of a GrabberGraph holds, as an application finds it: the source by the name it was
// added with, its pin as the grabber's peer, and the interfaces it queried of them. Release lets
// them all go; it must run before the graph goes.
class GraphClient {
 public:
  GraphClient() = default;
  ~GraphClient() { Release(); }
  GraphClient(const GraphClient&) = delete;
  GraphClient& operator=(const GraphClient&) = delete;

  HRESULT Find(GrabberGraph& graph) {
    const HRESULT result = graph.graph->FindFilterByName(kSourceName, &filter);
    return SUCCEEDED(result) ? graph.grabberIn->ConnectedTo(&pin) : result;
  }
  // The interface of object, held until Release; null when it has none.
  template <typename Interface>
  Interface* Query(IUnknown* object, REFIID iid) {
    void* answered = nullptr;
    if (FAILED(object->QueryInterface(iid, &answered))) return nullptr;
    held_.push_back(static_cast<IUnknown*>(answered));
    return static_cast<Interface*>(answered);
  }
  void Release() {
    for (IUnknown* held : held_) held->Release();
    held_.clear();
    wine_graph::Release(pin);
    wine_graph::Release(filter);
  }

  IBaseFilter* filter = nullptr;
  IPin* pin = nullptr;

 private:
  std::vector<IUnknown*> held_;
};

}  // namespace wine_graph
