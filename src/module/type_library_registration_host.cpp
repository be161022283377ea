// The host's module code carries no type library: it is a resource of the Windows module files
// alone, and the host has no system that reads type libraries. Registration has nothing to add.
#include "type_library_registration.h"

HRESULT RegisterTypeLibrary() { return S_OK; }

HRESULT UnregisterTypeLibrary() { return S_OK; }
