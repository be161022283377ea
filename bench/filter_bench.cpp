// The capture filter per frame on an unthrottled simulated camera, through the host's stand-in
// graph into a sink that takes every sample (the filter's acquisition thread reads and repairs,
// its streaming thread processes into the samples). Each repetition measures the two engine calls
// the filter wraps, CaptureFrame and ProcessFrame, just before and just after the filter, and
// compares the filter with the mean of the two, so that a machine whose speed drifts (other
// processes, the simulator's own cost) shifts both sides alike. Counters, per delivered frame:
// - fps: frames that arrive at the sink per second of real time (the Time column: real time per
//   frame);
// - cpu_us, sys_us: the whole process's CPU time, every thread's (acquisition, streaming, the
//   stand-ins, the benchmark's own waiting, which wakes once per batch of frames), and of it the
//   time spent in the kernel;
// - engine_calls_us, engine_calls_wall_us, engine_calls_sys_us: CPU, real and kernel time of the
//   two engine calls run alone, one after the other on one thread, against the same camera;
// - cpu_overhead_us, cpu_overhead_pct, wall_overhead_pct: what the path through the filter costs
//   beyond those calls, as a difference and as (through the filter / engine calls - 1) x 100;
// - engine_pipelined_us, engine_pipelined_wall_us: the same two calls as the filter has to run
//   them, CaptureFrame on a thread of its own into as many buffers as the filter's ring,
//   ProcessFrame from the oldest filled one on another, each frame handed over under a mutex and a
//   condition variable;
// - cpu_overhead_vs_pipelined_pct: (through the filter / pipelined - 1) x 100, what the filter
//   costs beyond running the calls on two threads;
// - sim_us, engine_calls_sim_us, engine_pipelined_sim_us: of each, the simulator's real time to
//   generate the frame's contents (inflated, unlike CPU time, when the machine is busy);
// - cpu_less_sim_us, engine_calls_less_sim_us, cpu_overhead_less_sim_us: the CPU time without the
//   simulator's share, for the filter, for the engine calls alone, and their difference. The
//   simulator stands in for the camera's own hardware and costs several times the rest; its speed
//   drifts with the machine's load, and the difference without it drifts far less.
// - waits_per_frame: times a thread of the process blocked (voluntary context switches);
// - allocs_per_frame: heap allocations, on every thread.
// BM_FormatsThroughGraph streams each of the pin's formats in turn (RGB24, Y800, RGB32), each
// turn a new connection to a sink that takes that format alone, kFormatRounds turns of every format
// per repetition, so that the machine's drift shifts them alike and they compare within one run.
// Range 0 keeps the picture grey (the default settings); range 1 colours it with per-channel
// levels. Counters, per delivered frame and format (rgb24_, y800_, rgb32_): *_cpu_us, the
// process's CPU time; *_cpu_less_sim_us, the same less the simulator's share; *_streaming_us, the
// streaming thread's own CPU time (FillBuffer with the pipeline, the sample's allocation and
// delivery: where the formats differ, with neither the camera nor the simulator in it); and, as
// (format / RGB24 - 1) x 100, *_vs_rgb24_pct of the CPU less the simulator and
// *_streaming_vs_rgb24_pct of the streaming thread's.
// Run it pinned for steadier figures, e.g. taskset -c 2-5 build/host-release/bench/rq_filter_bench.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "allocation_counter.h"
#include "bench_support.h"
#include "device/device_backend.h"
#include "device/link_protocol.h"
#include "engine/comm_usb_rq5500.h"
#include "filter/frame_ring.h"
#include "filter/ortu.h"
#include "filter/push_pin_ortu.h"
#include "host_runtime/host_runtime.h"
#include "imaging/output_stride.h"
#include "process_usage.h"
#include "sim/bus.h"
#include "system/fourcc_subtypes.h"

namespace {

const SettingsPlaces kPlaces = {L"Software\\RqBench\\dshow", L"dshow", L"RqBench",
                                L"Software\\RqBench"};
// Frames before any measurement, for auto exposure and the caches to settle.
constexpr int kSettleFrames = 10;
// CPU time each measurement of the engine calls alone runs for.
constexpr double kReferenceSeconds = 1.0;
// Frames measured through the filter in each repetition: a few seconds' worth.
constexpr int kMeasuredFrames = 4000;
constexpr int kRepetitions = 5;
// Frames the benchmark waits for at a time, so that its own wake-ups hardly count.
constexpr int kFramesPerWait = 25;
const size_t kOutputBytes = imaging::OutputStride(kEngineFrameWidth) * kEngineFrameHeight;

struct CostPerFrame {
  double cpu;        // seconds of CPU per frame
  double wall;       // seconds of real time per frame
  double simulator;  // of which the simulator generated the frame's contents
  double kernel;     // of the CPU time, seconds in the kernel
};

CostPerFrame Mean(const CostPerFrame& a, const CostPerFrame& b) {
  return {(a.cpu + b.cpu) / 2, (a.wall + b.wall) / 2, (a.simulator + b.simulator) / 2,
          (a.kernel + b.kernel) / 2};
}

// What the process spends from the meter's creation on: CPU, real time and the simulator's share.
class CostMeter {
 public:
  explicit CostMeter(const sim::Camera& camera)
      : camera_(camera),
        cpuStart_(ProcessCpuSeconds()),
        kernelStart_(ProcessKernelCpuSeconds()),
        wallStart_(std::chrono::steady_clock::now()),
        generationStart_(camera.GenerationNanoseconds()) {}

  double CpuSeconds() const { return ProcessCpuSeconds() - cpuStart_; }
  CostPerFrame PerFrame(double frames) const {
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    const double generation =
        static_cast<double>(camera_.GenerationNanoseconds() - generationStart_) * 1e-9;
    const double kernel = ProcessKernelCpuSeconds() - kernelStart_;
    return {CpuSeconds() / frames, wall / frames, generation / frames, kernel / frames};
  }

 private:
  const sim::Camera& camera_;
  double cpuStart_;
  double kernelStart_;
  std::chrono::steady_clock::time_point wallStart_;
  uint64_t generationStart_;
};

// Calls frame() until the process has spent kReferenceSeconds of CPU; frame() tells whether it
// made a frame.
template <typename Frame>
CostPerFrame PerReferenceFrame(const sim::Camera& camera, Frame frame) {
  const CostMeter meter(camera);
  int frames = 0;
  while (meter.CpuSeconds() < kReferenceSeconds) {
    if (frame()) ++frames;
  }
  return meter.PerFrame(frames);
}

// An engine of its own on the camera the filter reads next.
class ReferenceEngine {
 public:
  ReferenceEngine()
      : engine_(kPlaces.keyPath, kPlaces.section, kPlaces.iniSubPath, 1, nullptr, nullptr) {}
  ~ReferenceEngine() {
    if (started_) engine_.Stop();
  }
  ReferenceEngine(const ReferenceEngine&) = delete;
  ReferenceEngine& operator=(const ReferenceEngine&) = delete;

  // Starts the engine and captures the settling frames into raw.
  bool Start(uint8_t* raw) {
    started_ = engine_.Start();
    for (int i = 0; started_ && i < kSettleFrames; ++i) Capture(raw);
    return started_;
  }
  bool Capture(uint8_t* raw) { return engine_.CaptureFrame(raw, stop_) == device::kFrameRead; }
  void Process(const uint8_t* raw, uint8_t* output) {
    engine_.ProcessFrame(raw, output);
    benchmark::ClobberMemory();
  }

 private:
  CommUsbRq5500 engine_;
  platform::Event stop_{platform::EventReset::Manual};
  bool started_ = false;
};

// CaptureFrame and ProcessFrame alone, one after the other on one thread.
CostPerFrame EngineCallsPerFrame(sim::Camera& camera) {
  ReferenceEngine engine;
  std::vector<uint8_t> raw(device::kRawFrameBytes);
  std::vector<uint8_t> output(kOutputBytes);
  if (!engine.Start(raw.data())) return {0, 0, 0, 0};
  return PerReferenceFrame(camera, [&] {
    if (!engine.Capture(raw.data())) return false;
    engine.Process(raw.data(), output.data());
    return true;
  });
}

// The same calls on two threads: this one processes, another captures ahead into the free
// buffers, the last freed first, and the filled ones are processed oldest first.
CostPerFrame PipelinedEngineCallsPerFrame(sim::Camera& camera) {
  ReferenceEngine engine;
  std::vector<std::vector<uint8_t>> buffers(kRingBufferCount,
                                            std::vector<uint8_t>(device::kRawFrameBytes));
  std::vector<uint8_t> output(kOutputBytes);
  if (!engine.Start(buffers[0].data())) return {0, 0, 0, 0};
  std::mutex lock;
  std::condition_variable changed;  // a buffer was filled or freed: the other thread may go on
  std::vector<uint8_t*> freeBuffers;
  std::vector<uint8_t*> filled;
  bool done = false;
  for (std::vector<uint8_t>& buffer : buffers) freeBuffers.push_back(buffer.data());
  filled.reserve(buffers.size());
  std::thread capturing([&] {
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
      changed.wait(guard, [&] { return done || !freeBuffers.empty(); });
      if (done) return;
      uint8_t* const buffer = freeBuffers.back();
      freeBuffers.pop_back();
      guard.unlock();
      const bool captured = engine.Capture(buffer);
      guard.lock();
      (captured ? filled : freeBuffers).push_back(buffer);
      changed.notify_one();
    }
  });
  const CostPerFrame cost = PerReferenceFrame(camera, [&] {
    uint8_t* buffer = nullptr;
    {
      std::unique_lock<std::mutex> guard(lock);
      changed.wait(guard, [&] { return !filled.empty(); });
      buffer = filled.front();
      filled.erase(filled.begin());
    }
    engine.Process(buffer, output.data());
    {
      std::lock_guard<std::mutex> guard(lock);
      freeBuffers.push_back(buffer);
    }
    changed.notify_one();
    return true;
  });
  {
    std::lock_guard<std::mutex> guard(lock);
    done = true;
  }
  changed.notify_one();
  capturing.join();
  return cost;
}

// The filter connected to a sink in the stand-in graph, which takes the subtype alone, counting
// what arrives.
class FilterStream {
 public:
  explicit FilterStream(const GUID& subtype = MEDIASUBTYPE_RGB24) {
    host_runtime::InstallHostRuntime();
    HRESULT result = S_OK;
    filter_ = new COrtu(nullptr, &result, kPlaces);
    filter_->NonDelegatingAddRef();
    host_runtime::SinkOptions options;
    options.keepRecords = false;
    options.checksums = false;
    options.accepts = [subtype](const AM_MEDIA_TYPE& type) { return type.subtype == subtype; };
    sink_ = host_runtime::HostSinkFilter::Create(options);
    // On the streaming thread, once per sample.
    sink_->SetSampleHandler([this](IMediaSample*) {
      const double streamingCpu = ThreadCpuSeconds();
      bool reached = false;
      {
        std::lock_guard<std::mutex> lock(lock_);
        streamingCpu_ = streamingCpu;
        reached = ++delivered_ >= awaited_;
      }
      if (reached) arrived_.notify_one();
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
  // Per-channel levels, which colour the picture; a stream start resets them.
  void Colour() {
    BYTE low[4] = {10, 40, 0, 0};
    BYTE high[4] = {250, 200, 180, 255};
    filter_->SetLevelRange(low, high);
  }
  void WaitFor(uint64_t frames) {
    std::unique_lock<std::mutex> lock(lock_);
    awaited_ = frames;
    arrived_.wait(lock, [&] { return delivered_ >= frames; });
  }
  uint64_t Delivered() {
    std::lock_guard<std::mutex> lock(lock_);
    return delivered_;
  }
  // The samples delivered, and the streaming thread's CPU time when the last one was.
  struct Progress {
    uint64_t delivered;
    double streamingCpu;
  };
  Progress Now() {
    std::lock_guard<std::mutex> lock(lock_);
    return {delivered_, streamingCpu_};
  }

 private:
  COrtu* filter_ = nullptr;
  host_runtime::HostSinkFilter* sink_ = nullptr;
  host_runtime::HostGraph* graph_ = nullptr;
  bool ready_ = false;
  std::mutex lock_;
  std::condition_variable arrived_;
  uint64_t delivered_ = 0;   // under lock_
  uint64_t awaited_ = 0;     // under lock_: the count WaitFor is woken at
  double streamingCpu_ = 0;  // under lock_
};

// Both references on the camera the filter reads next.
struct References {
  CostPerFrame engineCalls;
  CostPerFrame pipelined;
  bool Valid() const { return engineCalls.cpu > 0 && pipelined.cpu > 0; }
};

References MeasureReferences(sim::Camera& camera) {
  return {EngineCallsPerFrame(camera), PipelinedEngineCallsPerFrame(camera)};
}

void BM_StreamThroughGraph(benchmark::State& state) {
  sim::Bus bus;
  const device::ScopedDeviceDriver driver(bus);
  const std::shared_ptr<sim::Camera> camera = bus.Attach(0, sim::CameraOptions{false});
  const References before = MeasureReferences(*camera);
  if (!before.Valid()) {
    state.SkipWithError("the simulated camera did not start");
    return;
  }
  CostPerFrame filter = {0, 0, 0, 0};
  uint64_t waits = 0;
  uint64_t allocationsBefore = 0;
  double frames = 0;
  {
    FilterStream stream;
    if (!stream.Ready()) {
      state.SkipWithError("the filter did not stream");
      return;
    }
    stream.WaitFor(kSettleFrames);
    uint64_t next = stream.Delivered();
    const uint64_t first = next;
    const CostMeter meter(*camera);
    const uint64_t waitsBefore = VoluntaryContextSwitches();
    allocationsBefore = AllocationCount();
    while (state.KeepRunningBatch(kFramesPerWait)) stream.WaitFor(next += kFramesPerWait);
    frames = static_cast<double>(next - first);
    filter = meter.PerFrame(frames);
    waits = VoluntaryContextSwitches() - waitsBefore;
    ReportAllocationsPerFrame(state, allocationsBefore);
  }
  const References after = MeasureReferences(*camera);
  if (!after.Valid()) {
    state.SkipWithError("the simulated camera did not start again");
    return;
  }
  const CostPerFrame reference = Mean(before.engineCalls, after.engineCalls);
  const CostPerFrame pipelined = Mean(before.pipelined, after.pipelined);
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["cpu_us"] = filter.cpu * 1e6;
  state.counters["sys_us"] = filter.kernel * 1e6;
  state.counters["engine_calls_us"] = reference.cpu * 1e6;
  state.counters["engine_calls_wall_us"] = reference.wall * 1e6;
  state.counters["engine_calls_sys_us"] = reference.kernel * 1e6;
  state.counters["cpu_overhead_us"] = (filter.cpu - reference.cpu) * 1e6;
  state.counters["cpu_overhead_pct"] = (filter.cpu / reference.cpu - 1) * 100;
  state.counters["wall_overhead_pct"] = (filter.wall / reference.wall - 1) * 100;
  state.counters["engine_pipelined_us"] = pipelined.cpu * 1e6;
  state.counters["engine_pipelined_wall_us"] = pipelined.wall * 1e6;
  state.counters["cpu_overhead_vs_pipelined_pct"] = (filter.cpu / pipelined.cpu - 1) * 100;
  state.counters["sim_us"] = filter.simulator * 1e6;
  state.counters["cpu_less_sim_us"] = (filter.cpu - filter.simulator) * 1e6;
  state.counters["engine_calls_less_sim_us"] = (reference.cpu - reference.simulator) * 1e6;
  state.counters["cpu_overhead_less_sim_us"] =
      (filter.cpu - filter.simulator - reference.cpu + reference.simulator) * 1e6;
  state.counters["engine_calls_sim_us"] = reference.simulator * 1e6;
  state.counters["engine_pipelined_sim_us"] = pipelined.simulator * 1e6;
  state.counters["waits_per_frame"] = static_cast<double>(waits) / frames;
}

// One run per repetition: each builds its graph and measures its references once.
BENCHMARK(BM_StreamThroughGraph)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kMeasuredFrames)
    ->Repetitions(kRepetitions);

// Turns of every format in one repetition, and the frames measured in each turn.
constexpr int kFormatRounds = 4;
constexpr int kFramesPerTurn = 1000;

struct FormatCase {
  const char* name;
  const GUID* subtype;
};
const FormatCase kFormats[] = {
    {"rgb24", &MEDIASUBTYPE_RGB24}, {"y800", &MEDIASUBTYPE_Y800}, {"rgb32", &MEDIASUBTYPE_RGB32}};
constexpr size_t kFormatCount = std::size(kFormats);

struct TurnCost {
  CostPerFrame process;
  double streaming;  // seconds of the streaming thread's CPU per frame
};

// One turn: a new stream in the format, settled, then kFramesPerTurn frames measured.
bool MeasureTurn(const sim::Camera& camera, const GUID& subtype, bool coloured, TurnCost& cost) {
  FilterStream stream(subtype);
  if (!stream.Ready()) return false;
  if (coloured) stream.Colour();
  // Past the ring's frames and the samples processed before the levels were set.
  stream.WaitFor(kSettleFrames);
  const FilterStream::Progress first = stream.Now();
  const CostMeter meter(camera);
  uint64_t next = first.delivered;
  while (next - first.delivered < kFramesPerTurn) stream.WaitFor(next += kFramesPerWait);
  cost.process = meter.PerFrame(static_cast<double>(next - first.delivered));
  const FilterStream::Progress last = stream.Now();
  cost.streaming = (last.streamingCpu - first.streamingCpu) /
                   static_cast<double>(last.delivered - first.delivered);
  return true;
}

void BM_FormatsThroughGraph(benchmark::State& state) {
  const bool coloured = state.range(0) != 0;
  sim::Bus bus;
  const device::ScopedDeviceDriver driver(bus);
  const std::shared_ptr<sim::Camera> camera = bus.Attach(0, sim::CameraOptions{false});
  double cpu[kFormatCount] = {};
  double lessSimulator[kFormatCount] = {};
  double streaming[kFormatCount] = {};
  for (auto _ : state) {
    for (int round = 0; round < kFormatRounds; ++round) {
      for (size_t f = 0; f < kFormatCount; ++f) {
        TurnCost cost = {};
        if (!MeasureTurn(*camera, *kFormats[f].subtype, coloured, cost)) {
          state.SkipWithError("the filter did not stream");
          return;
        }
        cpu[f] += cost.process.cpu / kFormatRounds;
        lessSimulator[f] += (cost.process.cpu - cost.process.simulator) / kFormatRounds;
        streaming[f] += cost.streaming / kFormatRounds;
      }
    }
  }
  for (size_t f = 0; f < kFormatCount; ++f) {
    const std::string name = kFormats[f].name;
    state.counters[name + "_cpu_us"] = cpu[f] * 1e6;
    state.counters[name + "_cpu_less_sim_us"] = lessSimulator[f] * 1e6;
    state.counters[name + "_streaming_us"] = streaming[f] * 1e6;
    if (f > 0) {
      state.counters[name + "_vs_rgb24_pct"] = (lessSimulator[f] / lessSimulator[0] - 1) * 100;
      state.counters[name + "_streaming_vs_rgb24_pct"] = (streaming[f] / streaming[0] - 1) * 100;
    }
  }
}

// One iteration per repetition: it takes every turn of every format.
BENCHMARK(BM_FormatsThroughGraph)
    ->ArgName("coloured")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
