// The default driver of programs and tests built with the simulated camera: the process-wide
// simulated bus.
#include "device/device_backend.h"
#include "sim/process_bus.h"

namespace device {

platform::DeviceDriver& DefaultDeviceDriver() { return sim::ProcessBus(); }

}  // namespace device
