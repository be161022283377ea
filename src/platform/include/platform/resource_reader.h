#pragma once
// Reads the fields of compiled resources (resource files, dialog templates, string tables):
// little-endian numbers, UTF-16 texts and name-or-number fields, never past the end of the bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/resource_id.h"

namespace platform {

class ResourceReader {
 public:
  ResourceReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // False once a read ran past the end; such reads give zeros and empty texts.
  bool Ok() const { return ok_; }
  size_t Offset() const { return offset_; }
  bool AtEnd() const { return offset_ >= size_; }

  uint8_t Byte();
  uint16_t Word();
  uint32_t Dword();
  int16_t Short() { return static_cast<int16_t>(Word()); }
  // A zero-terminated UTF-16 text.
  std::wstring Text();
  // A UTF-16 text of the given number of code units.
  std::wstring CountedText(size_t units);
  // A name-or-number field: 0 for none, 0xFFFF and a number, or a zero-terminated text.
  ResourceId Id();
  std::vector<uint8_t> Bytes(size_t count);
  void Skip(size_t bytes);
  // Moves on to the next multiple of alignment, counted from the first byte.
  void Align(size_t alignment);

 private:
  // Whether bytes more can be read; marks the reader failed when not.
  bool Take(size_t bytes);
  void Fail();
  // The rest of a zero-terminated text whose first code unit was already read.
  std::wstring TextFrom(uint16_t first);

  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
  bool ok_ = true;
};

}  // namespace platform
