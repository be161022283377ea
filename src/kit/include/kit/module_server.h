#pragma once
// The kit's halves of a filter module's exported entry points, over the module's class table
// g_Templates (g_cTemplates entries), which the module defines. The module's exports call these
// and add their own steps.
//
// Threads: the entry routine runs under the system's loader lock; the others on any thread.

#include "kit/class_factory.h"

extern const CFactoryTemplate g_Templates[];
extern const int g_cTemplates;

// DllGetClassObject: a class factory for one of the table's classes.
HRESULT KitDllGetClassObject(REFCLSID clsid, REFIID riid, void** object);
// DllCanUnloadNow.
HRESULT KitDllCanUnloadNow();
// Server keys for every class, then the filters' setup data into the default filter category;
// the first failure is returned and the rest skipped.
HRESULT KitDllRegisterServer();
// The filters out of the default filter category, then the server keys deleted.
HRESULT KitDllUnregisterServer();

// The module entry routine: on attach it keeps the module handle, turns off the per-thread
// notifications and calls each init routine with TRUE; on detach it calls them with FALSE.
BOOL KitDllEntryPoint(void* module, DWORD reason);
// The handle the entry routine kept; null before it ran (a program, or a test).
void* KitModuleHandle();
