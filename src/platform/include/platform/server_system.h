#pragma once
// What an in-process COM server needs from the system to register itself: the full path of its
// module file and the machine's registry of classes (HKEY_CLASSES_ROOT on Windows; on the host an
// in-memory stand-in that tests read through server_system_host.h). Registry results are Win32
// error codes, ERROR_SUCCESS (0) on success.

#include <cstddef>
#include <cstdint>

namespace platform {

// The file of module, a handle the module's entry routine received; nullptr names the file that
// holds this code. False when the path does not fit in capacity characters with its terminator.
bool ModuleFilePath(void* module, wchar_t* buffer, size_t capacity);
// Tells the system that the module needs no call for every thread that starts or ends.
void DisableThreadNotifications(void* module);
// Keeps the module that holds this code loaded until the process ends, however often its users
// release it: for a module whose static objects own threads, which cannot be joined while the
// system unloads a module under its loader lock.
void KeepLoadedUntilExit();

// Creates the class-registry key at path (components separated by '\') and any missing parents,
// and sets its string value name (nullptr: the key's default value).
uint32_t SetClassRegistryValue(const wchar_t* path, const wchar_t* name, const wchar_t* value);
// Deletes the key at path with every key below it, deepest first; ERROR_FILE_NOT_FOUND when there
// is no such key.
uint32_t DeleteClassRegistryTree(const wchar_t* path);
// Whether the class registry holds the key at path.
bool ClassRegistryKeyExists(const wchar_t* path);

}  // namespace platform
