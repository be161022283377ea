/*
 * Looks up a COM class's in-process server file in the registry and keeps that module loaded for
 * an object's lifetime. Every failed look-up gives an empty path, for which the constructor loads
 * nothing.
 */
#include "dshow_client/registered_module.h"

#include <objbase.h>

namespace {

// Room for a class id in braces and its terminator.
constexpr int kClsidChars = 39;

}  // namespace

std::wstring RegisteredServerFile(REFCLSID clsid) {
  wchar_t text[kClsidChars] = L"";
  if (StringFromGUID2(clsid, text, kClsidChars) == 0) return std::wstring();
  const std::wstring key = std::wstring(L"CLSID\\") + text + L"\\InprocServer32";
  DWORD bytes = 0;
  // REG_EXPAND_SZ values come back expanded.
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, nullptr,
                   &bytes) != ERROR_SUCCESS) {
    return std::wstring();
  }
  std::wstring file(bytes / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, file.data(),
                   &bytes) != ERROR_SUCCESS) {
    return std::wstring();
  }
  // The byte count covers the terminator too, so the string is cut at its first null; otherwise
  // its length would include trailing nulls.
  file.resize(wcsnlen(file.c_str(), file.size()));
  return file;
}

RegisteredModule::RegisteredModule(REFCLSID clsid) {
  const std::wstring file = RegisteredServerFile(clsid);
  if (!file.empty()) module_ = LoadLibraryW(file.c_str());
}

RegisteredModule::~RegisteredModule() {
  if (module_ != nullptr) FreeLibrary(module_);
}
