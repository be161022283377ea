#include "device/device_backend.h"

#include <atomic>

#if RQ_SIM_DEVICE
#include "sim/process_bus.h"
#endif

namespace device {
namespace {
std::atomic<platform::DeviceDriver*> g_installed{nullptr};

platform::DeviceDriver& DefaultDeviceDriver() {
#if RQ_SIM_DEVICE
  return sim::ProcessBus();
#else
  return platform::NativeDeviceDriver();
#endif
}
}  // namespace

platform::DeviceDriver& ActiveDeviceDriver() {
  platform::DeviceDriver* driver = g_installed.load(std::memory_order_acquire);
  return driver != nullptr ? *driver : DefaultDeviceDriver();
}

void InstallDeviceDriver(platform::DeviceDriver* driver) {
  g_installed.store(driver, std::memory_order_release);
}

}  // namespace device
