#pragma once
// Per-user persistence: a typed value store whose keys lie below the current user's root (the
// registry's HKEY_CURRENT_USER on Windows; one file of values per key under the user's config
// folder elsewhere), INI files read and written with the Windows profile semantics, and the few
// folder and file operations the settings store needs. Nothing here reports why it failed.

#include <cstddef>
#include <cstdint>

namespace platform {

#ifdef _WIN32
constexpr wchar_t kPathSeparator = L'\\';
#else
constexpr wchar_t kPathSeparator = L'/';
#endif

// An open key of the typed store (an HKEY on Windows).
using UserKey = void*;

enum class KeyAccess { kRead, kFull };

// Opens keyPath (components separated by '\') below the current user's root, creating it and any
// missing parents; nullptr on failure. Names are compared without regard to ASCII case.
UserKey OpenUserKey(const wchar_t* keyPath, KeyAccess access);
void CloseUserKey(UserKey key);
// Removes keyPath and everything below it.
bool DeleteUserKeyTree(const wchar_t* keyPath);

enum class ValueType { kDword, kString, kOther };

struct ValueInfo {
  ValueType type;
  uint32_t size;   // bytes the value occupies (a string counts UTF-16 units and its terminator)
  uint32_t dword;  // the value, when it is a kDword of 4 bytes
};

// False when key is null or has no readable value of that name.
bool QueryUserValue(UserKey key, const wchar_t* name, ValueInfo& out);
// False when key is null, was opened for reading only, or the store could not be written; on the
// host also when the key's file would grow beyond what its reader accepts (1 MiB), so that one
// oversized value cannot make the key unreadable.
bool SetUserDword(UserKey key, const wchar_t* name, uint32_t value);
bool SetUserString(UserKey key, const wchar_t* name, const wchar_t* value);

// The integer under name in section of the INI file at path, or defaultValue when the file,
// section or name is missing or the text is empty. The text is parsed as the system does (leading
// sign, 0x/0o/0b prefixes, digits up to the first other character, wrapping at 32 bits).
uint32_t ReadIniInt(const wchar_t* path, const wchar_t* section, const wchar_t* name,
                    uint32_t defaultValue);
// Sets name=value in section, adding the section or the line where needed; other lines stay. On
// the host false, with the file as it was, when the file would grow beyond 1 MiB.
bool WriteIniString(const wchar_t* path, const wchar_t* section, const wchar_t* name,
                    const wchar_t* value);

// The current user's roaming application-data folder (Windows) or config folder
// ($XDG_CONFIG_HOME, else ~/.config), created when missing; false when there is none or it does
// not fit in capacity wide characters with its terminator.
bool UserAppDataFolder(wchar_t* buffer, size_t capacity);
bool PathExists(const wchar_t* path);
// Creates the folder and any missing parents.
bool CreateFolderTree(const wchar_t* path);
// Creates an empty file, only when nothing exists at path yet.
bool CreateNewEmptyFile(const wchar_t* path);

}  // namespace platform
