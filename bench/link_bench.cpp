// Frame reads from an unthrottled simulated camera: the cost of the link's read loop, its one
// copy per transfer, and the simulator's frame generation together.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "device/device_backend.h"
#include "device/dtusb_rq5500.h"
#include "sim/bus.h"

namespace {

void BM_ReadFrame(benchmark::State& state) {
  sim::Bus bus;
  device::ScopedDeviceDriver driver(bus);
  bus.Attach(0, sim::CameraOptions{false});
  auto link = std::make_unique<device::CdtusbRq5500>(1);
  link->Open();
  if (!link->IsOpen()) {
    state.SkipWithError("the simulated camera did not open");
    return;
  }
  link->StartStream();
  platform::Event stop(platform::EventReset::Manual);
  std::vector<uint8_t> frame(device::kRawFrameBytes);
  for (auto _ : state) {
    int resynced = 0;
    if (link->CaptureRaw(frame.data(), stop, resynced) != device::kFrameRead) {
      state.SkipWithError("frame read failed");
      break;
    }
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(device::kRawFrameBytes));
}
BENCHMARK(BM_ReadFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
