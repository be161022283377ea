#pragma once
// A test against the simulated camera driver loaded in this Wine session: the driver runs and is
// reset before each test, on the system clock, and every camera is detached afterwards.

#include <gtest/gtest.h>

#include <string>

#include "platform/device_driver.h"
#include "simdriver/client/driver_control.h"
#include "simdriver/client/driver_service.h"

namespace simdriver {

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(EnsureDriver(), 0u) << "the simulated driver does not start";
    ASSERT_TRUE(control_.Connect()) << "no control device";
    ASSERT_TRUE(control_.Reset(0));
  }
  void TearDown() override {
    if (control_.Connected()) control_.Reset(0);
  }

  DriverControl control_{[](const std::string& what) { ADD_FAILURE() << what; }};
  platform::DeviceDriver& native_ = platform::NativeDeviceDriver();
};

}  // namespace simdriver
