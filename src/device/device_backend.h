#pragma once
// Which driver the device link talks to: the one a test or program installed, else the build's
// default (the real driver, or the simulated bus in builds made with the simulated device).

#include "platform/device_driver.h"

namespace device {

platform::DeviceDriver& ActiveDeviceDriver();
// nullptr returns to the default. Not for use while a device is open.
void InstallDeviceDriver(platform::DeviceDriver* driver);

class ScopedDeviceDriver {
 public:
  explicit ScopedDeviceDriver(platform::DeviceDriver& driver) { InstallDeviceDriver(&driver); }
  ~ScopedDeviceDriver() { InstallDeviceDriver(nullptr); }
  ScopedDeviceDriver(const ScopedDeviceDriver&) = delete;
  ScopedDeviceDriver& operator=(const ScopedDeviceDriver&) = delete;
};

}  // namespace device
