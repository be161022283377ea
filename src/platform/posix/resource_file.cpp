#include "platform/resource_file.h"

#include "platform/resource_reader.h"

namespace platform {

namespace {

// Headers and data of a resource file start on 4-byte boundaries.
constexpr size_t kEntryAlignment = 4;

}  // namespace

bool FindResourceInFile(const uint8_t* file, size_t size, const ResourceId& type,
                        const ResourceId& name, ResourceBytes& out) {
  ResourceReader entries(file, size);
  while (!entries.AtEnd()) {
    // Each entry: data size, header size, type, name, then fields this search does not need.
    const size_t start = entries.Offset();
    const uint32_t dataSize = entries.Dword();
    const uint32_t headerSize = entries.Dword();
    const ResourceId entryType = entries.Id();
    const ResourceId entryName = entries.Id();
    if (!entries.Ok() || headerSize > size - start || dataSize > size - start - headerSize) {
      return false;
    }
    const size_t dataStart = start + headerSize;
    if (SameResourceId(entryType, type) && SameResourceId(entryName, name)) {
      out = {file + dataStart, dataSize};
      return true;
    }
    entries.Skip(dataStart + dataSize - entries.Offset());
    entries.Align(kEntryAlignment);
  }
  return false;
}

}  // namespace platform
