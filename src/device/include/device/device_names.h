#pragma once
// Names of the camera's device objects, and the exported look-ups that list attached cameras
// (declared in the public API).

#include <cstdint>
#include <string>

#include "rq5500/rq5500_devices.h"  // the exported look-ups, which device_names.cpp defines

namespace device {

// "vexlo-<instance>-<product as 4 hex digits>", as the device-name table holds it.
std::wstring DeviceName(unsigned instance, uint16_t productId);
// "\\.\vexlo-<instance>-<product>", the path that opens it.
std::wstring DevicePath(unsigned instance, uint16_t productId);
bool InstancePresent(unsigned instance, uint16_t productId);
// Reads an application's instance string "vexlo-<instance>-<product in hex>".
bool ParseInstanceString(const wchar_t* text, uint16_t& instance, uint16_t& productId);

}  // namespace device
