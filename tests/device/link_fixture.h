#pragma once
// A camera object on a simulated bus, with time on a manual clock so that time-outs of many
// seconds pass at once.

#include <gtest/gtest.h>

#include <memory>

#include "device/device_backend.h"
#include "device/dtusb_rq5500.h"
#include "platform/clock.h"
#include "platform/manual_clock.h"
#include "sim/bus.h"

namespace device {

class LinkTest : public ::testing::Test {
 protected:
  LinkTest() : scopedClock_(clock_), scopedDriver_(bus_) {}

  std::shared_ptr<sim::Camera> Attach(unsigned slot, bool paced = false) {
    return bus_.Attach(slot, sim::CameraOptions{paced});
  }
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
  sim::Bus bus_;
  ScopedDeviceDriver scopedDriver_;
};

}  // namespace device
