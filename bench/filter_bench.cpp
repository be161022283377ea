// The capture filter per frame on an unthrottled simulated camera, through the host's stand-in
// graph into a sink that takes every sample (the filter's acquisition thread reads and repairs,
// its streaming thread processes into the samples):
// - fps: frames that arrive at the sink per second of real time (the Time column: real time per
//   frame);
// - cpu_us: the whole process's CPU time per delivered frame, every thread's (acquisition,
//   streaming, the stand-ins, the benchmark's own waiting);
// - engine_calls_us, engine_calls_wall_us: CPU and real time per frame of the two engine calls
//   the filter wraps, CaptureFrame and ProcessFrame, run alone on one thread against the same
//   camera just before;
// - cpu_overhead_pct, wall_overhead_pct: what the path through the filter costs beyond those
//   calls, (through the filter / engine calls - 1) x 100;
// - sim_us, engine_calls_sim_us: of each, the simulator's time to generate the frame's contents;
// - allocs_per_frame: heap allocations per delivered frame, on every thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "allocation_counter.h"
#include "bench_support.h"
#include "device/device_backend.h"
#include "device/link_protocol.h"
#include "engine/comm_usb_rq5500.h"
#include "filter/ortu.h"
#include "filter/push_pin_ortu.h"
#include "host_runtime/host_runtime.h"
#include "imaging/output_stride.h"
#include "sim/bus.h"

namespace {

const SettingsPlaces kPlaces = {L"Software\\RqBench\\dshow", L"dshow", L"RqBench",
                                L"Software\\RqBench"};
// Frames before any measurement, for auto exposure and the caches to settle.
constexpr int kSettleFrames = 10;
constexpr double kReferenceSeconds = 1.0;

struct CostPerFrame {
  double cpu;        // seconds of CPU per frame
  double wall;       // seconds of real time per frame
  double simulator;  // of which the simulator generated the frame's contents
};

// CaptureFrame and ProcessFrame alone, one thread, on the camera the filter reads next.
CostPerFrame EngineCallsPerFrame(sim::Camera& camera) {
  CommUsbRq5500 engine(kPlaces.keyPath, kPlaces.section, kPlaces.iniSubPath, 1, nullptr, nullptr);
  CostPerFrame cost = {0, 0, 0};
  if (!engine.Start()) return cost;
  platform::Event stop(platform::EventReset::Manual);
  std::vector<uint8_t> raw(device::kRawFrameBytes);
  std::vector<uint8_t> output(OutputStride(kEngineFrameWidth) * kEngineFrameHeight);
  for (int i = 0; i < kSettleFrames; ++i) engine.CaptureFrame(raw.data(), stop);
  const double cpuStart = ProcessCpuSeconds();
  const auto wallStart = std::chrono::steady_clock::now();
  const uint64_t generationStart = camera.GenerationNanoseconds();
  int frames = 0;
  while (ProcessCpuSeconds() - cpuStart < kReferenceSeconds) {
    if (engine.CaptureFrame(raw.data(), stop) != device::kFrameRead) continue;
    engine.ProcessFrame(raw.data(), output.data());
    benchmark::ClobberMemory();
    ++frames;
  }
  cost.cpu = (ProcessCpuSeconds() - cpuStart) / frames;
  cost.wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count() / frames;
  cost.simulator =
      static_cast<double>(camera.GenerationNanoseconds() - generationStart) * 1e-9 / frames;
  engine.Stop();
  return cost;
}

// The filter connected to a sink in the stand-in graph, counting what arrives.
class FilterStream {
 public:
  FilterStream() {
    host_runtime::InstallHostRuntime();
    HRESULT result = S_OK;
    filter_ = new COrtu(nullptr, &result, kPlaces);
    filter_->NonDelegatingAddRef();
    host_runtime::SinkOptions options;
    options.keepRecords = false;
    options.checksums = false;
    sink_ = host_runtime::HostSinkFilter::Create(options);
    sink_->SetSampleHandler([this](IMediaSample*) {
      {
        std::lock_guard<std::mutex> lock(lock_);
        ++delivered_;
      }
      arrived_.notify_one();
    });
    graph_ = host_runtime::HostGraph::Create();
    ready_ = SUCCEEDED(result) && graph_->AddFilter(filter_, L"RQ5500") == S_OK &&
             graph_->AddFilter(sink_, L"Sink") == S_OK &&
             graph_->Connect(filter_->Pin(), sink_->InputPin()) == S_OK && graph_->Run() == S_OK;
  }
  ~FilterStream() {
    graph_->Release();
    sink_->Release();
    filter_->Release();
  }
  FilterStream(const FilterStream&) = delete;
  FilterStream& operator=(const FilterStream&) = delete;

  bool Ready() const { return ready_; }
  void WaitFor(uint64_t frames) {
    std::unique_lock<std::mutex> lock(lock_);
    arrived_.wait(lock, [&] { return delivered_ >= frames; });
  }
  uint64_t Delivered() {
    std::lock_guard<std::mutex> lock(lock_);
    return delivered_;
  }

 private:
  COrtu* filter_ = nullptr;
  host_runtime::HostSinkFilter* sink_ = nullptr;
  host_runtime::HostGraph* graph_ = nullptr;
  bool ready_ = false;
  std::mutex lock_;
  std::condition_variable arrived_;
  uint64_t delivered_ = 0;  // under lock_
};

void BM_StreamThroughGraph(benchmark::State& state) {
  sim::Bus bus;
  const device::ScopedDeviceDriver driver(bus);
  const std::shared_ptr<sim::Camera> camera = bus.Attach(0, sim::CameraOptions{false});
  const CostPerFrame reference = EngineCallsPerFrame(*camera);
  if (reference.cpu <= 0) {
    state.SkipWithError("the simulated camera did not start");
    return;
  }
  FilterStream stream;
  if (!stream.Ready()) {
    state.SkipWithError("the filter did not stream");
    return;
  }
  stream.WaitFor(kSettleFrames);
  uint64_t next = stream.Delivered();
  const uint64_t first = next;
  const double cpuStart = ProcessCpuSeconds();
  const auto wallStart = std::chrono::steady_clock::now();
  const uint64_t generationStart = camera->GenerationNanoseconds();
  const uint64_t allocationsBefore = AllocationCount();
  for (auto _ : state) stream.WaitFor(++next);
  const double cpu = ProcessCpuSeconds() - cpuStart;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const auto frames = static_cast<double>(next - first);
  const double simulator =
      static_cast<double>(camera->GenerationNanoseconds() - generationStart) * 1e-9 / frames;
  ReportAllocationsPerFrame(state, allocationsBefore);
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["cpu_us"] = cpu / frames * 1e6;
  state.counters["engine_calls_us"] = reference.cpu * 1e6;
  state.counters["engine_calls_wall_us"] = reference.wall * 1e6;
  state.counters["cpu_overhead_pct"] = (cpu / frames / reference.cpu - 1) * 100;
  state.counters["wall_overhead_pct"] = (wall / frames / reference.wall - 1) * 100;
  state.counters["sim_us"] = simulator * 1e6;
  state.counters["engine_calls_sim_us"] = reference.simulator * 1e6;
}

BENCHMARK(BM_StreamThroughGraph)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
