/*
 * Opens a camera, starts its stream and times whole-frame reads into one reused buffer, then
 * reports frames and bytes per second.
 */
#include "frame_reads.h"

#include <memory>
#include <vector>

#include "device/dtusb_rq5500.h"
#include "platform/event.h"

void TimeFrameReads(benchmark::State& state) {
  auto link = std::make_unique<device::CdtusbRq5500>(1);
  link->Open();
  // Success is read from the link's state, before any streaming starts.
  if (!link->IsOpen()) {
    state.SkipWithError("the camera did not open");
    return;
  }
  link->StartStream();
  platform::Event stop(platform::EventReset::Manual);
  std::vector<uint8_t> frame(device::kRawFrameBytes);
  for (auto _ : state) {
    int resynced = 0;
    if (link->CaptureRaw(frame.data(), stop, resynced) != device::kFrameRead) {
      state.SkipWithError("frame read failed");
      // SkipWithError only marks the run as failed; the loop must be left explicitly.
      break;
    }
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(device::kRawFrameBytes));
}
