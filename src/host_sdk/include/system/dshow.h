#pragma once
// The DirectShow types, identifiers and codes the system is written against. Windows takes them
// from its own headers; the host declares the same names, layouts, slot orders and values itself.

#include "system/com.h"

#ifdef _WIN32
// strmif.h first: the others build on its types.
#include <strmif.h>
// clang-format off
#include <amvideo.h>
#include <evcode.h>
#include <olectl.h>
#include <uuids.h>
#include <vfwmsgs.h>
// clang-format on
#else
#include "host_sdk/dshow_host.h"
#endif
