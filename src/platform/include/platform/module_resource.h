#pragma once
// Read-only data that the module carries with it, found by type and name: on Windows the
// resources of the executable file that holds this code; on the host the same resources,
// compiled from the same script and embedded by the build (platform/embedded_resource.h).

#include <cstddef>
#include <cstdint>

#include "platform/resource_id.h"

namespace platform {

// The standard resource types, with the window system's numbers.
constexpr int kResourceTypeCursor = 1;
constexpr int kResourceTypeDialog = 5;
constexpr int kResourceTypeString = 6;
constexpr int kResourceTypeGroupCursor = 12;

struct ResourceBytes {
  const uint8_t* data;
  size_t size;
};

// Takes module, the handle the module's entry routine received, as the module whose resources and
// dialogs are this code's, in place of looking it up by the address of this code. On the host,
// where the resources are embedded, it changes nothing.
void KeepResourceModule(void* module);

// Finds the module's resource of the type and name; false when there is none. The bytes stay
// valid and unchanged for the life of the module and are aligned to at least 4 bytes.
bool FindModuleResource(const ResourceId& type, const ResourceId& name, ResourceBytes& out);

}  // namespace platform
