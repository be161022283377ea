/*
 * Binds two class identifiers to their creation functions; on Windows the function body is empty.
 */
#include "host_runtime/host_runtime.h"

namespace host_runtime {

void InstallHostRuntime() {
#ifndef _WIN32
  HostRegisterClass(CLSID_MemoryAllocator, &HostMemAllocator::CreateInstance);
  HostRegisterClass(CLSID_FilterMapper2, &HostFilterMapper::CreateInstance);
#endif
}

}  // namespace host_runtime
