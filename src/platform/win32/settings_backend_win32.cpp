#include <windows.h>
// After windows.h, which the shell header needs.
#include <shlobj.h>

#include <cwchar>

#include "platform/settings_backend.h"

namespace platform {
namespace {

HKEY AsHkey(UserKey key) { return static_cast<HKEY>(key); }

ValueType TypeOf(DWORD registryType) {
  switch (registryType) {
    case REG_DWORD:
      return ValueType::kDword;
    case REG_SZ:
    case REG_EXPAND_SZ:
      return ValueType::kString;
    default:
      return ValueType::kOther;
  }
}

bool CopyPath(const wchar_t* path, wchar_t* buffer, size_t capacity) {
  const size_t length = std::wcslen(path);
  if (length + 1 > capacity) return false;
  std::wmemcpy(buffer, path, length + 1);
  return true;
}

}  // namespace

UserKey OpenUserKey(const wchar_t* keyPath, KeyAccess access) {
  const REGSAM rights = access == KeyAccess::kRead ? KEY_READ : KEY_ALL_ACCESS;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, rights,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

void CloseUserKey(UserKey key) {
  if (key != nullptr) RegCloseKey(AsHkey(key));
}

bool DeleteUserKeyTree(const wchar_t* keyPath) {
  return RegDeleteTreeW(HKEY_CURRENT_USER, keyPath) == ERROR_SUCCESS;
}

bool QueryUserValue(UserKey key, const wchar_t* name, ValueInfo& out) {
  if (key == nullptr) return false;
  DWORD type = REG_NONE;
  DWORD data = 0;
  DWORD size = sizeof data;
  const LONG result =
      RegQueryValueExW(AsHkey(key), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  // A value larger than four bytes still tells its type and size.
  if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) return false;
  out.type = TypeOf(type);
  out.size = size;
  out.dword = result == ERROR_SUCCESS ? data : 0;
  return true;
}

bool SetUserDword(UserKey key, const wchar_t* name, uint32_t value) {
  if (key == nullptr) return false;
  const DWORD data = value;
  return RegSetValueExW(AsHkey(key), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                        sizeof data) == ERROR_SUCCESS;
}

bool SetUserString(UserKey key, const wchar_t* name, const wchar_t* value) {
  if (key == nullptr) return false;
  const DWORD bytes = static_cast<DWORD>((std::wcslen(value) + 1) * sizeof(wchar_t));
  return RegSetValueExW(AsHkey(key), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                        bytes) == ERROR_SUCCESS;
}

uint32_t ReadIniInt(const wchar_t* path, const wchar_t* section, const wchar_t* name,
                    uint32_t defaultValue) {
  return GetPrivateProfileIntW(section, name, static_cast<INT>(defaultValue), path);
}

bool WriteIniString(const wchar_t* path, const wchar_t* section, const wchar_t* name,
                    const wchar_t* value) {
  return WritePrivateProfileStringW(section, name, value, path) != FALSE;
}

bool UserAppDataFolder(wchar_t* buffer, size_t capacity) {
  wchar_t folder[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                              SHGFP_TYPE_CURRENT, folder))) {
    return false;
  }
  return CopyPath(folder, buffer, capacity);
}

bool PathExists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

bool CreateFolderTree(const wchar_t* path) {
  const int result = SHCreateDirectoryExW(nullptr, path, nullptr);
  return result == ERROR_SUCCESS || result == ERROR_ALREADY_EXISTS;
}

bool CreateNewEmptyFile(const wchar_t* path) {
  const HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

}  // namespace platform
