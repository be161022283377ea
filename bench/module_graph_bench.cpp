// Frames per second and CPU per frame of the registered test module in Wine's own filter graph:
// the filter that the system device enumerator makes, reading the module's unpaced simulated
// camera, into the Sample Grabber alone, and as the capture graph builder renders it (a Smart Tee,
// the grabber and a Null Renderer) with no reference clock and with the graph's default one. Each
// iteration is one sample reaching the grabber; the process's CPU includes the simulated camera's
// frame generation, the filter's acquisition and streaming threads and Wine's graph.
// tools/bench-module.sh registers the module and runs it.
#include <benchmark/benchmark.h>
#include <windows.h>

#include "dshow_client/capture_devices.h"
#include "test_support/wine_grabber.h"

namespace {

constexpr wchar_t kDeviceName[] = L"RQ5500";
// Samples before the clock starts: the stream's start and auto exposure's first steps.
constexpr int kWarmUpSamples = 20;
constexpr DWORD kSamplePatienceMs = 10000;
constexpr int64_t kSamples = 1000;
constexpr int64_t kClockedSamples = 100;

// Releases one count of a semaphore per sample, on the streaming thread; the benchmark's thread
// takes one count per iteration, so that no sample is lost or counted twice.
class SampleSignal final : public system_filters::OwnedGrabberCallback {
 public:
  SampleSignal() : semaphore_(CreateSemaphoreW(nullptr, 0, LONG_MAX, nullptr)) {}
  ~SampleSignal() {
    if (semaphore_ != nullptr) CloseHandle(semaphore_);
  }
  SampleSignal(const SampleSignal&) = delete;
  SampleSignal& operator=(const SampleSignal&) = delete;

  STDMETHODIMP SampleCB(double, IMediaSample*) override {
    ReleaseSemaphore(semaphore_, 1, nullptr);
    return S_OK;
  }

  bool Next() const { return WaitForSingleObject(semaphore_, kSamplePatienceMs) == WAIT_OBJECT_0; }

 private:
  HANDLE semaphore_;
};

enum class Topology : int64_t {
  kGrabberAlone = 0,
  kCaptureGraphBuilder = 1,
  kCaptureGraphBuilderWithClock = 2,
};

// The capture graph builder's graph: source, Smart Tee, grabber, renderer.
bool RenderThroughTheBuilder(wine_graph::GrabberGraph& graph, IBaseFilter* source) {
  if (FAILED(CoCreateInstance(wine_graph::kNullRenderer, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IBaseFilter, reinterpret_cast<void**>(&graph.renderer))) ||
      FAILED(graph.graph->AddFilter(graph.renderer, L"Renderer"))) {
    return false;
  }
  ICaptureGraphBuilder2* builder = nullptr;
  HRESULT result = CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_ICaptureGraphBuilder2, reinterpret_cast<void**>(&builder));
  if (SUCCEEDED(result)) result = builder->SetFiltergraph(graph.graph);
  if (SUCCEEDED(result)) {
    result = builder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, source,
                                   graph.grabberFilter, graph.renderer);
  }
  wine_graph::Release(builder);
  return SUCCEEDED(result);
}

// Without a reference clock the renderer takes each sample when it comes.
bool DropTheClock(wine_graph::GrabberGraph& graph) {
  IMediaFilter* filter = nullptr;
  if (FAILED(graph.graph->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&filter)))) {
    return false;
  }
  const HRESULT result = filter->SetSyncSource(nullptr);
  filter->Release();
  return SUCCEEDED(result);
}

// The device's filter in a graph of that topology; false when a part is missing.
bool BuildGraph(wine_graph::GrabberGraph& graph, IBaseFilter* source, Topology topology) {
  if (graph.Build(source) != S_OK) return false;
  if (topology == Topology::kGrabberAlone) {
    IPin* out = wine_graph::PinOf(source, PINDIR_OUTPUT);
    const bool connected = out != nullptr && graph.graph->Connect(out, graph.grabberIn) == S_OK;
    wine_graph::Release(out);
    return connected;
  }
  if (!RenderThroughTheBuilder(graph, source)) return false;
  return topology == Topology::kCaptureGraphBuilderWithClock || DropTheClock(graph);
}

void BM_SamplesThroughWinesGraph(benchmark::State& state) {
  const HRESULT com = CoInitialize(nullptr);
  {
    IBaseFilter* source = nullptr;
    if (FAILED(CreateCaptureDevice(kDeviceName, &source))) {
      state.SkipWithError("no capture device RQ5500 registered (run tools/bench-module.sh)");
    } else {
      SampleSignal signal;
      wine_graph::GrabberGraph graph;
      bool streaming = BuildGraph(graph, source, static_cast<Topology>(state.range(0))) &&
                       graph.grabber->SetCallback(&signal, 0) == S_OK &&
                       SUCCEEDED(graph.control->Run());
      for (int n = 0; streaming && n < kWarmUpSamples; ++n) streaming = signal.Next();
      if (!streaming) state.SkipWithError("the graph does not stream");
      for (auto _ : state) {
        if (!streaming) break;
        if (!signal.Next()) {
          state.SkipWithError("no sample within the patience");
          break;
        }
      }
      state.counters["fps"] =
          benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
      if (graph.control != nullptr) graph.control->Stop();
    }
    wine_graph::Release(source);
  }
  if (SUCCEEDED(com)) CoUninitialize();
}
// The argument is the Topology.
BENCHMARK(BM_SamplesThroughWinesGraph)
    ->ArgName("topology")
    ->Arg(static_cast<int64_t>(Topology::kGrabberAlone))
    ->Arg(static_cast<int64_t>(Topology::kCaptureGraphBuilder))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(kSamples);
// A renderer that waits for each sample's time on the clock. The filter's times count from its
// activation, before the graph's start, so the renderer holds each sample for about that lead:
// far slower, hence fewer samples.
BENCHMARK(BM_SamplesThroughWinesGraph)
    ->ArgName("topology")
    ->Arg(static_cast<int64_t>(Topology::kCaptureGraphBuilderWithClock))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(kClockedSamples);

}  // namespace

BENCHMARK_MAIN();
