#pragma once
// A camera object against simulated cameras, with time on a manual clock so that time-outs of
// many seconds pass at once. The cameras are on the bus this test program was built with (see
// camera_bus.h): the same cases run in the test's own process and through the real driver path.

#include <gtest/gtest.h>

#include <memory>

#include "camera_bus.h"
#include "device/device_backend.h"
#include "device/dtusb_rq5500.h"
#include "platform/clock.h"
#include "platform/manual_clock.h"
#include "simdriver/client/camera_view.h"

namespace device {

using Camera = simdriver::CameraView;

class LinkTest : public ::testing::Test {
 protected:
  LinkTest() : scopedClock_(clock_), bus_(MakeCameraBus(clock_)) {}

  std::shared_ptr<Camera> Attach(unsigned slot, bool paced = false) {
    EXPECT_EQ(bus_->Commands().Run(simdriver::Command::kAttach, slot, paced ? 1 : 0, {}, nullptr),
              0u);
    return std::make_shared<Camera>(bus_->Commands(), slot);
  }
  void Detach(unsigned slot) {
    EXPECT_EQ(bus_->Commands().Run(simdriver::Command::kDetach, slot, 0, {}, nullptr), 0u);
  }
  size_t OpenHandleCount() { return bus_->OpenHandleCount(); }
  std::unique_ptr<CdtusbRq5500> MakeLink(uint8_t level = 1) {
    return std::make_unique<CdtusbRq5500>(level);
  }
  std::unique_ptr<CdtusbRq5500> OpenedLink(uint8_t level = 1) {
    auto link = MakeLink(level);
    link->Open();
    EXPECT_TRUE(link->IsOpen());
    return link;
  }

  platform::ManualClock clock_;
  platform::ScopedClock scopedClock_;
  std::unique_ptr<CameraBus> bus_;
};

}  // namespace device
