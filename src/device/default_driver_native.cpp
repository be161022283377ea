// The default driver of programs that talk to real cameras: the platform's own kernel driver.
#include "device/device_backend.h"

namespace device {

platform::DeviceDriver& DefaultDeviceDriver() { return platform::NativeDeviceDriver(); }

}  // namespace device
