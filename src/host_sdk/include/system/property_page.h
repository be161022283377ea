#pragma once
// The property-page interfaces a property frame and its pages speak (IPropertyPage,
// IPropertyPageSite, PROPPAGEINFO), and the user-interface types they use. Windows takes them from
// its own headers; the host declares the same names, layouts, slot orders and values itself.

#include "system/com.h"
#include "system/windowing.h"

#ifdef _WIN32
#include <ocidl.h>
#else
#include "host_sdk/property_page_host.h"
#endif
