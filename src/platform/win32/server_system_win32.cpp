#include <windows.h>

#include <cwchar>

#include "platform/server_system.h"

namespace platform {
namespace {

HMODULE ModuleOrOwn(void* module) {
  if (module != nullptr) return static_cast<HMODULE>(module);
  HMODULE own = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ModuleOrOwn), &own);
  return own;
}

}  // namespace

bool ModuleFilePath(void* module, wchar_t* buffer, size_t capacity) {
  if (buffer == nullptr || capacity == 0) return false;
  const DWORD length =
      GetModuleFileNameW(ModuleOrOwn(module), buffer, static_cast<DWORD>(capacity));
  // A full buffer means the path was cut short.
  return length != 0 && length < capacity;
}

void DisableThreadNotifications(void* module) {
  DisableThreadLibraryCalls(static_cast<HMODULE>(module));
}

void KeepLoadedUntilExit() {
  HMODULE pinned = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(&KeepLoadedUntilExit), &pinned);
}

uint32_t SetClassRegistryValue(const wchar_t* path, const wchar_t* name, const wchar_t* value) {
  HKEY key = nullptr;
  LONG result = RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_SET_VALUE, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return static_cast<uint32_t>(result);
  const DWORD bytes = static_cast<DWORD>((std::wcslen(value) + 1) * sizeof(wchar_t));
  result = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes);
  RegCloseKey(key);
  return static_cast<uint32_t>(result);
}

uint32_t DeleteClassRegistryTree(const wchar_t* path) {
  return static_cast<uint32_t>(RegDeleteTreeW(HKEY_CLASSES_ROOT, path));
}

bool ClassRegistryKeyExists(const wchar_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

}  // namespace platform
