// The host has no registry of classes and loads no modules: registration writes into an
// in-memory tree that tests read back, and the module path is the program's own unless a test
// sets another.
#include "platform/server_system_host.h"

#include <unistd.h>

#include <climits>
#include <cwctype>
#include <map>
#include <mutex>
#include <string>

#include "host_sdk/com_host.h"
#include "platform/server_system.h"

namespace platform {
namespace {

using Values = std::map<std::wstring, std::wstring>;  // lower-case name ("" default) -> value

struct HostRegistry {
  std::mutex lock;
  std::map<std::wstring, Values> keys;  // lower-case path -> values
  int successesLeft = -1;               // -1: no failure planned
  uint32_t failure = ERROR_SUCCESS;
  std::wstring modulePath;
};

HostRegistry& Registry() {
  static HostRegistry registry;
  return registry;
}

// Key and value names are compared without regard to case, as the system does.
std::wstring Folded(const wchar_t* text) {
  std::wstring folded = text != nullptr ? text : L"";
  for (wchar_t& c : folded) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return folded;
}

// Counts one operation against a planned failure; true when this one must fail. Under the lock.
bool PlannedFailure(HostRegistry& registry) {
  if (registry.successesLeft < 0 || registry.failure == ERROR_SUCCESS) return false;
  if (registry.successesLeft == 0) return true;
  --registry.successesLeft;
  return false;
}

}  // namespace

bool ModuleFilePath(void*, wchar_t* buffer, size_t capacity) {
  if (buffer == nullptr || capacity == 0) return false;
  std::wstring path;
  {
    HostRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    path = registry.modulePath;
  }
  if (path.empty()) {
    char own[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", own, sizeof own - 1);
    if (length <= 0) return false;
    path.assign(own, own + length);  // the tests' paths are plain ASCII
  }
  if (path.size() + 1 > capacity) return false;
  path.copy(buffer, path.size());
  buffer[path.size()] = L'\0';
  return true;
}

void DisableThreadNotifications(void*) {}

// The host links everything into the program, which is never unloaded.
void KeepLoadedUntilExit() {}

uint32_t SetClassRegistryValue(const wchar_t* path, const wchar_t* name, const wchar_t* value) {
  HostRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  if (PlannedFailure(registry)) return registry.failure;
  const std::wstring key = Folded(path);
  // Parents come into being with their child.
  for (size_t at = key.find(L'\\'); at != std::wstring::npos; at = key.find(L'\\', at + 1)) {
    registry.keys[key.substr(0, at)];
  }
  registry.keys[key][Folded(name)] = value;
  return ERROR_SUCCESS;
}

uint32_t DeleteClassRegistryTree(const wchar_t* path) {
  HostRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  if (PlannedFailure(registry)) return registry.failure;
  const std::wstring key = Folded(path);
  const auto found = registry.keys.find(key);
  if (found == registry.keys.end()) return ERROR_FILE_NOT_FOUND;
  const std::wstring below = key + L'\\';
  auto it = registry.keys.erase(found);
  while (it != registry.keys.end() && it->first.compare(0, below.size(), below) == 0) {
    it = registry.keys.erase(it);
  }
  return ERROR_SUCCESS;
}

bool ClassRegistryKeyExists(const wchar_t* path) { return host::ClassRegistryKeyExists(path); }

namespace host {

bool ClassRegistryKeyExists(const wchar_t* path) {
  HostRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  return registry.keys.count(Folded(path)) != 0;
}

bool ClassRegistryValue(const wchar_t* path, const wchar_t* name, std::wstring& value) {
  HostRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  const auto key = registry.keys.find(Folded(path));
  if (key == registry.keys.end()) return false;
  const auto found = key->second.find(Folded(name));
  if (found == key->second.end()) return false;
  value = found->second;
  return true;
}

size_t ClassRegistryKeyCount() {
  HostRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  return registry.keys.size();
}

void ClearClassRegistry() {
  HostRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.keys.clear();
  registry.successesLeft = -1;
  registry.failure = ERROR_SUCCESS;
}

void FailClassRegistryAfter(int successes, uint32_t error) {
  HostRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.successesLeft = error == ERROR_SUCCESS ? -1 : successes;
  registry.failure = error;
}

void SetModuleFilePath(const wchar_t* path) {
  HostRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.modulePath = path != nullptr ? path : L"";
}

}  // namespace host
}  // namespace platform
