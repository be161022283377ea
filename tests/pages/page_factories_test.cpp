// The five pages as the module's class table serves them.

#include "pages/page_factories.h"

#include <gtest/gtest.h>

#include <string>

#include "system/property_page.h"

namespace pages_test {
namespace {

// Checks the page entries in two ways: as data, by comparing names, class identifiers and order
// both in the bare list and behind a filter entry, and in use, by creating a page through each
// entry's class factory. This creator only fills the filter's place in the sample table, where the
// tests read names and create nothing.
CUnknown* NoFilter(IUnknown*, HRESULT*) { return nullptr; }

// The module's table takes the entries after the filter's, as they stand.
const CFactoryTemplate kModuleTable[] = {
    {L"RQ5500", &CLSID_RQ5500SizePage, NoFilter, nullptr, nullptr}, RQ5500_PAGE_FACTORY_TEMPLATES};

TEST(PageFactories, TheFivePagesInTheTablesOrder) {
  static_assert(sizeof kModuleTable / sizeof kModuleTable[0] == 6);
  const struct {
    const wchar_t* name;
    const CLSID* clsid;
  } expected[] = {
      {L"RQ5500SizePage", &CLSID_RQ5500SizePage},
      {L"RQ5500HistogramPage", &CLSID_RQ5500HistogramPage},
      {L"RQ5500ExposurePage", &CLSID_RQ5500ExposurePage},
      {L"RQ5500MiscPage", &CLSID_RQ5500MiscPage},
      {L"RQ5500ROIPage", &CLSID_RQ5500ROIPage},
  };
  // Stops the test before the loop, which would otherwise index past the five expected entries if
  // the count grew.
  ASSERT_EQ(kPageFactoryTemplateCount, 5);
  for (int i = 0; i < kPageFactoryTemplateCount; ++i) {
    EXPECT_EQ(std::wstring(kPageFactoryTemplates[i].name), expected[i].name);
    EXPECT_TRUE(IsEqualCLSID(*kPageFactoryTemplates[i].clsid, *expected[i].clsid)) << i;
    EXPECT_EQ(kPageFactoryTemplates[i].setup, nullptr);
    // Entry 0 is the filter's, so page 0 stands at index 1 and page 4 at index 5.
    EXPECT_EQ(std::wstring(kModuleTable[i + 1].name), expected[i].name);
  }
}

TEST(PageFactories, EachFactoryMakesItsPage) {
  const LONG liveBefore = KitLiveObjectCount();
  for (const CFactoryTemplate& entry : kPageFactoryTemplates) {
    const FactoryTable table{&entry, 1};
    void* factory = nullptr;
    ASSERT_EQ(GetClassObjectFrom(table, *entry.clsid, IID_IClassFactory, &factory), S_OK);
    auto* classFactory = static_cast<IClassFactory*>(factory);
    void* page = nullptr;
    ASSERT_EQ(classFactory->CreateInstance(nullptr, IID_IPropertyPage, &page), S_OK);
    static_cast<IPropertyPage*>(page)->Release();
    // Any outer object would do to ask for aggregation; the factory itself is at hand.
    EXPECT_EQ(classFactory->CreateInstance(classFactory, IID_IPropertyPage, &page),
              CLASS_E_NOAGGREGATION);
    classFactory->Release();
  }
  EXPECT_EQ(KitLiveObjectCount(), liveBefore);
}

}  // namespace
}  // namespace pages_test
