#pragma once
// The test module's one extra export (rq5500_sim.ax, built in tests/module): how a test steers the
// simulated cameras on the module's own bus, which is the camera bus of every filter the module
// makes. The module attaches an unpaced camera at instance 0 when it loads. Windows tests find the
// export by name in the loaded module.

#include <cstdint>

namespace simulated_camera {

constexpr char kExportName[] = "SimulatedCameraControl";

enum Command : uint32_t {
  // Attach a fresh camera at the slot (replacing one that is there): frames at the frame rate, or
  // as fast as they are read.
  kAttachPaced = 1,
  kAttachUnpaced = 2,
  // Unplug the camera at the slot: its reads fail and its handles stop working.
  kDetach = 3,
  // Attach an unpaced camera whose frame read number `argument` (counted from 0) fails with a
  // device error.
  kAttachWithFailingRead = 4,
  // Copy the raw frame the camera at the slot sends with its present registers into `frame`.
  kRenderFrame = 5,
  // The number of handles open on the bus's cameras, whatever the slot.
  kCountOpenHandles = 6,
  // Attach an unpaced camera without defective pixels: its frames need no repair, so the filter's
  // samples show exactly what it sent.
  kAttachFlawless = 7,
};

// Raw frames: 1360 x 1024 one-byte samples, row by row as the camera sends them.
constexpr uint32_t kRawFrameBytes = 1360 * 1024;

}  // namespace simulated_camera

// The handle count for kCountOpenHandles, 0 for any other command done, and -1 for a bad slot, an
// unknown command, no camera to render or a frame buffer smaller than kRawFrameBytes.
extern "C" int SimulatedCameraControl(uint32_t command, uint32_t slot, uint32_t argument,
                                      uint8_t* frame, uint32_t frameBytes);
