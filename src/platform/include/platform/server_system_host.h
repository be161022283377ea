#pragma once
// The host's stand-ins for the class registry and the module path of server_system.h, for tests:
// what registration wrote, a path to report, and registry failures on demand.

#include <cstdint>
#include <string>

namespace platform::host {

bool ClassRegistryKeyExists(const wchar_t* path);
// False when the key or the value is missing; name nullptr reads the default value.
bool ClassRegistryValue(const wchar_t* path, const wchar_t* name, std::wstring& value);
// Number of keys in the registry, to see that unregistration left nothing behind.
size_t ClassRegistryKeyCount();
void ClearClassRegistry();
// Makes every registry operation after the next `successes` ones fail with error; error 0 ends
// the failures.
void FailClassRegistryAfter(int successes, uint32_t error);

// The path ModuleFilePath reports; nullptr goes back to the running program's own file.
void SetModuleFilePath(const wchar_t* path);

}  // namespace platform::host
