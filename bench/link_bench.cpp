// Frame reads from an unthrottled simulated camera: the cost of the link's read loop, its one
// copy per transfer, and the simulator's frame generation together.
#include <benchmark/benchmark.h>

#include "device/device_backend.h"
#include "frame_reads.h"
#include "sim/bus.h"

namespace {

void BM_ReadFrame(benchmark::State& state) {
  sim::Bus bus;
  device::ScopedDeviceDriver driver(bus);
  bus.Attach(0, sim::CameraOptions{false});
  TimeFrameReads(state);
}
BENCHMARK(BM_ReadFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
