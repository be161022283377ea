#pragma once
// A camera engine on a simulated bus, with its settings in a private store. Time runs on a manual
// clock unless the test asks for real time.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "device/device_backend.h"
#include "device/link_protocol.h"
#include "engine/comm_usb_rq5500.h"
#include "platform/clock.h"
#include "platform/event.h"
#include "platform/manual_clock.h"
#include "sim/bus.h"
#include "test_support/store_fixture.h"

class EngineTest : public StoreTest {
 protected:
  explicit EngineTest(bool manualTime = true) : scopedDriver_(bus_) {
    if (manualTime) scopedClock_.emplace(clock_);
  }

  void TearDown() override {
    // Engines save their settings when destroyed, which must happen inside the private store.
    engines_.clear();
    StoreTest::TearDown();
  }

  std::shared_ptr<sim::Camera> Attach(unsigned slot = 0, bool paced = false) {
    return bus_.Attach(slot, sim::CameraOptions{paced});
  }
  CommUsbRq5500& MakeEngine() {
    engines_.push_back(
        std::make_unique<CommUsbRq5500>(KeyPath(), kSection, FileSpec(), 1, nullptr, nullptr));
    return *engines_.back();
  }
  void DestroyEngines() { engines_.clear(); }
  int Capture(CommUsbRq5500& engine) { return engine.CaptureFrame(frame_.data(), stop_); }

  platform::ManualClock clock_;
  sim::Bus bus_;
  device::ScopedDeviceDriver scopedDriver_;
  platform::Event stop_{platform::EventReset::Manual};
  std::vector<uint8_t> frame_ = std::vector<uint8_t>(device::kRawFrameBytes);

 private:
  std::optional<platform::ScopedClock> scopedClock_;
  std::vector<std::unique_ptr<CommUsbRq5500>> engines_;
};
