#pragma once
// Finds a resource in a compiled resource file (.res), the form in which the host build carries
// the module's resources: the file that the resource compiler makes from the same script that the
// Windows build links into the module.

#include <cstddef>
#include <cstdint>

#include "platform/module_resource.h"

namespace platform {

// The first resource of the type and name in the file, whatever its language; false when there is
// none or the file is damaged before it. The bytes point into the file.
bool FindResourceInFile(const uint8_t* file, size_t size, const ResourceId& type,
                        const ResourceId& name, ResourceBytes& out);

}  // namespace platform
