/*
 * Installs, starts and stops the driver through the platform's kernel service calls, giving up at
 * the first step that returns an error.
 */
#include "simdriver/client/driver_service.h"

#include "platform/kernel_service.h"
#include "simdriver/client/built_driver_image.h"
#include "simdriver/control_protocol.h"

namespace simdriver {

const std::wstring& BuiltDriverImage() {
  static const std::wstring image = kBuiltDriverImage;
  return image;
}

uint32_t LoadDriver(const std::wstring& image) {
  if (const uint32_t error = platform::InstallKernelService(kServiceName, image)) return error;
  // Without this stop, a driver already running from an earlier image would stay the one in use.
  if (const uint32_t error = platform::StopKernelService(kServiceName)) return error;
  return platform::StartKernelService(kServiceName);
}

uint32_t EnsureDriver(const std::wstring& image) {
  // A running driver is kept whatever image it came from; image matters only when none runs.
  if (DriverRunning()) return 0;
  if (const uint32_t error = platform::InstallKernelService(kServiceName, image)) return error;
  return platform::StartKernelService(kServiceName);
}

uint32_t UnloadDriver() { return platform::StopKernelService(kServiceName); }

bool DriverRunning() { return platform::KernelServiceRunning(kServiceName); }

}  // namespace simdriver
