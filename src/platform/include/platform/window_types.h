#pragma once
// The user-interface types and values that the kit's property page and the pages are written
// against: window handles, message parameters, window procedures, and the messages and codes they
// handle. Windows takes them from its own headers; the host declares the same names, layouts and
// values itself (host_sdk/window_types_host.h).

#include "platform/window_system.h"
#include "system/windowing.h"

namespace platform {

// The same window as the text and translation operations of platform/window_system.h take it.
inline WindowHandle AsWindowHandle(HWND window) { return reinterpret_cast<WindowHandle>(window); }

}  // namespace platform
