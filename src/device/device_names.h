#pragma once
// Names of the camera's device objects, and the exported look-ups that list attached cameras.

#include <cstdint>
#include <string>

namespace device {

// "vexlo-<instance>-<product as 4 hex digits>", as the device-name table holds it.
std::wstring DeviceName(unsigned instance, uint16_t productId);
// "\\.\vexlo-<instance>-<product>", the path that opens it.
std::wstring DevicePath(unsigned instance, uint16_t productId);
bool InstancePresent(unsigned instance, uint16_t productId);
// Reads an application's instance string "vexlo-<instance>-<product in hex>".
bool ParseInstanceString(const wchar_t* text, uint16_t& instance, uint16_t& productId);

}  // namespace device

// The module exports these two under their plain names, in the C calling convention, for
// applications that list cameras without building a graph.
extern "C" {
// Writes the instance numbers of the attached cameras, ascending, to instances (16 places) and
// returns how many there are.
int GetDeviceInstance(uint16_t* instances);
// 1 when at least one camera is attached, else 0.
int IsDevicePresent();
}
