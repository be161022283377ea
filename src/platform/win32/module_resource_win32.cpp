#include <windows.h>

#include "own_module_win32.h"
#include "platform/module_resource.h"

namespace platform {

namespace {

LPCWSTR NativeId(const ResourceId& id) {
  return id.IsNumber() ? MAKEINTRESOURCEW(id.number) : id.text.c_str();
}

}  // namespace

bool FindModuleResource(const ResourceId& type, const ResourceId& name, ResourceBytes& out) {
  const HMODULE module = OwnModule();
  if (module == nullptr) return false;
  const HRSRC found = FindResourceW(module, NativeId(name), NativeId(type));
  if (found == nullptr) return false;
  const DWORD size = SizeofResource(module, found);
  const HGLOBAL loaded = LoadResource(module, found);
  if (loaded == nullptr) return false;
  const void* data = LockResource(loaded);
  if (data == nullptr) return false;
  out = {static_cast<const uint8_t*>(data), size};
  return true;
}

}  // namespace platform
