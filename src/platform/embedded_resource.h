#pragma once
// The table of resources that the host build compiles into the program, generated from the files
// under resources/ (the Windows build carries the same files as real resources instead).

#include <cstddef>
#include <cstdint>

namespace platform {

struct EmbeddedResource {
  const wchar_t* type;
  const wchar_t* name;
  const uint8_t* data;
  size_t size;
};

extern const EmbeddedResource kEmbeddedResources[];
extern const size_t kEmbeddedResourceCount;

}  // namespace platform
