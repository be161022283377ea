#include "platform/module_string.h"

#include "platform/module_resource.h"
#include "platform/resource_reader.h"

namespace platform {

namespace {

// The table is kept in blocks of 16 texts; block n + 1 holds the ids 16 n to 16 n + 15, each as a
// count of UTF-16 code units followed by that many units.
constexpr int kStringsPerBlock = 16;
constexpr int kLastStringId = 0xFFFF;

}  // namespace

std::wstring LoadModuleString(int id) {
  if (id < 0 || id > kLastStringId) return {};
  ResourceBytes block{};
  if (!FindModuleResource(kResourceTypeString, id / kStringsPerBlock + 1, block)) return {};
  ResourceReader reader(block.data, block.size);
  for (int index = 0; index < id % kStringsPerBlock; ++index) reader.Skip(2u * reader.Word());
  std::wstring text = reader.CountedText(reader.Word());
  return reader.Ok() ? text : std::wstring();
}

}  // namespace platform
