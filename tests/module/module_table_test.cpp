// The module's code on the host, against the run time's stand-ins: its class table, what each
// class object makes, and what registration leaves in the class registry and the filter mapper
// (the setup record in the default category, the capture-category record under "RQ5500"), with
// the order of its steps when one fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_runtime/host_runtime.h"
#include "kit/module_server.h"
#include "module/module_entry_points.h"
#include "platform/server_system_host.h"
#include "rq5500/rq5500_interfaces.h"
#include "rq5500/rq5500_page_ids.h"
#include "system/fourcc_subtypes.h"
#include "system/property_page.h"
#include "test_support/store_fixture.h"

namespace {

using host_runtime::RegisteredFilter;

// The fixture hands this path to the host as the module's own file name, and the registration test
// expects it back unchanged under each class's InprocServer32 key.
constexpr wchar_t kModulePath[] = L"/opt/rq/rq5500.ax";

// The filter's settings go into the private store of StoreTest.
class ModuleTableTest : public StoreTest {
 protected:
  // Both the class registry and the mapper's list start out empty, because the tests compare exact
  // record counts and a record left by an earlier test would break them.
  void SetUp() override {
    StoreTest::SetUp();
    host_runtime::InstallHostRuntime();
    platform::host::ClearClassRegistry();
    platform::host::SetModuleFilePath(kModulePath);
    host_runtime::ClearRegisteredFilters();
  }
  void TearDown() override {
    // A RegistrationFailureTest case may have armed a registry failure; setting the code to
    // ERROR_SUCCESS ends it before the registry is cleared and the next test registers.
    platform::host::FailClassRegistryAfter(0, ERROR_SUCCESS);
    platform::host::ClearClassRegistry();
    platform::host::SetModuleFilePath(nullptr);
    host_runtime::ClearRegisteredFilters();
    // This runs after each test of the fixture, so a reference that a test forgets to release
    // fails here and not in the test's body.
    EXPECT_EQ(DllCanUnloadNow(), S_OK) << "everything made was released";
    StoreTest::TearDown();
  }

  // Copies the matching records in the order the mapper holds them; empty when the category has
  // none. The module's filter is recorded once per category, so the tests look at one category at
  // a time.
  static std::vector<RegisteredFilter> InCategory(REFCLSID category) {
    std::vector<RegisteredFilter> found;
    for (const RegisteredFilter& filter : host_runtime::RegisteredFilters()) {
      if (filter.category == category) found.push_back(filter);
    }
    return found;
  }
  static std::wstring ClassKey(REFCLSID clsid) {
    // A GUID's text has 38 characters (32 hex digits, 4 hyphens, 2 braces); the terminating null
    // makes 39. StringFromGUID2 writes nothing usable into a smaller buffer.
    OLECHAR text[39];
    StringFromGUID2(clsid, text, 39);
    return std::wstring(L"CLSID\\") + text;
  }
};

TEST_F(ModuleTableTest, TheTableServesTheFilterThenTheFivePagesAndOnlyTheFilterIsAFilter) {
  struct Entry {
    const wchar_t* name;
    const CLSID* clsid;
  };
  const Entry expected[] = {{L"RQ5500", &CLSID_RQ5500},
                            {L"RQ5500SizePage", &CLSID_RQ5500SizePage},
                            {L"RQ5500HistogramPage", &CLSID_RQ5500HistogramPage},
                            {L"RQ5500ExposurePage", &CLSID_RQ5500ExposurePage},
                            {L"RQ5500MiscPage", &CLSID_RQ5500MiscPage},
                            {L"RQ5500ROIPage", &CLSID_RQ5500ROIPage}};
  // Has to stop the test on a mismatch: the loop indexes expected by the table's count, so a
  // seventh entry would read past the array.
  ASSERT_EQ(g_cTemplates, 6);
  for (int i = 0; i < g_cTemplates; ++i) {
    EXPECT_STREQ(g_Templates[i].name, expected[i].name);
    // Compares the GUIDs themselves, not their addresses.
    EXPECT_EQ(*g_Templates[i].clsid, *expected[i].clsid) << i;
    EXPECT_EQ(g_Templates[i].init, nullptr);
    // Only entry 0 carries a setup record, which fits the single default-category record that the
    // registration test finds.
    EXPECT_EQ(g_Templates[i].setup != nullptr, i == 0) << i;
  }
}

TEST_F(ModuleTableTest, EachClassObjectMakesItsClass) {
  for (int i = 0; i < g_cTemplates; ++i) {
    IClassFactory* factory = nullptr;
    ASSERT_EQ(DllGetClassObject(*g_Templates[i].clsid, IID_IClassFactory,
                                reinterpret_cast<void**>(&factory)),
              S_OK);
    // Relies on the table's order: entry 0 is the filter, the others are property pages.
    const IID& wanted = i == 0 ? IID_IBaseFilter : IID_IPropertyPage;
    // Stays null when creation fails, so the release below is skipped and the factory is still let
    // go.
    IUnknown* made = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, wanted, reinterpret_cast<void**>(&made)), S_OK) << i;
    // The factory and the made object are still held here, so the module must refuse to unload;
    // TearDown asks again once both are released.
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    if (made != nullptr) made->Release();
    factory->Release();
  }
}

TEST_F(ModuleTableTest, RegistrationListsTheFilterInTheDefaultCategoryAndAsCaptureDevice) {
  ASSERT_EQ(DllRegisterServer(), S_OK);
  for (int i = 0; i < g_cTemplates; ++i) {
    std::wstring path;
    const std::wstring server = ClassKey(*g_Templates[i].clsid) + L"\\InprocServer32";
    // The null value name reads the key's default value, where COM looks for the server's path.
    ASSERT_TRUE(platform::host::ClassRegistryValue(server.c_str(), nullptr, path)) << i;
    EXPECT_EQ(path, kModulePath);
  }

  const std::vector<RegisteredFilter> defaults = InCategory(CLSID_LegacyAmFilterCategory);
  ASSERT_EQ(defaults.size(), 1u);
  EXPECT_EQ(defaults[0].clsid, CLSID_RQ5500);
  EXPECT_EQ(defaults[0].name, L"RQ5500");
  EXPECT_EQ(defaults[0].version, 1u);
  // This merit keeps the filter out of automatic graph building; a program has to add it by name
  // or through the device enumerator.
  EXPECT_EQ(defaults[0].merit, MERIT_DO_NOT_USE);
  ASSERT_EQ(defaults[0].pins.size(), 1u);
  EXPECT_EQ(defaults[0].pins[0].name, L"Preview");
  EXPECT_TRUE(defaults[0].pins[0].output);
  EXPECT_EQ(defaults[0].pins[0].flags, REG_PINFLAG_B_OUTPUT) << "not rendered, zero or many";

  const std::vector<RegisteredFilter> devices = InCategory(CLSID_VideoInputDeviceCategory);
  ASSERT_EQ(devices.size(), 1u);
  const RegisteredFilter& device = devices[0];
  EXPECT_EQ(device.clsid, CLSID_RQ5500);
  EXPECT_EQ(device.instance, L"RQ5500");
  EXPECT_EQ(device.name, L"RQ5500");
  // Version 2 of the mapper's record describes pins with an instance count and a pin category,
  // which version 1 cannot hold; so those two are checked on this record alone.
  EXPECT_EQ(device.version, 2u);
  EXPECT_EQ(device.merit, MERIT_DO_NOT_USE);
  ASSERT_EQ(device.pins.size(), 1u);
  EXPECT_EQ(device.pins[0].flags, REG_PINFLAG_B_OUTPUT);
  EXPECT_EQ(device.pins[0].instances, 1u);
  EXPECT_EQ(device.pins[0].category, PIN_CATEGORY_CAPTURE);
  // The pin's formats, in the order it proposes them.
  for (const RegisteredFilter& filter : {defaults[0], device}) {
    // Guards the three indexed checks below, which also fix the order of the formats.
    ASSERT_EQ(filter.pins[0].types.size(), 3u);
    for (const auto& type : filter.pins[0].types) EXPECT_EQ(type.first, MEDIATYPE_Video);
    EXPECT_EQ(filter.pins[0].types[0].second, MEDIASUBTYPE_RGB24);
    EXPECT_EQ(filter.pins[0].types[1].second, MEDIASUBTYPE_Y800);
    EXPECT_EQ(filter.pins[0].types[2].second, MEDIASUBTYPE_RGB32);
  }
}

TEST_F(ModuleTableTest, UnregisteringTwiceEndsWithTheMappersAnswerForAnAbsentDevice) {
  ASSERT_EQ(DllRegisterServer(), S_OK);
  // One call has to undo both mapper records and the class key.
  EXPECT_EQ(DllUnregisterServer(), S_OK);
  EXPECT_TRUE(host_runtime::RegisteredFilters().empty());
  EXPECT_FALSE(platform::host::ClassRegistryKeyExists(ClassKey(CLSID_RQ5500).c_str()));
  EXPECT_EQ(DllUnregisterServer(), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
      << "the kit's steps count absent entries as removed; the device's step does not";
}

// A failure in the kit's steps is returned before the capture device is registered; a failure of
// the device's own registration is returned after the kit's steps were done.
struct RegistrationFailure {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  int registryWrites;  // registry operations that succeed before one fails; -1: none fails
  int mapperCalls;     // mapper calls that succeed before one fails; -1: none fails
  // Whether the default-category record is there after the failure; a later failure does not take
  // it back.
  bool defaultCategoryWritten;
};

class RegistrationFailureTest : public ModuleTableTest,
                                public ::testing::WithParamInterface<RegistrationFailure> {};

TEST_P(RegistrationFailureTest, TheFirstFailureIsReturnedAndTheLaterStepsAreSkipped) {
  const RegistrationFailure& c = GetParam();
  if (c.registryWrites >= 0) {
    // E_ACCESSDENIED is the HRESULT form of ERROR_ACCESS_DENIED, so the one expectation below
    // serves registry and mapper failures alike.
    platform::host::FailClassRegistryAfter(c.registryWrites, ERROR_ACCESS_DENIED);
  }
  if (c.mapperCalls >= 0) host_runtime::FailMapperCallAfter(c.mapperCalls, E_ACCESSDENIED);
  EXPECT_EQ(DllRegisterServer(), E_ACCESSDENIED);
  EXPECT_EQ(InCategory(CLSID_LegacyAmFilterCategory).size(), c.defaultCategoryWritten ? 1u : 0u);
  // Holds in each case: the device's step was either never reached or is the one that failed.
  EXPECT_TRUE(InCategory(CLSID_VideoInputDeviceCategory).empty());
}

// With mapperCalls 1, the unregistering succeeds and the filter's registration fails, so no record
// is written. With 2, both succeed and the third call, the capture device's, fails, leaving the
// default-category record. With registryWrites 4, the fifth registry operation fails before the
// filter is recorded.
INSTANTIATE_TEST_SUITE_P(
    Steps, RegistrationFailureTest,
    ::testing::Values(RegistrationFailure{"ClassKeys", 4, -1, false},
                      // The kit unregisters the filter first, then registers it.
                      RegistrationFailure{"DefaultCategory", -1, 1, false},
                      RegistrationFailure{"CaptureDevice", -1, 2, true}),
    [](const ::testing::TestParamInfo<RegistrationFailure>& param) { return param.param.name; });

}  // namespace
