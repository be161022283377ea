/*
 * Keeps the installed driver in one atomic pointer; its release store pairs with the acquire load,
 * and null makes readers take the default.
 */
#include "device/device_backend.h"

#include <atomic>

namespace device {
namespace {
std::atomic<platform::DeviceDriver*> g_installed{nullptr};
}  // namespace

platform::DeviceDriver& ActiveDeviceDriver() {
  platform::DeviceDriver* driver = g_installed.load(std::memory_order_acquire);
  return driver != nullptr ? *driver : DefaultDeviceDriver();
}

void InstallDeviceDriver(platform::DeviceDriver* driver) {
  g_installed.store(driver, std::memory_order_release);
}

}  // namespace device
