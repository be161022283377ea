#include "pgm_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace cli {
namespace {

TEST(PgmWriter, WritesHeaderAndPictureTopRowFirst) {
  // Buffer row 0 is the picture's bottom row, so it must come last in the file.
  const uint8_t frame[] = {1, 2, 3, 4, 5, 6};  // three rows of two
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(WritePgm(file, 2, 3, frame));
  std::rewind(file);
  std::string content(64, '\0');
  content.resize(std::fread(&content[0], 1, content.size(), file));
  std::fclose(file);
  EXPECT_EQ(content, std::string("P5\n2 3\n255\n\x05\x06\x03\x04\x01\x02", 17));
  EXPECT_EQ(content.size(), PgmFileBytes(2, 3));
}

}  // namespace
}  // namespace cli
