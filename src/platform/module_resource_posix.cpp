#include <cwchar>

#include "platform/embedded_resource.h"
#include "platform/module_resource.h"

namespace platform {

bool FindModuleResource(const wchar_t* type, const wchar_t* name, ResourceBytes& out) {
  for (size_t i = 0; i < kEmbeddedResourceCount; ++i) {
    const EmbeddedResource& r = kEmbeddedResources[i];
    if (std::wcscmp(r.type, type) == 0 && std::wcscmp(r.name, name) == 0) {
      out = {r.data, r.size};
      return true;
    }
  }
  return false;
}

}  // namespace platform
