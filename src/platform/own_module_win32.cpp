/*
 * Finds the module that contains this code from an address inside it.
 */
#include "platform/own_module_win32.h"

namespace platform {

HMODULE OwnModule() {
  HMODULE module = nullptr;
  // The reference count stays unchanged, so callers must not free the handle.
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&OwnModule), &module);
  return module;
}

}  // namespace platform
