#include "host_runtime/host_runtime.h"

namespace host_runtime {

void InstallHostRuntime() {
  HostRegisterClass(CLSID_MemoryAllocator, &HostMemAllocator::CreateInstance);
  HostRegisterClass(CLSID_FilterMapper2, &HostFilterMapper::CreateInstance);
}

}  // namespace host_runtime
