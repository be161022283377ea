// What the filter and its pin answer besides streaming: their interfaces, the pin's category, the
// page lists, the source flag and the refusal of quality messages.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "filter_fixture.h"
#include "rq5500/rq5500_page_ids.h"

namespace filter_test {
namespace {

// Gives every test a filter outside any graph; nothing here is connected or streams.
class InterfacesTest : public FilterTest {
 protected:
  void SetUp() override {
    FilterTest::SetUp();
    MakeFilter();
  }
  // Whether object answers riid; the reference it hands out goes again.
  static bool Answers(IUnknown* object, REFIID riid) {
    void* found = nullptr;
    if (object->QueryInterface(riid, &found) != S_OK) return false;
    // A successful QueryInterface adds a reference. Kept, it would hold the filter alive past
    // TearDown, which expects no live objects.
    static_cast<IUnknown*>(found)->Release();
    return true;
  }
};

TEST_F(InterfacesTest, EachObjectAnswersItsOwn) {
  // The filter reaches IUnknown through several of its interfaces, so the conversion has to name
  // one of them or it would be ambiguous.
  IUnknown* filter = static_cast<IBaseFilter*>(filter_);
  IUnknown* pin = static_cast<IPin*>(filter_->Pin());
  for (const IID* iid : {&IID_IBaseFilter, &IID_IMediaFilter, &IID_IPersist, &IID_IAMovieSetup,
                         &IID_ISpecifyPropertyPages, &IID_IAMFilterMiscFlags, &IID_IUnknown}) {
    EXPECT_TRUE(Answers(filter, *iid));
  }
  // Filter and pin are separate COM objects: neither may answer for an interface that belongs to
  // the other.
  EXPECT_FALSE(Answers(filter, IID_IAMStreamConfig));
  EXPECT_FALSE(Answers(filter, IID_IPin));
  for (const IID* iid : {&IID_IAMStreamConfig, &IID_IKsPropertySet, &IID_ISpecifyPropertyPages,
                         &IID_IPin, &IID_IQualityControl}) {
    EXPECT_TRUE(Answers(pin, *iid));
  }
  EXPECT_FALSE(Answers(pin, IID_IAMFilterMiscFlags));
  EXPECT_EQ(filter->QueryInterface(IID_IBaseFilter, nullptr), E_POINTER);
  EXPECT_EQ(pin->QueryInterface(IID_IAMStreamConfig, nullptr), E_POINTER);

  // The pin's references are the filter's.
  IAMStreamConfig* config = nullptr;
  ASSERT_EQ(pin->QueryInterface(IID_IAMStreamConfig, reinterpret_cast<void**>(&config)), S_OK);
  EXPECT_EQ(filter->AddRef(), 3u) << "the test's, the config's, this one";
  // The AddRef above served to read the count, so it is undone here. After config goes too, the
  // test's own reference is left for TearDown.
  filter->Release();
  config->Release();
}

TEST_F(InterfacesTest, PageListsAndFlags) {
  struct Case {
    ISpecifyPropertyPages* object;
    std::vector<GUID> pages;
  };
  // Both objects are held through the same interface, so one loop checks them. The order of the
  // pages counts, as they are compared by position.
  for (const Case& c : {Case{filter_,
                             {CLSID_RQ5500ExposurePage, CLSID_RQ5500ROIPage,
                              CLSID_RQ5500HistogramPage, CLSID_RQ5500MiscPage}},
                        Case{filter_->Pin(), {CLSID_RQ5500SizePage}}}) {
    CAUUID pages = {};
    ASSERT_EQ(c.object->GetPages(&pages), S_OK);
    // An ASSERT, because the loop below indexes pElems by the expected count.
    ASSERT_EQ(pages.cElems, c.pages.size());
    for (size_t i = 0; i < c.pages.size(); ++i) EXPECT_EQ(pages.pElems[i], c.pages[i]) << i;
    // GetPages allocates the array with the COM task allocator and leaves it to the caller to
    // free.
    CoTaskMemFree(pages.pElems);
    EXPECT_EQ(c.object->GetPages(nullptr), E_POINTER);
  }
  EXPECT_EQ(filter_->GetMiscFlags(), AM_FILTER_MISC_FLAGS_IS_SOURCE);
  EXPECT_EQ(Pin().Notify(filter_, Quality{}), E_FAIL);
}

// One call of the pin's property Get. withData and withSize choose between a real pointer and
// null, while dataSize is passed as it stands: ShortData states 15 bytes although a whole GUID of
// 16 lies behind the pointer.
struct CategoryCase {
  const char* name;
  const GUID* set;
  DWORD id;
  bool withData;
  bool withSize;
  DWORD dataSize;
  HRESULT result;
  DWORD returned;  // the size written back, 0 when none
  bool category;   // the capture category written
};
void PrintTo(const CategoryCase& c, std::ostream* os) { *os << c.name; }

class CategoryTest : public InterfacesTest, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(CategoryTest, Get) {
  const CategoryCase& c = GetParam();
  // Both outputs start at values that a successful read replaces, so an output left alone shows as
  // GUID_NULL or 0.
  GUID data = GUID_NULL;
  DWORD returned = 0;
  EXPECT_EQ(Pin().Get(*c.set, c.id, nullptr, 0, c.withData ? &data : nullptr, c.dataSize,
                      c.withSize ? &returned : nullptr),
            c.result);
  EXPECT_EQ(returned, c.returned);
  EXPECT_EQ(data == PIN_CATEGORY_CAPTURE, c.category);
}

// The size is reported even when the data does not fit: ShortData fails with E_UNEXPECTED but
// still gets 16 back, and its GUID stays untouched. A wrong set or property writes neither output.
// With only the size pointer, the call succeeds and tells how much room is needed.
INSTANTIATE_TEST_SUITE_P(
    Category, CategoryTest,
    ::testing::Values(CategoryCase{"Read", &AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, true, true,
                                   16, S_OK, 16, true},
                      CategoryCase{"SizeOnly", &AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, false,
                                   true, 0, S_OK, 16, false},
                      CategoryCase{"NeitherPointer", &AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY,
                                   false, false, 0, E_POINTER, 0, false},
                      CategoryCase{"ShortData", &AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, true,
                                   true, 15, E_UNEXPECTED, 16, false},
                      CategoryCase{"OtherSet", &PIN_CATEGORY_CAPTURE, AMPROPERTY_PIN_CATEGORY, true,
                                   true, 16, E_PROP_SET_UNSUPPORTED, 0, false},
                      CategoryCase{"OtherProperty", &AMPROPSETID_Pin, AMPROPERTY_PIN_MEDIUM, true,
                                   true, 16, E_PROP_ID_UNSUPPORTED, 0, false}),
    [](const ::testing::TestParamInfo<CategoryCase>& param) {
      return std::string(param.param.name);
    });

TEST_F(InterfacesTest, CategorySupportAndNoSetting) {
  DWORD support = 0;
  EXPECT_EQ(Pin().QuerySupported(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, &support), S_OK);
  EXPECT_EQ(support, KSPROPERTY_SUPPORT_GET);
  // The flags pointer is optional; with null, the result alone tells that the property is
  // supported.
  EXPECT_EQ(Pin().QuerySupported(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr), S_OK);
  EXPECT_EQ(Pin().QuerySupported(AMPROPSETID_Pin, AMPROPERTY_PIN_MEDIUM, &support),
            E_PROP_ID_UNSUPPORTED);
  GUID data = PIN_CATEGORY_CAPTURE;
  // Set, property and size are all those of a valid read, so E_NOTIMPL refuses the setting itself
  // and not a malformed request.
  EXPECT_EQ(Pin().Set(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0, &data, sizeof data),
            E_NOTIMPL);
}

}  // namespace
}  // namespace filter_test
