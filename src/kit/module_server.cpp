/*
 * Connects a module's entry points to the kit. The entry routine stores the module handle, from
 * which KitDllRegisterServer later gets the path written to the registry. Class lookup and
 * registration see g_Templates through ModuleTable. Unregistering takes the two registration
 * halves in reverse order.
 */
#include "kit/module_server.h"

#include "kit/filter_registration.h"
#include "kit/server_registration.h"
#include "platform/server_system.h"

namespace {

// Longer than any path the system hands a module.
constexpr size_t kModulePathCapacity = 1024;

void* g_module = nullptr;

FactoryTable ModuleTable() { return FactoryTable{g_Templates, g_cTemplates}; }

void CallInitRoutines(BOOL loading) {
  for (int i = 0; i < g_cTemplates; ++i) {
    if (g_Templates[i].init != nullptr) g_Templates[i].init(loading, g_Templates[i].clsid);
  }
}

}  // namespace

HRESULT KitDllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
  return GetClassObjectFrom(ModuleTable(), clsid, riid, object);
}

HRESULT KitDllCanUnloadNow() { return CanUnloadNow(); }

HRESULT KitDllRegisterServer() {
  wchar_t path[kModulePathCapacity];
  if (!platform::ModuleFilePath(g_module, path, kModulePathCapacity)) return E_FAIL;
  const HRESULT result = RegisterServers(ModuleTable(), path);
  // A failure here leaves the filter category untouched.
  if (FAILED(result)) return result;
  return RegisterFilters(ModuleTable(), true);
}

HRESULT KitDllUnregisterServer() {
  const HRESULT result = RegisterFilters(ModuleTable(), false);
  // The server keys stay in place when the filters could not be removed.
  if (FAILED(result)) return result;
  return UnregisterServers(ModuleTable());
}

BOOL KitDllEntryPoint(void* module, DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) {
    // Stored before the init routines run, so they can already call KitModuleHandle.
    g_module = module;
    platform::DisableThreadNotifications(module);
    CallInitRoutines(TRUE);
  } else if (reason == DLL_PROCESS_DETACH) {
    CallInitRoutines(FALSE);
  }
  return TRUE;
}

void* KitModuleHandle() { return g_module; }
