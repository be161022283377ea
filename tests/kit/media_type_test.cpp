// The media-type helpers: ownership of format blocks and pUnk, equality and partial matching.
#include "kit/media_type.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "test_source.h"

namespace kit_test {
namespace {

// An IUnknown that only counts its references.
struct CountedUnknown final : IUnknown {
  // Refusing every interface keeps the helpers to AddRef and Release, the two calls this test
  // counts.
  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references); }
  STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--references); }
  // Starts at 1 for the test's own hold. Release doesn't delete at zero, because the object lives
  // on the stack.
  int references = 1;
};

// The count tells who holds pUnk: 1 for the test, 2 with the original, 3 with the copy, 2 once the
// copy is deleted, 3 and 2 again as kept takes and drops it, and 1 after Clear.
TEST(MediaType, CopiesOwnTheirFormatAndHoldPUnk) {
  CountedUnknown unknown;
  CMediaType original;
  ASSERT_EQ(MakeVideoType(kRgb24Format, &original), S_OK);
  original.pUnk = &unknown;
  // The original needs a reference of its own, since Clear releases one below. Without this call
  // the last count would be 0 instead of 1.
  unknown.AddRef();

  AM_MEDIA_TYPE* copy = CreateMediaType(&original);
  ASSERT_NE(copy, nullptr);
  // Equal contents in separate blocks: with a shared block, deleting the copy would free the
  // original's format too.
  EXPECT_NE(copy->pbFormat, original.pbFormat);
  EXPECT_TRUE(MediaTypesEqual(*copy, original));
  EXPECT_EQ(unknown.references, 3);
  DeleteMediaType(copy);
  EXPECT_EQ(unknown.references, 2);
  DeleteMediaType(nullptr);

  CMediaType kept;
  ASSERT_EQ(kept.Set(original), S_OK);
  EXPECT_EQ(unknown.references, 3);
  ASSERT_EQ(MakeVideoType(kRgb32Format, &kept), S_OK) << "replacing lets the old one go";
  EXPECT_EQ(unknown.references, 2);
  // Setting a type from itself must not free the format block before it has been copied.
  EXPECT_EQ(kept.Set(kept), S_OK);
  EXPECT_TRUE(kept.IsValid());
  original.Clear();
  EXPECT_EQ(unknown.references, 1);
  EXPECT_FALSE(original.IsValid());
  EXPECT_EQ(original.pbFormat, nullptr);
  EXPECT_EQ(original.cbFormat, 0u);
}

struct MatchCase {
  const char* name;
  std::function<void(CMediaType&)> pattern;  // changes made to an RGB24 type
  bool partial;
  bool matchesRgb24;
  bool equalToRgb24;
};
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class MatchTest : public ::testing::TestWithParam<MatchCase> {};

// An open field, one holding GUID_NULL, matches anything in partial matching but breaks equality.
// OpenFormat therefore matches RGB24 without being equal to it.
TEST_P(MatchTest, PartialMatchingAndEquality) {
  const MatchCase& c = GetParam();
  CMediaType rgb24;
  MakeVideoType(kRgb24Format, &rgb24);
  CMediaType pattern;
  MakeVideoType(kRgb24Format, &pattern);
  c.pattern(pattern);
  EXPECT_EQ(IsPartialMediaType(pattern), c.partial);
  EXPECT_EQ(MatchesPartialMediaType(rgb24, pattern), c.matchesRgb24);
  EXPECT_EQ(MediaTypesEqual(rgb24, pattern), c.equalToRgb24);
}

// Freeing the block and zeroing both fields together keeps the type consistent, so its later
// cleanup has nothing left to free.
void OpenFormat(CMediaType& type) {
  type.formattype = GUID_NULL;
  CoTaskMemFree(type.pbFormat);
  type.pbFormat = nullptr;
  type.cbFormat = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, MatchTest,
    ::testing::Values(
        MatchCase{"Same", [](CMediaType&) {}, false, true, true},
        MatchCase{"OtherSubtype", [](CMediaType& type) { type.subtype = MEDIASUBTYPE_RGB32; },
                  false, false, false},
        MatchCase{"OtherFormatBytes",
                  [](CMediaType& type) {
                    // Same length and same GUIDs, so only a comparison of the format bytes can
                    // tell this type from RGB24.
                    reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader.biWidth = 9;
                  },
                  false, false, false},
        MatchCase{"ShorterFormat", [](CMediaType& type) { type.cbFormat -= 1; }, false, false,
                  false},
        MatchCase{"OpenFormat", OpenFormat, true, true, false},
        MatchCase{"OpenSubtypeAndFormat",
                  [](CMediaType& type) {
                    OpenFormat(type);
                    type.subtype = GUID_NULL;
                  },
                  true, true, false},
        MatchCase{"OpenSubtypeOtherMajor",
                  [](CMediaType& type) {
                    OpenFormat(type);
                    type.subtype = GUID_NULL;
                    // A subtype GUID serves as the major type because it differs from video; open
                    // subtype and format can't make up for that mismatch.
                    type.majortype = MEDIASUBTYPE_RGB32;
                  },
                  true, false, false},
        MatchCase{"EverythingOpen", [](CMediaType& type) { type.Clear(); }, true, true, false}),
    [](const ::testing::TestParamInfo<MatchCase>& param) { return param.param.name; });

}  // namespace
}  // namespace kit_test
