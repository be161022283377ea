#include "platform/embedded_resource.h"
#include "platform/module_resource.h"
#include "platform/resource_file.h"

namespace platform {

// The embedded resources belong to the program as a whole.
void KeepResourceModule(void*) {}

bool FindModuleResource(const ResourceId& type, const ResourceId& name, ResourceBytes& out) {
  return FindResourceInFile(kEmbeddedResourceFile, kEmbeddedResourceFileSize, type, name, out);
}

}  // namespace platform
