#pragma once
// The application's notification that the camera's exposure time or gain was programmed.

#include "platform/calling_convention.h"

using ExposureCallback = void(RQ_STDCALL*)(void* argument);
