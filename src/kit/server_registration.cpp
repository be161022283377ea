/*
 * Builds each class's registry key names from its identifier and writes or deletes the keys.
 * KeysOf is the shared step: registering fills the class key and the server key below it, while
 * unregistering names just the class key, because deleting its tree takes the server key along.
 */
#include "kit/server_registration.h"

#include <cwchar>

#include "platform/server_system.h"

namespace {

constexpr wchar_t kClsidFolder[] = L"CLSID\\";
constexpr wchar_t kInprocServer[] = L"\\InprocServer32";
constexpr int kGuidTextLength = 39;  // "{...}" with its terminator
// "CLSID\{...}\InprocServer32" and its terminator.
constexpr size_t kKeyCapacity = sizeof kClsidFolder / sizeof(wchar_t) + kGuidTextLength +
                                sizeof kInprocServer / sizeof(wchar_t);

// Each buffer holds 7 + 39 + 16 = 62 characters. The longer key needs 6 + 38 + 15 and a
// terminator, 60 in all, so the unbounded copies in KeysOf fit.
struct ClassKeys {
  wchar_t classKey[kKeyCapacity];
  wchar_t serverKey[kKeyCapacity];
};

ClassKeys KeysOf(REFCLSID clsid) {
  ClassKeys keys{};
  wchar_t guid[kGuidTextLength];
  StringFromGUID2(clsid, guid, kGuidTextLength);
  std::wcscpy(keys.classKey, kClsidFolder);
  std::wcscat(keys.classKey, guid);
  std::wcscpy(keys.serverKey, keys.classKey);
  std::wcscat(keys.serverKey, kInprocServer);
  return keys;
}

HRESULT RegisterServer(const CFactoryTemplate& entry, const wchar_t* modulePath) {
  const ClassKeys keys = KeysOf(*entry.clsid);
  // A null value name stands for the key's default value.
  DWORD error = platform::SetClassRegistryValue(keys.classKey, nullptr, entry.name);
  if (error == ERROR_SUCCESS) {
    error = platform::SetClassRegistryValue(keys.serverKey, nullptr, modulePath);
  }
  if (error == ERROR_SUCCESS) {
    error = platform::SetClassRegistryValue(keys.serverKey, L"ThreadingModel", L"Both");
  }
  // ERROR_SUCCESS maps to S_OK, so one return serves both outcomes.
  return HRESULT_FROM_WIN32(error);
}

}  // namespace

HRESULT RegisterServers(const FactoryTable& table, const wchar_t* modulePath) {
  for (int i = 0; i < table.count; ++i) {
    const HRESULT result = RegisterServer(table.entries[i], modulePath);
    if (FAILED(result)) return result;
  }
  return S_OK;
}

HRESULT UnregisterServers(const FactoryTable& table) {
  for (int i = 0; i < table.count; ++i) {
    const DWORD error = platform::DeleteClassRegistryTree(KeysOf(*table.entries[i].clsid).classKey);
    if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) return HRESULT_FROM_WIN32(error);
  }
  return S_OK;
}
