// clang-format off
#include <windows.h>
#include <oleauto.h>
// clang-format on

#include <cwchar>

#include "kit/module_server.h"
#include "platform/server_system.h"
#include "type_library_registration.h"

namespace {

// Longer than any path the system hands a module.
constexpr size_t kModulePathCapacity = 1024;
// "TypeLib\{guid}\major.minor\lcid\win64", with room to spare.
constexpr size_t kKeyCapacity = 128;
constexpr int kGuidTextCapacity = 39;  // braces, 32 digits, 4 dashes and the terminator

// The type library of this module's file, as LoadTypeLib reads it from the file's resources.
HRESULT LoadOwnTypeLibrary(wchar_t (&path)[kModulePathCapacity], ITypeLib** library) {
  if (!platform::ModuleFilePath(KitModuleHandle(), path, kModulePathCapacity)) return E_FAIL;
  return LoadTypeLibEx(path, REGKIND_NONE, library);
}

// Where RegisterTypeLib records the library for attributes' bitness: the key that holds the path.
bool RegistrationKey(const TLIBATTR& attributes, wchar_t (&key)[kKeyCapacity]) {
  wchar_t guid[kGuidTextCapacity];
  if (StringFromGUID2(attributes.guid, guid, kGuidTextCapacity) == 0) return false;
  const wchar_t* const bitness = attributes.syskind == SYS_WIN64 ? L"win64" : L"win32";
  const int length = std::swprintf(key, kKeyCapacity, L"TypeLib\\%ls\\%x.%x\\%lx\\%ls", guid,
                                   attributes.wMajorVerNum, attributes.wMinorVerNum,
                                   static_cast<unsigned long>(attributes.lcid), bitness);
  return length > 0 && static_cast<size_t>(length) < kKeyCapacity;
}

}  // namespace

HRESULT RegisterTypeLibrary() {
  wchar_t path[kModulePathCapacity];
  ITypeLib* library = nullptr;
  HRESULT result = LoadOwnTypeLibrary(path, &library);
  if (FAILED(result)) return result;
  result = RegisterTypeLib(library, path, nullptr);
  library->Release();
  return result;
}

HRESULT UnregisterTypeLibrary() {
  wchar_t path[kModulePathCapacity];
  ITypeLib* library = nullptr;
  HRESULT result = LoadOwnTypeLibrary(path, &library);
  if (FAILED(result)) return result;
  TLIBATTR* found = nullptr;
  result = library->GetLibAttr(&found);
  if (FAILED(result)) {
    library->Release();
    return result;
  }
  const TLIBATTR attributes = *found;
  library->ReleaseTLibAttr(found);
  library->Release();

  // The system answers an absent registration with an error of its own choosing; the other
  // bitness's registration of the same library is not this module's to remove.
  wchar_t key[kKeyCapacity];
  if (!RegistrationKey(attributes, key)) return E_FAIL;
  if (!platform::ClassRegistryKeyExists(key)) return S_OK;
  return UnRegisterTypeLib(attributes.guid, attributes.wMajorVerNum, attributes.wMinorVerNum,
                           attributes.lcid, attributes.syskind);
}
