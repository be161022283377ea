// Finding resources in the compiled resource file that the host build embeds.

#include "platform/resource_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/embedded_resource.h"

namespace {

using platform::ResourceBytes;

bool FindIn(const std::vector<uint8_t>& file, const platform::ResourceId& type,
            const platform::ResourceId& name, ResourceBytes& out) {
  return platform::FindResourceInFile(file.data(), file.size(), type, name, out);
}

// The copy is made once and kept, so pointers found in it stay valid between calls and can be
// subtracted from its data().
const std::vector<uint8_t>& EmbeddedFile() {
  static const std::vector<uint8_t> file(
      platform::kEmbeddedResourceFile,
      platform::kEmbeddedResourceFile + platform::kEmbeddedResourceFileSize);
  return file;
}

TEST(ResourceFile, FindsNumberedAndNamedResources) {
  ResourceBytes dialog{};
  ASSERT_TRUE(FindIn(EmbeddedFile(), platform::kResourceTypeDialog, 143, dialog));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(dialog.data) % 4, 0u);
  ResourceBytes table{};
  ASSERT_TRUE(FindIn(EmbeddedFile(), L"mui", L"Mui", table));  // names ignore case
  EXPECT_EQ(table.data[0], 0xFF);                              // the table's byte-order mark
  EXPECT_GT(table.size, 16000u);
  ResourceBytes missing{};
  EXPECT_FALSE(FindIn(EmbeddedFile(), platform::kResourceTypeDialog, 144, missing));
  // The text "143" is a name and must not match the number 143 found above.
  EXPECT_FALSE(FindIn(EmbeddedFile(), platform::kResourceTypeDialog, L"143", missing));
}

TEST(ResourceFile, CutFileNeverGivesBytesPastItsEnd) {
  // The last resource of the file, searched in every cut of it.
  ResourceBytes whole{};
  ASSERT_TRUE(FindIn(EmbeddedFile(), platform::kResourceTypeGroupCursor, 131, whole));
  // Offset just past the resource's last byte, and so the shortest cut that still holds it whole.
  const size_t end = static_cast<size_t>(whole.data + whole.size - EmbeddedFile().data());
  for (size_t size = 0; size < EmbeddedFile().size(); ++size) {
    // A vector of exactly the cut's size puts the missing bytes outside the allocation, where a
    // memory checker can notice a read of them.
    const std::vector<uint8_t> cut(EmbeddedFile().begin(), EmbeddedFile().begin() + size);
    ResourceBytes found{};
    const bool present = FindIn(cut, platform::kResourceTypeGroupCursor, 131, found);
    // Cuts shorter than end must report nothing rather than a shortened resource; from end on, the
    // resource must be found.
    EXPECT_EQ(present, size >= end) << size;
    if (present) {
      EXPECT_LE(found.data + found.size, cut.data() + cut.size());
    }
  }
}

}  // namespace
