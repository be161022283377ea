// Frame reads through the real driver path (overlapped reads and control requests through Wine's
// kernel driver host) from an unthrottled camera of the simulated kernel driver: the link's read
// loop and copy, Wine's request round trips, and the simulator's frame generation together, next
// to the in-process figure of link_bench.cpp. tools/bench-driver.sh runs it in the driver tests'
// prefix and adds the CPU that the Wine server and the driver host spend, which the CPU column
// (this process's) leaves out; the fixed frame count is what it divides by.
#include <benchmark/benchmark.h>

#include "device/device_backend.h"
#include "frame_reads.h"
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
  {
    device::ScopedDeviceDriver driver(platform::NativeDeviceDriver());
    TimeFrameReads(state);
  }
  control.Reset(0);
}
constexpr int64_t kDriverFrames = 2000;
BENCHMARK(BM_ReadFrameThroughDriver)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(kDriverFrames);

}  // namespace
