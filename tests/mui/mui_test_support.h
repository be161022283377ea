#pragma once
// Helpers shared by the string table tests.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/module_resource.h"

namespace mui_test {

// The table the program carries, as raw bytes.
inline std::vector<uint8_t> ModuleTable() {
  platform::ResourceBytes resource{};
  if (!platform::FindModuleResource(L"MUI", L"MUI", resource)) return {};
  return {resource.data, resource.data + resource.size};
}

// UTF-16 little-endian bytes of text, with the byte-order mark when asked.
inline std::vector<uint8_t> Utf16(const std::u16string& text, bool withMark = true) {
  std::vector<uint8_t> bytes;
  if (withMark) bytes = {0xFF, 0xFE};
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

}  // namespace mui_test
