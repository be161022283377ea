#pragma once
// The module's type library, the control interfaces for languages that read type libraries: the
// resource TYPELIB 1 of the module's file, registered for that file's path so that the system
// finds it by its library id. One step each of the module's registration and unregistration.
//
// Threads: any thread that may call the system's registry; the steps keep no state.

#include "system/com.h"

// The library as the module file carries it, in the registry for the file's bitness.
HRESULT RegisterTypeLibrary();
// The file's bitness's registration removed; S_OK when there is none, like the kit's steps when
// their keys are gone already.
HRESULT UnregisterTypeLibrary();
