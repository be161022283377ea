/*
 * Answers resource lookups by searching the resource file embedded in the program; the search's
 * result is returned unchanged.
 */
#include "platform/embedded_resource.h"
#include "platform/module_resource.h"
#include "platform/resource_file.h"

namespace platform {

bool FindModuleResource(const ResourceId& type, const ResourceId& name, ResourceBytes& out) {
  return FindResourceInFile(kEmbeddedResourceFile, kEmbeddedResourceFileSize, type, name, out);
}

}  // namespace platform
