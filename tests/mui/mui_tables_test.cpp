// Building the lookup maps from the table bytes: which language an id selects, what the shipped
// table holds, and that bad bytes leave everything English.

#include "mui/mui_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "mui_test_support.h"

namespace {

using mui_test::ModuleTable;
using mui_test::Utf16;

// Feeds table bytes to the builder and inspects the two maps it fills: languages, from id to short
// name, and strings, from English text to translation. Cases on the shipped table pin its counts
// and entries, small tables written in place pin the reading rules, and bad bytes must end in
// false without strings. Each build gets a fresh MuiTables, so no result carries over. Translation
// looks a text up without inserting it; its pointer leads into the map and is valid only while the
// tables live, and it is null when there is no entry.
const wchar_t* Translation(const MuiTables& tables, const wchar_t* english) {
  const auto found = tables.strings.find(english);
  return found == tables.strings.end() ? nullptr : found->second.c_str();
}

// What one language id must give. The result and the count are separate because a listed language
// can lack texts: 0x040c gives true with 0 translations, 0x0409 gives false with 0.
struct LanguageCase {
  uint16_t langId;
  bool found;
  size_t translations;
  const wchar_t* exposure;  // translation of "Exposure", or null
};

// The test framework finds this overload by argument type and shows the id in hex in its messages
// instead of the raw bytes of the struct.
void PrintTo(const LanguageCase& c, std::ostream* out) { *out << std::hex << c.langId; }

class ShippedTableLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(ShippedTableLanguage, SelectsTheListedLanguage) {
  const LanguageCase& c = GetParam();
  const std::vector<uint8_t> bytes = ModuleTable();
  ASSERT_FALSE(bytes.empty());
  MuiTables tables;
  EXPECT_EQ(MuiBuildTables(bytes.data(), bytes.size(), c.langId, tables), c.found);
  // The language list does not depend on the id: all 30 are read even for 0x0409, which selects
  // none of them. Only the strings follow the selection.
  EXPECT_EQ(tables.languages.size(), 30u);
  EXPECT_EQ(tables.strings.size(), c.translations);
  const wchar_t* exposure = Translation(tables, L"Exposure");
  if (c.exposure == nullptr) {
    EXPECT_EQ(exposure, nullptr);
  } else {
    ASSERT_NE(exposure, nullptr);
    EXPECT_STREQ(exposure, c.exposure);
  }
}

// An id selects by its four digits or by its last two. 0x0407 and 0x0807 both end in 07 and give
// German, while 0x0804 and 0x0404 share the ending 04 but give different languages, so those need
// all four digits.
INSTANTIATE_TEST_SUITE_P(
    Ids, ShippedTableLanguage,
    testing::Values(LanguageCase{0x0804, true, 73, L"\u66dd\u5149"},  // "hans" by four digits
                    LanguageCase{0x1004, true, 73, L"\u66dd\u5149"},
                    LanguageCase{0x0c04, true, 0, nullptr},  // "hant": listed, nothing translated
                    LanguageCase{0x1404, true, 0, nullptr}, LanguageCase{0x0404, true, 0, nullptr},
                    LanguageCase{0x0407, true, 55, L"Belichtung"},  // "de" by two digits
                    LanguageCase{0x0807, true, 55, L"Belichtung"},
                    LanguageCase{0x040e, true, 55, L"Expoz\u00edci\u00f3"},
                    LanguageCase{0x0415, true, 55, L"Ekspozycja"},
                    LanguageCase{0x040c, true, 0, nullptr},   // "fr": listed, nothing translated
                    LanguageCase{0x0409, false, 0, nullptr},  // English is not listed
                    LanguageCase{0x0400, false, 0, nullptr}),
    [](const testing::TestParamInfo<LanguageCase>& param) {
      static constexpr char kDigits[] = "0123456789abcdef";
      std::string name = "Id";
      // Takes the hex digits from the top down: 0x040e yields 0, 4, 0 and e at shifts 12, 8, 4 and
      // 0, hence "Id040e". Test names must be unique and made of letters and digits.
      for (int shift = 12; shift >= 0; shift -= 4)
        name += kDigits[(param.param.langId >> shift) & 0xF];
      return name;
    });

TEST(ShippedTable, EveryEntryHasChineseAndTheSameEntriesHaveGermanHungarianAndPolish) {
  const std::vector<uint8_t> bytes = ModuleTable();
  MuiTables chinese, german, hungarian, polish;
  ASSERT_TRUE(MuiBuildTables(bytes.data(), bytes.size(), 0x0804, chinese));
  ASSERT_TRUE(MuiBuildTables(bytes.data(), bytes.size(), 0x0407, german));
  ASSERT_TRUE(MuiBuildTables(bytes.data(), bytes.size(), 0x040e, hungarian));
  ASSERT_TRUE(MuiBuildTables(bytes.data(), bytes.size(), 0x0415, polish));
  // One direction is enough. The cases above pin German, Hungarian and Polish at 55 entries each,
  // so if every German key is in the other two, the key sets are equal. Chinese has 73, which
  // leaves 18 texts without German; three of them are checked at the end.
  for (const auto& [english, translation] : german.strings) {
    EXPECT_EQ(chinese.strings.count(english), 1u);
    EXPECT_EQ(hungarian.strings.count(english), 1u);
    EXPECT_EQ(polish.strings.count(english), 1u);
    EXPECT_FALSE(translation.empty());
  }
  for (const wchar_t* english : {L"Exposure", L"Misc", L"Defaults", L"OK"}) {
    EXPECT_NE(Translation(german, english), nullptr) << english;
  }
  for (const wchar_t* english : {L"Histogram", L"Range:", L"Exposure Time"}) {
    EXPECT_EQ(Translation(german, english), nullptr) << english;
    EXPECT_NE(Translation(chinese, english), nullptr) << english;
  }
}

TEST(ShippedTable, KeysAreTheDecodedEnglishTexts) {
  const std::vector<uint8_t> bytes = ModuleTable();
  MuiTables german;
  ASSERT_TRUE(MuiBuildTables(bytes.data(), bytes.size(), 0x0407, german));
  ASSERT_NE(Translation(german, L"&Color"), nullptr);
  EXPECT_STREQ(Translation(german, L"&Color"), L"&Farbe");
  // The ampersand is escaped in the XML, but a control carries the plain text, so only the decoded
  // form may serve as key.
  EXPECT_EQ(Translation(german, L"&amp;Color"), nullptr);
  const wchar_t* onePush = Translation(
      german,
      L"Move the ROI (marked by blinking rectangle) to the blank part of the sample before you "
      L"click the \"One Push\" button.");
  ASSERT_NE(onePush, nullptr);
  // The quotation marks around the button's name must survive the reading, in the translation as
  // in the key.
  EXPECT_NE(std::wstring(onePush).find(L"\"Einmalabgleich\""), std::wstring::npos);
  // Exact keys: no folding of case or trailing blanks.
  EXPECT_EQ(Translation(german, L"exposure"), nullptr);
  EXPECT_EQ(Translation(german, L"Exposure "), nullptr);
}

TEST(ShippedTable, WithoutTheByteOrderMarkReadsTheSameTexts) {
  const std::vector<uint8_t> bytes = ModuleTable();
  ASSERT_GE(bytes.size(), 2u);
  // Makes sure that the two bytes dropped next are the mark. Otherwise the copy would lose its
  // first character and the comparison would test something else.
  ASSERT_EQ(bytes[0], 0xFF);
  const std::vector<uint8_t> unmarked(bytes.begin() + 2, bytes.end());
  MuiTables marked, plain;
  ASSERT_TRUE(MuiBuildTables(bytes.data(), bytes.size(), 0x0407, marked));
  ASSERT_TRUE(MuiBuildTables(unmarked.data(), unmarked.size(), 0x0407, plain));
  EXPECT_EQ(plain.strings, marked.strings);
}

TEST(ShippedTable, AtAnOddAddressOrWithAnOddSizeReadsTheSameTexts) {
  const std::vector<uint8_t> bytes = ModuleTable();
  // One extra byte in front moves the text to an odd address, and one behind it makes the size
  // passed below odd.
  std::vector<uint8_t> shifted(bytes.size() + 2);
  std::copy(bytes.begin(), bytes.end(), shifted.begin() + 1);
  shifted.back() = 0x3C;  // a stray last byte that halving the size drops
  MuiTables reference, odd;
  ASSERT_TRUE(MuiBuildTables(bytes.data(), bytes.size(), 0x0804, reference));
  // The range starts at the shifted text and ends with the stray byte, so both irregularities are
  // tried in one call.
  ASSERT_TRUE(MuiBuildTables(shifted.data() + 1, bytes.size() + 1, 0x0804, odd));
  EXPECT_EQ(odd.strings, reference.strings);
}

TEST(Table, LaterDuplicatesAreIgnoredAndOtherNodesSkipped) {
  const std::vector<uint8_t> bytes = Utf16(
      u"<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<mui>\r\n"
      u"<lang id=\"07\" name=\"de\"/><lang id=\"07\" name=\"xx\"/><lang id=\"08\"/>\r\n"
      u"<!-- a comment --><other en=\"Gain:\" de=\"Nein\"/><?str en=\"Gain:\"?>\r\n"
      u"<str en=\"Gain:\" de=\"Verst\u00e4rkung:\"/><str en=\"Gain:\" de=\"Doppelt\"/>"
      u"<str en=\"Auto\"/><str de=\"Ohne Schl\u00fcssel\"/>"
      u"<str en=\"Outer\" de=\"Au\u00dfen\"><str en=\"Inner\" de=\"Innen\"/></str>\r\n"
      u"<str en=\"Hi \U0001F600\" de=\"&#x1F600; &lt;ok&gt;\"/></mui>\r\n");
  MuiTables tables;
  ASSERT_TRUE(MuiBuildTables(bytes.data(), bytes.size(), 0x0407, tables));
  // The first 07 wins over the later "xx", and 08 is left out because it has no name.
  EXPECT_EQ(tables.languages, (MuiTextMap{{L"07", L"de"}}));
  // "Gain:" keeps its first translation, and neither the element of another name nor the
  // processing instruction supplies one. "Auto" lacks German, one entry lacks its key, and "Inner"
  // sits inside another entry instead of directly under the root, so none of these appears. The
  // emoji is a surrogate pair in the input and must come out as the platform's wide characters,
  // whether written directly or as a character reference.
  EXPECT_EQ(tables.strings, (MuiTextMap{{L"Gain:", L"Verst\u00e4rkung:"},
                                        {L"Outer", L"Au\u00dfen"},
                                        {L"Hi \U0001F600", L"\U0001F600 <ok>"}}));
}

TEST(Table, IdsAreMatchedInLowerCaseOnly) {
  const std::vector<uint8_t> bytes = Utf16(
      u"<mui><lang id=\"0C04\" name=\"hant\"/><lang id=\"0A\" name=\"es\"/>"
      u"<str en=\"Gain:\" hant=\"x\" es=\"Ganancia:\"/></mui>");
  // The digits of the id are compared in lower case: 0c04 does not match the table's 0C04, and the
  // ending 0a of the second id does not match 0A.
  for (const uint16_t langId : {uint16_t{0x0c04}, uint16_t{0x0c0a}}) {
    MuiTables tables;
    EXPECT_FALSE(MuiBuildTables(bytes.data(), bytes.size(), langId, tables));
    EXPECT_TRUE(tables.strings.empty());
  }
}

TEST(Table, ExternalEntitiesAreNeverFetched) {
  const std::vector<uint8_t> bytes = Utf16(
      u"<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"
      u"<!DOCTYPE mui [<!ENTITY secret SYSTEM \"file:///etc/hostname\">"
      u"<!ENTITY word \"Wort\">]>\r\n"
      u"<mui><lang id=\"07\" name=\"de\"/><str en=\"Gain:\" de=\"&secret;&word;\"/></mui>");
  MuiTables tables;
  // The result is left unchecked, because the table may be refused or accepted here. What counts
  // is the text that gets through.
  MuiBuildTables(bytes.data(), bytes.size(), 0x0407, tables);
  // With no entry the loop does not run, which also passes. If there is one, both references must
  // stand unexpanded, even the internal one that needs no file.
  for (const auto& [english, translation] : tables.strings) {
    EXPECT_EQ(translation, L"&secret;&word;");
  }
}

TEST(Table, HugeAttributesAreRead) {
  // 1 << 20 is 1,048,576 characters, so each attribute takes 2 MiB in UTF-16.
  const std::u16string huge(1 << 20, u'x');
  const std::vector<uint8_t> bytes = Utf16(u"<mui><lang id=\"07\" name=\"de\"/><str en=\"" + huge +
                                           u"\" de=\"" + huge + u"y\"/></mui>");
  MuiTables tables;
  ASSERT_TRUE(MuiBuildTables(bytes.data(), bytes.size(), 0x0407, tables));
  ASSERT_EQ(tables.strings.size(), 1u);
  EXPECT_EQ(tables.strings.begin()->first.size(), huge.size());
  // The added "y" makes the translation one character longer than the key, so a mix-up of the two
  // would show.
  EXPECT_EQ(tables.strings.begin()->second.size(), huge.size() + 1);
}

struct BadInput {
  const char* what;
  std::vector<uint8_t> bytes;
};

// Several inputs hold complete entries beside their fault, so a builder that kept what it had read
// before the error would leave a translation behind. Cutting 20 bytes, for example, takes just ten
// characters off the end of the shipped table, after nearly all of it has been read.
std::vector<BadInput> BadInputs() {
  const std::vector<uint8_t> table = ModuleTable();
  return {
      {"empty", {}},
      {"one byte, the first of a mark", {0xFF}},
      {"only the mark", {0xFF, 0xFE}},
      {"mark and half a character", {0xFF, 0xFE, 0x3C}},
      {"truncated", std::vector<uint8_t>(table.begin(), table.begin() + table.size() / 2)},
      {"last character cut", std::vector<uint8_t>(table.begin(), table.end() - 20)},
      {"UTF-8 text", {'<', 'm', 'u', 'i', '>', '<', '/', 'm', 'u', 'i', '>'}},
      {"malformed", Utf16(u"<mui><lang id=\"07\" name=\"de\"><str en=\"OK\" de=\"Gut\"/></mui>")},
      {"unclosed attribute", Utf16(u"<mui><lang id=\"07\" name=\"de/></mui>")},
      {"no root", Utf16(u"<!-- nothing -->")},
      {"another root", Utf16(u"<strings><lang id=\"07\" name=\"de\"/><str en=\"OK\" de=\"Gut\"/>"
                             u"</strings>")},
      {"random bytes", {0xFF, 0xFE, 0x00, 0xD8, 0x3C, 0x00, 0xFF, 0xDF, 0x00, 0x00, 0x26, 0x00}},
  };
}

TEST(Table, BadInputLeavesNoTranslation) {
  for (const BadInput& input : BadInputs()) {
    MuiTables tables;
    // An exact-size copy on the heap, so that a read past the end is caught by the sanitizer.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[std::max<size_t>(input.bytes.size(), 1)]);
    // For the empty input this copies nothing: one byte is allocated, but the size passed below is
    // 0.
    std::copy(input.bytes.begin(), input.bytes.end(), exact.get());
    EXPECT_FALSE(MuiBuildTables(exact.get(), input.bytes.size(), 0x0407, tables)) << input.what;
    // Only the strings have to be empty after a failure; the language list is not pinned here.
    EXPECT_TRUE(tables.strings.empty()) << input.what;
  }
}

}  // namespace
