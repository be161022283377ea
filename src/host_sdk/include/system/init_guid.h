#pragma once
// Included first by the one translation unit that defines a set of GUIDs: every DEFINE_GUID after
// it defines its GUID instead of declaring it, as the Windows headers' <initguid.h> arranges.

#if defined(_WIN32)
#include <objbase.h>  // first, so that the system's own GUIDs stay declarations
// The order matters: the switch applies to the DEFINE_GUID lines that follow it.
#include <initguid.h>
#else
#define INITGUID
#include "host_sdk/com_host.h"
#endif
