#pragma once
// Kernel-mode driver services of the system: a driver image registered under a service name,
// started and stopped by that name. Test programs load the simulated camera driver this way; where
// the system has no such services every call answers kErrorNotSupported.

#include <cstdint>
#include <string>

namespace platform {

constexpr uint32_t kErrorNotSupported = 50;

// Each returns 0 or the Win32 error.
// Registers imagePath as a demand-start kernel driver, or points the existing service at it.
uint32_t InstallKernelService(const std::wstring& name, const std::wstring& imagePath);
// Returns once the driver runs (a running one counts as started).
uint32_t StartKernelService(const std::wstring& name);
// Returns once the driver has stopped (one that does not run counts as stopped).
uint32_t StopKernelService(const std::wstring& name);
bool KernelServiceRunning(const std::wstring& name);
uint32_t RemoveKernelService(const std::wstring& name);

}  // namespace platform
