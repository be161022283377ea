#pragma once
// Which driver the device link talks to: the one a test or program installed, else the default
// driver of the program. The device layer does not choose that default: every program and test
// links exactly one driver library that defines DefaultDeviceDriver (rq_driver_native: the
// platform's real driver; rq_driver_sim: the process-wide simulated bus).

#include "platform/device_driver.h"

namespace device {

platform::DeviceDriver& ActiveDeviceDriver();
// nullptr returns to the default. Not for use while a device is open.
void InstallDeviceDriver(platform::DeviceDriver* driver);

// Defined by the driver library the program links, not by the device layer.
platform::DeviceDriver& DefaultDeviceDriver();

class ScopedDeviceDriver {
 public:
  explicit ScopedDeviceDriver(platform::DeviceDriver& driver) { InstallDeviceDriver(&driver); }
  ~ScopedDeviceDriver() { InstallDeviceDriver(nullptr); }
  ScopedDeviceDriver(const ScopedDeviceDriver&) = delete;
  ScopedDeviceDriver& operator=(const ScopedDeviceDriver&) = delete;
};

}  // namespace device
