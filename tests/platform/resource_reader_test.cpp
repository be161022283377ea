// Reading the fields of compiled resources, and comparing resource ids.

#include "platform/resource_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using platform::ResourceId;
using platform::ResourceReader;

TEST(ResourceReader, ReadsLittleEndianFieldsAndStopsAtTheEnd) {
  const std::vector<uint8_t> bytes = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0x01};
  ResourceReader reader(bytes.data(), bytes.size());
  EXPECT_EQ(reader.Word(), 0x1234);
  EXPECT_EQ(reader.Dword(), 0x12345678u);
  EXPECT_EQ(reader.Short(), -2);
  EXPECT_TRUE(reader.Ok());
  EXPECT_EQ(reader.Word(), 0);  // one byte left: too short
  EXPECT_FALSE(reader.Ok());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.Byte(), 0);  // a failed reader stays failed
}

TEST(ResourceReader, TextsAndIdsInTheirThreeForms) {
  // "Ab", the number 131, "Hi" as a name, no id, then a text whose terminator is missing.
  const std::vector<uint8_t> bytes = {'A', 0, 'b', 0, 0, 0, 0xFF, 0xFF, 131, 0,
                                      'H', 0, 'i', 0, 0, 0, 0,    0,    'x', 0};
  ResourceReader reader(bytes.data(), bytes.size());
  EXPECT_EQ(reader.Text(), L"Ab");
  const ResourceId number = reader.Id();
  EXPECT_TRUE(number.IsNumber());
  EXPECT_EQ(number.number, 131);
  EXPECT_EQ(reader.Id().text, L"Hi");
  const ResourceId none = reader.Id();
  EXPECT_TRUE(none.IsNumber());
  EXPECT_EQ(none.number, 0);
  EXPECT_TRUE(reader.Ok());
  reader.Text();
  EXPECT_FALSE(reader.Ok());
}

TEST(ResourceReader, SurrogatePairsBecomeOneCharacterWhereWideCharactersHoldCodePoints) {
  // U+1F600 as a pair, then a high surrogate without its partner before 'z'.
  const std::vector<uint8_t> bytes = {0x3D, 0xD8, 0x00, 0xDE, 0x3D, 0xD8, 'z', 0, 0, 0};
  ResourceReader reader(bytes.data(), bytes.size());
  const std::wstring text = reader.Text();
  if constexpr (sizeof(wchar_t) == 2) {
    EXPECT_EQ(text, (std::wstring{wchar_t(0xD83D), wchar_t(0xDE00), wchar_t(0xD83D), L'z'}));
  } else {
    EXPECT_EQ(text, (std::wstring{wchar_t(0x1F600), wchar_t(0xD83D), L'z'}));
  }
}

TEST(ResourceReader, CountsBeyondTheBytesFailWithoutReading) {
  const std::vector<uint8_t> bytes = {'a', 0, 'b', 0};
  ResourceReader counted(bytes.data(), bytes.size());
  EXPECT_EQ(counted.CountedText(2), L"ab");
  ResourceReader tooLong(bytes.data(), bytes.size());
  EXPECT_EQ(tooLong.CountedText(SIZE_MAX / 2 + 2), L"");  // would overflow as a byte count
  EXPECT_FALSE(tooLong.Ok());
  ResourceReader skipped(bytes.data(), bytes.size());
  EXPECT_TRUE(skipped.Bytes(5).empty());
  EXPECT_FALSE(skipped.Ok());
}

TEST(ResourceIds, NumbersAndNamesNeverMatchAndNamesIgnoreAsciiCase) {
  EXPECT_TRUE(platform::SameResourceId(131, 131));
  EXPECT_FALSE(platform::SameResourceId(131, 132));
  EXPECT_FALSE(platform::SameResourceId(77, L"77"));
  EXPECT_TRUE(platform::SameResourceId(L"MUI", L"mui"));
  EXPECT_FALSE(platform::SameResourceId(L"MUI", L"MUIX"));
  EXPECT_FALSE(platform::SameResourceId(L"\u00c4", L"\u00e4"));  // only ASCII letters fold
}

}  // namespace
