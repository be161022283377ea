// The kit's enumerators, IEnumPins and IEnumMediaTypes, over the same cases: walking, skipping,
// resetting, cloning, and falling out of step when the list changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/media_type.h"
#include "kit_fixture.h"

namespace kit_test {
namespace {

// Cuts each wide character down to a char, which is right only for plain ASCII names such as the
// pins' here.
std::string Narrow(const wchar_t* text) { return std::string(text, text + std::wcslen(text)); }

// Tells the typed tests how to work with pins: how to get the enumerator, change the list under
// it, and turn an item into a comparable key. TypeList has the same members, so one test body
// serves both.
struct PinList {
  using Enumerator = IEnumPins;
  using Item = IPin*;
  static void Prepare(TestSource& source) { source.AddSecondPin(); }
  static HRESULT Make(TestSource& source, IEnumPins** out) { return source.EnumPins(out); }
  // Adds another pin of the same name, which is why After lists "Second" twice.
  static void Change(TestSource& source) { source.AddSecondPin(); }
  static std::vector<std::string> Before() { return {"Out", "Second"}; }
  static std::vector<std::string> After() { return {"Out", "Second", "Second"}; }
  static std::string Key(IPin* pin) {
    PIN_INFO info = {};
    pin->QueryPinInfo(&info);
    // The reference that came with the info would otherwise keep the source alive.
    info.pFilter->Release();
    return Narrow(info.achName);
  }
  static void Free(IPin* pin) { pin->Release(); }
};

struct TypeList {
  using Enumerator = IEnumMediaTypes;
  using Item = AM_MEDIA_TYPE*;
  static void Prepare(TestSource&) {}
  static HRESULT Make(TestSource& source, IEnumMediaTypes** out) {
    return source.OutputPin()->EnumMediaTypes(out);
  }
  // Reorders the list as well as lengthening it, so a walk that went on with the old list would
  // give different keys.
  static void Change(TestSource& source) {
    source.Stream().SetFormats({kRgb24Format, kRgb32Format, kUnlistedFormat});
  }
  static std::vector<std::string> Before() { return {"32:8", "24:8"}; }
  static std::vector<std::string> After() { return {"24:8", "32:8", "24:16"}; }
  // The key is bits per pixel and width, as in "32:8". It reads the format block as a
  // VIDEOINFOHEADER, so it suits only types that carry one.
  static std::string Key(AM_MEDIA_TYPE* type) {
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type->pbFormat);
    return std::to_string(info->bmiHeader.biBitCount) + ":" +
           std::to_string(info->bmiHeader.biWidth);
  }
  // Frees the structure as well as its format block, since Next allocates both.
  static void Free(AM_MEDIA_TYPE* type) { DeleteMediaType(type); }
};

// Holds a source and one enumerator over it for whichever list the suite is run with. The source
// is prepared before the enumerator is made, because a later change would put it out of step.
template <typename List>
class EnumeratorTest : public KitTest {
 protected:
  using Item = typename List::Item;

  void SetUp() override {
    source_ = TestSource::Create();
    List::Prepare(*source_);
    ASSERT_EQ(List::Make(*source_, &enumerator_), S_OK);
  }
  void TearDown() override {
    // Null if SetUp stopped early, as TearDown runs even then. The base class comes last, after
    // both references are gone.
    if (enumerator_ != nullptr) enumerator_->Release();
    source_->Release();
    KitTest::TearDown();
  }
  // Next(count) with its result and the keys of what it gave (which it frees).
  HRESULT Next(typename List::Enumerator* enumerator, ULONG count, std::vector<std::string>& keys) {
    // One slot more than asked for, so data() points at real storage even for a count of 0.
    std::vector<Item> items(count + 1, nullptr);
    // Starts at a value no correct call can return, so a count left unwritten shows up. The loop
    // is bounded by count as well, to stay inside the items.
    ULONG fetched = count + 7;
    const HRESULT result = enumerator->Next(count, items.data(), &fetched);
    keys.clear();
    for (ULONG i = 0; i < fetched && i < count; ++i) {
      keys.push_back(List::Key(items[i]));
      List::Free(items[i]);
    }
    if (FAILED(result)) {
      EXPECT_EQ(fetched, 0u);
    }
    return result;
  }

  TestSource* source_ = nullptr;
  typename List::Enumerator* enumerator_ = nullptr;
};

using Lists = ::testing::Types<PinList, TypeList>;
TYPED_TEST_SUITE(EnumeratorTest, Lists);

TYPED_TEST(EnumeratorTest, WalksSkipsResetsAndClones) {
  using List = TypeParam;
  // The base class depends on the type parameter, so its members are found only through this.
  auto* enumerator = this->enumerator_;
  const std::vector<std::string> all = List::Before();
  std::vector<std::string> keys;

  // Asks for three of two: both items arrive, and S_FALSE marks the shortfall.
  EXPECT_EQ(this->Next(enumerator, 3, keys), S_FALSE);
  EXPECT_EQ(keys, all) << "fewer than asked at the end";
  EXPECT_EQ(this->Next(enumerator, 1, keys), S_FALSE);
  EXPECT_TRUE(keys.empty());
  typename List::Item items[2] = {};
  EXPECT_EQ(enumerator->Next(2, items, nullptr), E_INVALIDARG) << "more than one needs a count";
  EXPECT_EQ(enumerator->Next(1, nullptr, nullptr), E_POINTER);

  EXPECT_EQ(enumerator->Reset(), S_OK);
  EXPECT_EQ(enumerator->Skip(1), S_OK);
  EXPECT_EQ(this->Next(enumerator, 1, keys), S_OK);
  EXPECT_EQ(keys, std::vector<std::string>{all[1]});
  // One skipped and one read have used up both items, so nothing is left to skip.
  EXPECT_EQ(enumerator->Skip(1), S_FALSE) << "past the end";

  EXPECT_EQ(enumerator->Reset(), S_OK);
  EXPECT_EQ(this->Next(enumerator, 1, keys), S_OK);
  typename List::Enumerator* clone = nullptr;
  ASSERT_EQ(enumerator->Clone(&clone), S_OK);
  EXPECT_EQ(this->Next(clone, 1, keys), S_OK);
  EXPECT_EQ(keys, std::vector<std::string>{all[1]}) << "the clone starts where the original was";
  EXPECT_EQ(this->Next(enumerator, 1, keys), S_OK);
  EXPECT_EQ(keys, std::vector<std::string>{all[1]}) << "and moves on its own";
  clone->Release();
}

TYPED_TEST(EnumeratorTest, OutOfStepAfterAChangeUntilReset) {
  using List = TypeParam;
  auto* enumerator = this->enumerator_;
  std::vector<std::string> keys;
  EXPECT_EQ(this->Next(enumerator, 1, keys), S_OK);

  // From here every call but Reset fails, Clone included, so a stale position cannot be copied.
  List::Change(*this->source_);
  EXPECT_EQ(this->Next(enumerator, 1, keys), VFW_E_ENUM_OUT_OF_SYNC);
  EXPECT_EQ(enumerator->Skip(1), VFW_E_ENUM_OUT_OF_SYNC);
  typename List::Enumerator* clone = nullptr;
  EXPECT_EQ(enumerator->Clone(&clone), VFW_E_ENUM_OUT_OF_SYNC);
  EXPECT_EQ(clone, nullptr);

  EXPECT_EQ(enumerator->Reset(), S_OK);
  // Reset takes up the new list as well as going back to the start: all three items arrive, hence
  // S_OK.
  EXPECT_EQ(this->Next(enumerator, 3, keys), S_OK);
  EXPECT_EQ(keys, List::After());
}

}  // namespace
}  // namespace kit_test
