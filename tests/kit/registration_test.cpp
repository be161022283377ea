// Registration against the host's stand-ins: the class registry keys of every class, the filter
// mapper's records of the filters, their failures, and the fallback to the first filter mapper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/filter_registration.h"
#include "kit/module_server.h"
#include "kit/server_registration.h"
#include "kit_fixture.h"
#include "platform/server_system_host.h"
#include "test_module.h"

namespace kit_test {
namespace {

constexpr wchar_t kModulePath[] = L"/opt/rq/kit_test.ax";

// The text form of a GUID is 38 characters with its braces and hyphens, so 39 leaves room for the
// terminator.
std::wstring ClassKey(REFCLSID clsid) {
  OLECHAR text[39];
  StringFromGUID2(clsid, text, 39);
  return std::wstring(L"CLSID\\") + text;
}

// A null name reads the key's default value. An absent value becomes a marker text, so a failed
// comparison prints it instead of needing a separate check.
std::wstring Value(const std::wstring& key, const wchar_t* name) {
  std::wstring value;
  return platform::host::ClassRegistryValue(key.c_str(), name, value) ? value : L"(missing)";
}

// The registry, the module path and the filter list are global to the process, so each test clears
// them before and after itself. The KitTest constructor has installed the host run time by the
// time this one runs.
class RegistrationTest : public KitTest {
 protected:
  RegistrationTest() {
    platform::host::ClearClassRegistry();
    platform::host::SetModuleFilePath(kModulePath);
    host_runtime::ClearRegisteredFilters();
  }
  ~RegistrationTest() override {
    platform::host::ClearClassRegistry();
    platform::host::SetModuleFilePath(nullptr);
    host_runtime::ClearRegisteredFilters();
  }
  const FactoryTable table_{g_Templates, g_cTemplates};
};

// Walks the factory table rather than a fixed list, so a class added to the module is checked too.
// The class keys are written for every entry, the filter record only for the one with setup data.
TEST_F(RegistrationTest, EveryClassIsAnInProcessServerOfTheModule) {
  ASSERT_EQ(KitDllRegisterServer(), S_OK);
  for (int i = 0; i < g_cTemplates; ++i) {
    const std::wstring key = ClassKey(*g_Templates[i].clsid);
    EXPECT_EQ(Value(key, nullptr), g_Templates[i].name);
    // The path comes from SetModuleFilePath in the fixture, which shows that registration asks the
    // platform for it.
    EXPECT_EQ(Value(key + L"\\InprocServer32", nullptr), kModulePath);
    EXPECT_EQ(Value(key + L"\\InprocServer32", L"ThreadingModel"), L"Both");
  }

  const std::vector<host_runtime::RegisteredFilter> filters = host_runtime::RegisteredFilters();
  ASSERT_EQ(filters.size(), 1u) << "only the class with setup data is a filter";
  const host_runtime::RegisteredFilter& filter = filters[0];
  EXPECT_EQ(filter.clsid, CLSID_KitTestSource);
  EXPECT_EQ(filter.category, CLSID_LegacyAmFilterCategory);
  EXPECT_EQ(filter.name, L"Kit test source");
  EXPECT_EQ(filter.merit, MERIT_DO_NOT_USE);
  EXPECT_EQ(filter.version, 1u);
  ASSERT_EQ(filter.pins.size(), 1u);
  EXPECT_EQ(filter.pins[0].name, L"Out");
  EXPECT_TRUE(filter.pins[0].output);
  ASSERT_EQ(filter.pins[0].types.size(), 1u);
  EXPECT_EQ(filter.pins[0].types[0].first, MEDIATYPE_Video);
  EXPECT_EQ(filter.pins[0].types[0].second, MEDIASUBTYPE_RGB24);

  ASSERT_EQ(KitDllRegisterServer(), S_OK) << "registering again replaces";
  // Still one record: registration unregisters the filter first, so a second round doesn't add a
  // duplicate.
  EXPECT_EQ(host_runtime::RegisteredFilters().size(), 1u);
}

TEST_F(RegistrationTest, UnregisteringTwiceSucceedsAndLeavesNothing) {
  ASSERT_EQ(KitDllRegisterServer(), S_OK);
  EXPECT_EQ(KitDllUnregisterServer(), S_OK);
  EXPECT_EQ(platform::host::ClassRegistryKeyCount(), 1u) << "only the CLSID folder stays";
  EXPECT_TRUE(host_runtime::RegisteredFilters().empty());
  EXPECT_EQ(KitDllUnregisterServer(), S_OK) << "absent entries count as removed";
}

// The cases fit three registry operations per class. Five successes cover the first class and two
// operations of the second, so its ThreadingModel fails while its key already exists, giving two
// classes. Nine successes complete three classes and fail on the fourth.
struct RegistryFailureCase {
  const char* name;
  int successes;  // registry operations that succeed before the failure
  DWORD error;
  int classesWritten;
};
void PrintTo(const RegistryFailureCase& c, std::ostream* os) { *os << c.name; }

class RegistryFailureTest : public RegistrationTest,
                            public ::testing::WithParamInterface<RegistryFailureCase> {};

// Nothing is rolled back: classes written before the failure keep their keys, and the registry's
// error reaches the caller as an HRESULT. The filter mapper's turn comes only after every class
// succeeded.
TEST_P(RegistryFailureTest, TheFirstFailureEndsRegistration) {
  const RegistryFailureCase& c = GetParam();
  platform::host::FailClassRegistryAfter(c.successes, c.error);
  EXPECT_EQ(KitDllRegisterServer(), HRESULT_FROM_WIN32(c.error));
  // Ends the injected failure, so it can't disturb the checks below or the clearing in the
  // fixture's destructor.
  platform::host::FailClassRegistryAfter(0, ERROR_SUCCESS);
  for (int i = 0; i < g_cTemplates; ++i) {
    EXPECT_EQ(platform::host::ClassRegistryKeyExists(ClassKey(*g_Templates[i].clsid).c_str()),
              i < c.classesWritten)
        << "class " << i;
  }
  EXPECT_TRUE(host_runtime::RegisteredFilters().empty()) << "the filters were skipped";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RegistryFailureTest,
    ::testing::Values(RegistryFailureCase{"FirstKey", 0, ERROR_ACCESS_DENIED, 0},
                      RegistryFailureCase{"ThreadingModelOfTheSecondClass", 5, 1021, 2},
                      RegistryFailureCase{"LastClass", 9, ERROR_ACCESS_DENIED, 3}),
    CaseName<RegistryFailureCase>);

// Calls UnregisterServers directly, so the result comes from the class keys alone and not from the
// filter mapper.
TEST_F(RegistrationTest, AFailedUnregistrationIsReturned) {
  ASSERT_EQ(KitDllRegisterServer(), S_OK);
  // One success is enough to remove the first class with its subkey; the second class then fails
  // and keeps its key. E_ACCESSDENIED is the HRESULT form of ERROR_ACCESS_DENIED.
  platform::host::FailClassRegistryAfter(1, ERROR_ACCESS_DENIED);
  EXPECT_EQ(UnregisterServers(table_), E_ACCESSDENIED);
  platform::host::FailClassRegistryAfter(0, ERROR_SUCCESS);
  EXPECT_FALSE(platform::host::ClassRegistryKeyExists(ClassKey(*g_Templates[0].clsid).c_str()));
  EXPECT_TRUE(platform::host::ClassRegistryKeyExists(ClassKey(*g_Templates[1].clsid).c_str()));
}

// Registering makes two kinds of mapper call, first an unregistration that clears an old record
// and then the registration. With 0 successes the first fails and is ignored; with 1 the second
// fails and its result is returned. When unregistering is the whole request, its failure counts.
struct MapperFailureCase {
  const char* name;
  bool registering;
  int successes;  // mapper calls before the failing one
  HRESULT result;
};
void PrintTo(const MapperFailureCase& c, std::ostream* os) { *os << c.name; }

class MapperFailureTest : public RegistrationTest,
                          public ::testing::WithParamInterface<MapperFailureCase> {};

TEST_P(MapperFailureTest, MapperResults) {
  const MapperFailureCase& c = GetParam();
  host_runtime::FailMapperCallAfter(c.successes, E_ACCESSDENIED);
  EXPECT_EQ(RegisterFilterSetup(kTestSourceSetup, c.registering), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Mapper, MapperFailureTest,
    ::testing::Values(MapperFailureCase{"UnregisteringFirstIsOnlyAPreparation", true, 0, S_OK},
                      MapperFailureCase{"RegisteringFails", true, 1, E_ACCESSDENIED},
                      MapperFailureCase{"UnregisteringFails", false, 0, E_ACCESSDENIED},
                      MapperFailureCase{"NotRegisteredCountsAsUnregistered", false, 1, S_OK}),
    CaseName<MapperFailureCase>);

// Both the interface pointer and the source hold references, and both must be released before
// TearDown counts the live objects.
TEST_F(RegistrationTest, TheFilterRegistersItselfThroughItsSetupInterface) {
  TestSource* source = TestSource::Create();
  IAMovieSetup* setup = nullptr;
  ASSERT_EQ(source->QueryInterface(IID_IAMovieSetup, reinterpret_cast<void**>(&setup)), S_OK);
  EXPECT_EQ(setup->Register(), S_OK);
  EXPECT_EQ(host_runtime::RegisteredFilters().size(), 1u);
  EXPECT_EQ(setup->Unregister(), S_OK);
  EXPECT_TRUE(host_runtime::RegisteredFilters().empty());
  setup->Release();
  source->Release();
}

// The first filter mapper, for hosts without the second: it records its calls.
class FirstMapper final : public IFilterMapper {
 public:
  // One list for the whole process, never cleared here. The test below compares it as a whole, so
  // a second test using this mapper would have to empty it first.
  static std::vector<std::wstring>& Calls() {
    static std::vector<std::wstring> calls;
    return calls;
  }
  // Has the shape of a class factory function for HostRegisterClass. Each caller gets the same
  // static object, whose lifetime doesn't depend on references.
  static HRESULT Create(IUnknown*, REFIID riid, void** object) {
    if (riid != IID_IFilterMapper) return E_NOINTERFACE;
    static FirstMapper mapper;
    *object = static_cast<IFilterMapper*>(&mapper);
    return S_OK;
  }
  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // Fixed answers are enough for a static object: Release never reports zero and nothing is
  // deleted.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP RegisterFilter(CLSID, LPCWSTR name, DWORD merit) override {
    Calls().push_back(std::wstring(L"filter ") + name + L" " + std::to_wstring(merit));
    return S_OK;
  }
  STDMETHODIMP RegisterFilterInstance(CLSID, LPCWSTR, CLSID*) override { return E_NOTIMPL; }
  STDMETHODIMP RegisterPin(CLSID, LPCWSTR name, BOOL rendered, BOOL output, BOOL zero, BOOL many,
                           CLSID, LPCWSTR) override {
    // The four flags become digits in the order rendered, output, zero, many, so "0100" is a pin
    // that is only an output.
    Calls().push_back(std::wstring(L"pin ") + name + L" " + std::to_wstring(rendered) +
                      std::to_wstring(output) + std::to_wstring(zero) + std::to_wstring(many));
    return S_OK;
  }
  STDMETHODIMP RegisterPinType(CLSID, LPCWSTR pin, CLSID major, CLSID sub) override {
    Calls().push_back(
        std::wstring(L"type ") + pin +
        (major == MEDIATYPE_Video && sub == MEDIASUBTYPE_RGB24 ? L" video rgb24" : L" other"));
    return S_OK;
  }
  // Reports that the filter wasn't there. Registration has to go on after this answer, and
  // unregistration has to count it as success; the test below expects S_OK from both.
  STDMETHODIMP UnregisterFilter(CLSID) override {
    Calls().push_back(L"unregister");
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  STDMETHODIMP UnregisterFilterInstance(CLSID) override { return E_NOTIMPL; }
  STDMETHODIMP UnregisterPin(CLSID, LPCWSTR) override { return E_NOTIMPL; }
  STDMETHODIMP EnumMatchingFilters(IEnumRegFilters**, DWORD, BOOL, CLSID, CLSID, BOOL, BOOL, CLSID,
                                   CLSID) override {
    return E_NOTIMPL;
  }
};

// Registration gives the first four calls in a fixed order: unregister, filter, pin, then the
// pin's type. Unregistration adds the last one. The number after the filter's name is
// MERIT_DO_NOT_USE, 0x200000, in decimal.
TEST_F(RegistrationTest, WithoutTheSecondMapperTheFirstOneRegisters) {
  // A null factory takes the class away, so creating the second mapper fails and the fallback is
  // used.
  HostRegisterClass(CLSID_FilterMapper2, nullptr);
  HostRegisterClass(CLSID_FilterMapper, &FirstMapper::Create);
  EXPECT_EQ(RegisterFilterSetup(kTestSourceSetup, true), S_OK);
  EXPECT_EQ(RegisterFilterSetup(kTestSourceSetup, false), S_OK);
  const std::vector<std::wstring> expected = {L"unregister", L"filter Kit test source 2097152",
                                              L"pin Out 0100", L"type Out video rgb24",
                                              L"unregister"};
  EXPECT_EQ(FirstMapper::Calls(), expected);

  // With neither mapper to be had, the error of the failed creation is returned rather than
  // ignored.
  HostRegisterClass(CLSID_FilterMapper, nullptr);
  EXPECT_EQ(RegisterFilterSetup(kTestSourceSetup, true), REGDB_E_CLASSNOTREG);
}

}  // namespace
}  // namespace kit_test
