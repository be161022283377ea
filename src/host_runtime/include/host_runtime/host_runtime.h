#pragma once
// The host's stand-ins for the DirectShow run time, in one place: installing them makes
// CoCreateInstance of CLSID_MemoryAllocator and CLSID_FilterMapper2 reach them, so that the kit
// and filters run the same code on the host as on Windows. Never linked into a module.

#include "host_runtime/filter_mapper.h"
#include "host_runtime/host_graph.h"
#include "host_runtime/memory_allocator.h"
#include "host_runtime/sink_filter.h"

namespace host_runtime {

// Puts the stand-in classes into the host's class table; calling it again changes nothing. On
// Windows the system's own classes answer and this does nothing.
void InstallHostRuntime();

}  // namespace host_runtime
