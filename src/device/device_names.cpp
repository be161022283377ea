#include "device/device_names.h"

#include <cstdio>
#include <cwchar>

#include "device/device_backend.h"
#include "device/link_protocol.h"

namespace device {
namespace {
std::wstring Widen(const char* text) {
  std::wstring wide;
  for (; *text != '\0'; ++text) wide.push_back(static_cast<wchar_t>(*text));
  return wide;
}
}  // namespace

std::wstring DeviceName(unsigned instance, uint16_t productId) {
  char name[64];
  std::snprintf(name, sizeof name, "vexlo-%u-%04x", instance, unsigned{productId});
  return Widen(name);
}

std::wstring DevicePath(unsigned instance, uint16_t productId) {
  return L"\\\\.\\" + DeviceName(instance, productId);
}

bool InstancePresent(unsigned instance, uint16_t productId) {
  return ActiveDeviceDriver().DeviceNamePresent(DeviceName(instance, productId));
}

bool ParseInstanceString(const wchar_t* text, uint16_t& instance, uint16_t& productId) {
  if (text == nullptr || text[0] == L'\0') return false;
  // Read in place: the format decides how far the string is read, so whatever follows the two
  // numbers, of any length and in any characters, is never looked at.
  unsigned short number = 0;
  unsigned short product = 0;
  if (std::swscanf(text, L"vexlo-%hu-%4hx", &number, &product) != 2) return false;
  instance = number;
  productId = product;
  return true;
}

}  // namespace device

int GetDeviceInstance(uint16_t* instances) {
  int found = 0;
  for (unsigned n = 0; n < device::kInstanceCount; ++n) {
    if (!device::InstancePresent(n, device::kProductId)) continue;
    if (instances != nullptr) instances[found] = static_cast<uint16_t>(n);
    ++found;
  }
  return found;
}

int IsDevicePresent() {
  for (unsigned n = 0; n < device::kInstanceCount; ++n) {
    if (device::InstancePresent(n, device::kProductId)) return 1;
  }
  return 0;
}
