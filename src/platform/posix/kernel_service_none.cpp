#include "platform/kernel_service.h"

namespace platform {

uint32_t InstallKernelService(const std::wstring&, const std::wstring&) {
  return kErrorNotSupported;
}
uint32_t StartKernelService(const std::wstring&) { return kErrorNotSupported; }
uint32_t StopKernelService(const std::wstring&) { return kErrorNotSupported; }
bool KernelServiceRunning(const std::wstring&) { return false; }
uint32_t RemoveKernelService(const std::wstring&) { return kErrorNotSupported; }

}  // namespace platform
