// Frame reads through the real driver path (overlapped reads and control requests through Wine's
// kernel driver host) from an unthrottled camera of the simulated kernel driver: the link's read
// loop and copy, Wine's request round trips, and the simulator's frame generation together, next
// to the in-process figure of link_bench.cpp. tools/bench-driver.sh runs it in the driver tests'
// prefix and adds the CPU that the Wine server and the driver host spend, which the CPU column
// (this process's) leaves out; the fixed frame count is what it divides by.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "device/device_backend.h"
#include "device/dtusb_rq5500.h"
#include "simdriver/client/driver_control.h"
#include "simdriver/client/driver_service.h"

namespace {

void BM_ReadFrameThroughDriver(benchmark::State& state) {
  if (simdriver::EnsureDriver() != 0) {
    state.SkipWithError("the simulated driver does not start");
    return;
  }
  simdriver::DriverControl control;
  if (!control.Connect() || !control.Reset(0) || !control.Attach(0, false)) {
    state.SkipWithError("the simulated driver's control device does not answer");
    return;
  }
  device::ScopedDeviceDriver driver(platform::NativeDeviceDriver());
  auto link = std::make_unique<device::CdtusbRq5500>(1);
  link->Open();
  if (!link->IsOpen()) {
    state.SkipWithError("the driver's camera did not open");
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
  link.reset();
  control.Reset(0);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(device::kRawFrameBytes));
}
constexpr int64_t kDriverFrames = 2000;
BENCHMARK(BM_ReadFrameThroughDriver)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(kDriverFrames);

}  // namespace
