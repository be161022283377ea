// The test module's own part: the camera it attaches when it loads, so that any client finds a
// working camera, and its export for the tests.
#include "test_support/simulated_camera_control.h"

#include "device/link_protocol.h"
#include "platform/device_driver.h"
#include "platform/server_system.h"
#include "sim/process_bus.h"

namespace {

using namespace simulated_camera;

static_assert(kRawFrameBytes == device::kRawFrameBytes, "the raw frame of the device link");

std::shared_ptr<sim::Camera> AttachCamera(uint32_t slot, bool paced) {
  return sim::ProcessBus().Attach(slot, sim::CameraOptions{paced});
}

// Runs while the system loads the module. The bus's timer thread, which the cameras start, could
// not be joined while the system unloads the module, so the module stays until the process ends.
struct CameraAtLoad {
  CameraAtLoad() {
    platform::KeepLoadedUntilExit();
    AttachCamera(0, false);
  }
} g_cameraAtLoad;

}  // namespace

extern "C" __declspec(dllexport) int SimulatedCameraControl(uint32_t command, uint32_t slot,
                                                            uint32_t argument, uint8_t* frame,
                                                            uint32_t frameBytes) {
  constexpr int kDone = 0;
  constexpr int kRefused = -1;
  if (slot >= device::kInstanceCount) return kRefused;
  switch (command) {
    case kAttachPaced:
    case kAttachUnpaced:
      AttachCamera(slot, command == kAttachPaced);
      return kDone;
    case kDetach:
      sim::ProcessBus().Detach(slot);
      return kDone;
    case kAttachWithFailingRead: {
      const std::shared_ptr<sim::Camera> camera = AttachCamera(slot, false);
      // No read is in flight on a camera just attached.
      camera->Faults().readCompletionErrors[argument] = platform::kErrorGenFailure;
      return kDone;
    }
    case kAttachFlawless:
      AttachCamera(slot, false)->SetDefectivePixels({});
      return kDone;
    case kRenderFrame: {
      const std::shared_ptr<sim::Camera> camera = sim::ProcessBus().At(slot);
      if (camera == nullptr || frame == nullptr || frameBytes < kRawFrameBytes) return kRefused;
      camera->RenderFrame(frame);
      return kDone;
    }
    case kCountOpenHandles:
      return static_cast<int>(sim::ProcessBus().OpenHandleCount());
    default:
      return kRefused;
  }
}
