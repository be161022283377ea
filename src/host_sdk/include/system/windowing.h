#pragma once
// The window system's user-interface types and values: window handles, message parameters, window
// procedures, and the messages and codes they handle. Windows takes them from its own headers; the
// host declares the same names, layouts and values itself.

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#else
#include "host_sdk/window_types_host.h"
#endif
