#pragma once
// The entry points that the module exports, as the module's own code declares them: the four of an
// in-process COM server and the module entry routine. Windows programs reach them through the
// system (or by name in the module file); the host's tests, which link the module's code, call them
// directly.

#include "system/com.h"

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** object);
STDAPI DllCanUnloadNow();
STDAPI DllRegisterServer();
STDAPI DllUnregisterServer();
extern "C" BOOL WINAPI DllMain(void* module, DWORD reason, void* reserved);
