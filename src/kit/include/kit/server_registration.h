#pragma once
// The registry half of an in-process server's registration: for every class of a table, the key
// "CLSID\{...}" under the classes root with the class name as its default value, and below it
// "InprocServer32" with the module's full path and "ThreadingModel" = "Both".
//
// Threads: the registering program's thread (regsvr32 and the like); nothing is shared.

#include "kit/class_factory.h"

// Writes every class's keys; the first registry failure ends the loop and comes back as the
// HRESULT of its Win32 error.
HRESULT RegisterServers(const FactoryTable& table, const wchar_t* modulePath);
// Deletes every class's key with everything below it, deepest first; a key that is not there
// counts as deleted. The first other failure ends the loop.
HRESULT UnregisterServers(const FactoryTable& table);
