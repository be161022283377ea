// The camera engine per frame on an unthrottled simulated camera, one thread each:
// - BM_SimulatorFrame: the simulator's own cost of generating one frame, which every frame read
//   pays on top of the engine's work;
// - BM_CaptureFrame: the acquisition path (frame read, defect repair, auto exposure), reported
//   as x_memcpy, its time over one memcpy of a raw frame (1,392,640 bytes) timed next to each
//   capture, and x_memcpy_net, the same after subtracting the time the simulator spent generating
//   transfer contents inside the captures; x_warm_memcpy_net relates that to a memcpy repeated
//   back to back instead, and fresh_memcpy_us is one memcpy of a frame the simulator has just
//   written;
// - BM_ProcessFrame: the output frame from a raw frame with the default settings (range 0) or
//   every step on (range 1), over one memcpy of an output frame (4,177,920 bytes).
// Every benchmark also reports allocs_per_frame, heap allocations per iteration of its loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_support.h"
#include "device/device_backend.h"
#include "device/link_protocol.h"
#include "engine/comm_usb_rq5500.h"
#include "imaging/frame_geometry.h"
#include "imaging/levels.h"
#include "imaging/measurement.h"
#include "imaging/output_stride.h"
#include "imaging/vignetting.h"
#include "sim/bus.h"

namespace {

const size_t kOutputBytes = imaging::OutputStride(kEngineFrameWidth) * kEngineFrameHeight;

// Ratio counters: the benchmark's time per iteration over reference seconds.
void ReportRatio(benchmark::State& state, const char* name, double seconds) {
  state.counters[name] = benchmark::Counter(
      seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// An engine streaming from an unthrottled camera with the default settings: auto exposure on and
// the camera's ten defective pixels repaired.
struct Stream {
  Stream() : driver(bus) {
    camera = bus.Attach(0, sim::CameraOptions{false});
    engine = std::make_unique<CommUsbRq5500>(L"Software\\RqBench\\dshow", L"dshow", L"RqBench", 1,
                                             nullptr, nullptr);
    started = engine->Start();
    raw.resize(device::kRawFrameBytes);
    output.resize(kOutputBytes);
  }
  ~Stream() { engine->Stop(); }

  sim::Bus bus;
  device::ScopedDeviceDriver driver;
  std::shared_ptr<sim::Camera> camera;
  std::unique_ptr<CommUsbRq5500> engine;
  bool started = false;
  platform::Event stop{platform::EventReset::Manual};
  std::vector<uint8_t> raw;
  std::vector<uint8_t> output;
};

// One memcpy of a frame the simulator has just written, as the link's copy meets it: the best of
// a few.
double FreshMemcpySeconds(const sim::Camera& camera) {
  std::vector<uint8_t> rendered(device::kRawFrameBytes), copied(device::kRawFrameBytes);
  double best = 1e9;
  for (int i = 0; i < 20; ++i) {
    camera.RenderFrame(rendered.data());
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(copied.data(), rendered.data(), device::kRawFrameBytes);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(copied.data());
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
  }
  return best;
}

void BM_SimulatorFrame(benchmark::State& state) {
  Stream s;
  const double memcpySeconds = MemcpySeconds(device::kRawFrameBytes);
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    s.camera->RenderFrame(s.raw.data());
    benchmark::ClobberMemory();
  }
  ReportAllocationsPerFrame(state, before);
  ReportRatio(state, "x_memcpy", memcpySeconds);
}

void BM_CaptureFrame(benchmark::State& state) {
  Stream s;
  if (!s.started) {
    state.SkipWithError("the simulated camera did not start");
    return;
  }
  if (state.range(0) == 0) {
    s.engine->WithContext(
        [](imaging::ProcessingContext* context) { context->autoExposureEnable = 0; });
  }
  for (int i = 0; i < 30; ++i) s.engine->CaptureFrame(s.raw.data(), s.stop);  // settle
  // The simulator accounts for the time it spends generating transfer contents inside each
  // capture; the rest is the link's and the engine's own work. The reference memcpy runs next to
  // every capture, so that both see the machine in the same state.
  // For comparison, the same memcpy repeated back to back, its buffers always in cache.
  const double warmMemcpySeconds = MemcpySeconds(device::kRawFrameBytes);
  std::vector<uint8_t> from(device::kRawFrameBytes, 1), to(device::kRawFrameBytes, 2);
  double captureSeconds = 0;
  double memcpySeconds = 0;
  const uint64_t generationBefore = s.camera->GenerationNanoseconds();
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const int result = s.engine->CaptureFrame(s.raw.data(), s.stop);
    const auto t1 = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), device::kRawFrameBytes);
    benchmark::ClobberMemory();
    const auto t2 = std::chrono::steady_clock::now();
    if (result != device::kFrameRead) {
      state.SkipWithError("frame read failed");
      break;
    }
    captureSeconds += std::chrono::duration<double>(t1 - t0).count();
    memcpySeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const auto frames = static_cast<double>(state.iterations());
  ReportAllocationsPerFrame(state, before);
  const double simulatorSeconds =
      static_cast<double>(s.camera->GenerationNanoseconds() - generationBefore) * 1e-9;
  state.counters["capture_us"] = captureSeconds / frames * 1e6;
  state.counters["sim_us"] = simulatorSeconds / frames * 1e6;
  state.counters["memcpy_us"] = memcpySeconds / frames * 1e6;
  state.counters["x_memcpy"] = captureSeconds / memcpySeconds;
  state.counters["x_memcpy_net"] = (captureSeconds - simulatorSeconds) / memcpySeconds;
  state.counters["warm_memcpy_us"] = warmMemcpySeconds * 1e6;
  state.counters["x_warm_memcpy_net"] =
      (captureSeconds - simulatorSeconds) / frames / warmMemcpySeconds;
  state.counters["fresh_memcpy_us"] = FreshMemcpySeconds(*s.camera) * 1e6;
}

void BM_ProcessFrame(benchmark::State& state) {
  Stream s;
  if (!s.started || s.engine->CaptureFrame(s.raw.data(), s.stop) != device::kFrameRead) {
    state.SkipWithError("no frame from the simulated camera");
    return;
  }
  if (state.range(0) != 0) {
    s.engine->WithContext([](imaging::ProcessingContext* context) {
      const uint8_t low[4] = {10, 10, 10, 10}, high[4] = {240, 240, 240, 240};
      imaging::SetLevelRange(context, low, high);
      imaging::SetVignettingEnable(context, 1);
      imaging::SetVignettingAmount(context, 0.5);
      context->showAERect = 1;
      context->flipFlags = imaging::kFlipMirror | imaging::kFlipVertical;
    });
  }
  const double memcpySeconds = MemcpySeconds(kOutputBytes);
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    s.engine->ProcessFrame(s.raw.data(), s.output.data());
    benchmark::ClobberMemory();
  }
  ReportAllocationsPerFrame(state, before);
  ReportRatio(state, "x_memcpy", memcpySeconds);
}

BENCHMARK(BM_SimulatorFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CaptureFrame)->ArgName("auto_exposure")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessFrame)->ArgName("all_steps")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
