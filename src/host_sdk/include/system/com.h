#pragma once
// The COM basics the system is written against. Windows takes them from its own headers; the host
// declares the same names, slot orders and values itself.

#ifdef _WIN32
#include <objbase.h>
#include <unknwn.h>
#include <windows.h>
#else
#include "host_sdk/com_host.h"
#endif
