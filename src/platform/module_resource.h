#pragma once
// Read-only data that the module carries with it, found by type and name: on Windows the
// resources of the executable file that holds this code; on the host the resources that the
// build embeds (platform/embedded_resource.h).

#include <cstddef>
#include <cstdint>

namespace platform {

struct ResourceBytes {
  const uint8_t* data;
  size_t size;
};

// Finds the module's resource of the type and name; false when there is none. The bytes stay
// valid and unchanged for the life of the module.
bool FindModuleResource(const wchar_t* type, const wchar_t* name, ResourceBytes& out);

}  // namespace platform
