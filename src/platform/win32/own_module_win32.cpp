#include "own_module_win32.h"

#include <atomic>

#include "platform/module_resource.h"

namespace platform {
namespace {

// Set by the module's entry routine before any other code of the module runs.
std::atomic<HMODULE> g_kept{nullptr};

}  // namespace

void KeepResourceModule(void* module) { g_kept = static_cast<HMODULE>(module); }

HMODULE OwnModule() {
  if (HMODULE kept = g_kept) return kept;
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&OwnModule), &module);
  return module;
}

}  // namespace platform
