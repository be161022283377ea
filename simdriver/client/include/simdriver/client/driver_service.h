#pragma once
// Loads the simulated camera driver as a kernel service of the Wine session a test program runs
// in. Each call returns 0 or the Win32 error.

#include <cstdint>
#include <string>

namespace simdriver {

// The driver image this build made, as the Windows programs of the build see it.
const std::wstring& BuiltDriverImage();

// Installs the service for image (or points it there) and starts it afresh, stopping a driver
// that already runs so that the one given is the one that answers.
uint32_t LoadDriver(const std::wstring& image = BuiltDriverImage());
// Starts the driver unless it already runs.
uint32_t EnsureDriver(const std::wstring& image = BuiltDriverImage());
uint32_t UnloadDriver();
bool DriverRunning();

}  // namespace simdriver
