#include "platform/temporary_name.h"

#include <gtest/gtest.h>

#include "platform/process.h"

namespace platform {
namespace {

// Which names count as a temporary of "folder/picture.bmp", and which writer each names: a name
// that decides whether a file of the user's is removed must be read exactly.
TEST(TemporaryName, NamesItsWriterAndIsReadBackExactly) {
  const std::string target = "folder/picture.bmp";
  const std::string fresh = NewTemporaryName(target);
  ASSERT_EQ(fresh.rfind("folder/", 0), 0u);
  const std::string name = fresh.substr(7);
  EXPECT_TRUE(IsTemporaryNameOf(name, target));
  EXPECT_EQ(TemporaryWriter(name, target), CurrentProcessId());

  const struct {
    const char* name;
    bool temporary;
    std::optional<uint32_t> writer;
  } cases[] = {
      {".picture.bmp.rqtmp-123-a1b2c3", true, 123u},
      {".picture.bmp.rqtmp-4294967295-zzzzzz", true, 4294967295u},
      {".picture.bmp.rqtmp-a1b2c3", true, std::nullopt},  // made before the writer was named
      {".picture.bmp.rqtmp-4294967296-a1b2c3", true, std::nullopt},  // no process has that id
      {".picture.bmp.rqtmp--a1b2c3", false, std::nullopt},
      {".picture.bmp.rqtmp-12x-a1b2c3", false, std::nullopt},
      {".picture.bmp.rqtmp-12345678901-a1b2c3", false, std::nullopt},
      {".picture.bmp.rqtmp-123-A1B2C3", false, std::nullopt},
      {".picture.bmp.rqtmp-123-a1b2c", false, std::nullopt},
      {".picture.bmp.rqtmp-a1b2c3d", false, std::nullopt},
      {".other.bmp.rqtmp-123-a1b2c3", false, std::nullopt},
      {"picture.bmp", false, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsTemporaryNameOf(c.name, target), c.temporary) << c.name;
    EXPECT_EQ(TemporaryWriter(c.name, target), c.writer) << c.name;
  }
}

}  // namespace
}  // namespace platform
