// Class factories over the module's class table: which classes and interfaces they serve, the
// aggregation rules, failures of creation, and the counts that decide unloading.
#include <gtest/gtest.h>

#include <ostream>

#include "kit/module_server.h"
#include "kit_fixture.h"
#include "test_module.h"

namespace kit_test {
namespace {

// An outer object of an aggregate: it counts its references and what it was asked for.
struct OuterUnknown final : IUnknown {
  // Offers no interface at all, so a query that reaches it is seen both in the count and in the
  // refusal.
  STDMETHODIMP QueryInterface(REFIID, void** object) override {
    ++queries;
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references); }
  // Only counts; the object lives on the test's stack and must not delete itself.
  STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--references); }
  int references = 1;
  int queries = 0;
};

// Keeps one factory alive for the whole test, which is why live object counts in these tests have
// a base of 1.
class FactoryTest : public KitTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(KitDllGetClassObject(CLSID_KitTestSource, IID_IClassFactory,
                                   reinterpret_cast<void**>(&factory_)),
              S_OK);
  }
  void TearDown() override {
    factory_->Release();
    KitTest::TearDown();
  }
  // Returns a reference that the caller must release, or null after a recorded failure.
  IClassFactory* FactoryOf(REFCLSID clsid) {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(KitDllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    return factory;
  }

  IClassFactory* factory_ = nullptr;
};

struct ClassObjectCase {
  const char* name;
  const CLSID* clsid;
  const IID* iid;
  HRESULT result;
};
void PrintTo(const ClassObjectCase& c, std::ostream* os) { *os << c.name; }

class ClassObjectTest : public KitTest, public ::testing::WithParamInterface<ClassObjectCase> {};

TEST_P(ClassObjectTest, ServedClassesAndInterfaces) {
  const ClassObjectCase& c = GetParam();
  // Any non-null address will do: it is never used as an object, and a failing call has to replace
  // it with null.
  IUnknown* object = reinterpret_cast<IUnknown*>(this);
  EXPECT_EQ(KitDllGetClassObject(*c.clsid, *c.iid, reinterpret_cast<void**>(&object)), c.result);
  EXPECT_EQ(object != nullptr, SUCCEEDED(c.result));
  if (object != nullptr) object->Release();
  EXPECT_EQ(KitDllGetClassObject(CLSID_KitTestSource, IID_IClassFactory, nullptr), E_POINTER);
}

// The last case passes an interface id as the class id. It is a well-formed GUID that is not in
// the class table, so the class is refused before the interface matters.
INSTANTIATE_TEST_SUITE_P(
    Classes, ClassObjectTest,
    ::testing::Values(ClassObjectCase{"Factory", &CLSID_KitTestSource, &IID_IClassFactory, S_OK},
                      ClassObjectCase{"Unknown", &CLSID_KitPlainClass, &IID_IUnknown, S_OK},
                      ClassObjectCase{"OtherInterfaceOfAServedClass", &CLSID_KitTestSource,
                                      &IID_IBaseFilter, E_NOINTERFACE},
                      ClassObjectCase{"ClassNotServed", &IID_IPin, &IID_IClassFactory,
                                      CLASS_E_CLASSNOTAVAILABLE}),
    CaseName<ClassObjectCase>);

struct CreationCase {
  const char* name;
  const CLSID* clsid;
  bool aggregated;
  const IID* iid;
  HRESULT result;
};
void PrintTo(const CreationCase& c, std::ostream* os) { *os << c.name; }

class CreationTest : public FactoryTest, public ::testing::WithParamInterface<CreationCase> {};

// Creates one object through a second factory, releases both, and checks that the module's count
// and the outer object's count are back where they began, whether or not creation succeeded.
TEST_P(CreationTest, ResultAndNothingLeftBehind) {
  const CreationCase& c = GetParam();
  IClassFactory* factory = FactoryOf(*c.clsid);
  OuterUnknown outer;
  IUnknown* object = reinterpret_cast<IUnknown*>(this);
  EXPECT_EQ(factory->CreateInstance(c.aggregated ? &outer : nullptr, *c.iid,
                                    reinterpret_cast<void**>(&object)),
            c.result);
  EXPECT_EQ(object != nullptr, SUCCEEDED(c.result));
  if (object != nullptr) {
    // Zero means that the caller held the one reference. In the aggregated case this is the inner
    // object's own count, not the outer one's.
    EXPECT_EQ(object->Release(), 0u);
  }
  factory->Release();
  EXPECT_EQ(KitLiveObjectCount(), 1) << "only the fixture's factory";
  EXPECT_EQ(outer.references, 1);
}

// An aggregated object may be asked only for IUnknown at creation, because the outer object needs
// the inner one's own unknown. The last two classes show that a creation error reaches the caller
// unchanged and that a lack of memory becomes E_OUTOFMEMORY.
INSTANTIATE_TEST_SUITE_P(
    Creations, CreationTest,
    ::testing::Values(
        CreationCase{"Filter", &CLSID_KitTestSource, false, &IID_IBaseFilter, S_OK},
        CreationCase{"InterfaceNotOffered", &CLSID_KitTestSource, false, &IID_IPin, E_NOINTERFACE},
        CreationCase{"AggregatedForIUnknown", &CLSID_KitTestSource, true, &IID_IUnknown, S_OK},
        CreationCase{"AggregatedForAnotherInterface", &CLSID_KitTestSource, true, &IID_IBaseFilter,
                     CLASS_E_NOAGGREGATION},
        CreationCase{"CreationFails", &CLSID_KitFailingClass, false, &IID_IUnknown, E_ACCESSDENIED},
        CreationCase{"NoMemory", &CLSID_KitMemorylessClass, false, &IID_IUnknown, E_OUTOFMEMORY}),
    CaseName<CreationCase>);

// An aggregate has two unknowns. The pointer from CreateInstance controls the inner object's life,
// while interfaces obtained through it pass their IUnknown calls to the outer object.
TEST_F(FactoryTest, AnAggregatedFilterDelegatesToItsOuterObject) {
  OuterUnknown outer;
  IUnknown* inner = nullptr;
  ASSERT_EQ(factory_->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
  IBaseFilter* filter = nullptr;
  ASSERT_EQ(inner->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter)), S_OK);
  EXPECT_EQ(outer.references, 2) << "the interface's reference is the outer object's";

  IUnknown* identity = nullptr;
  // The outer object here refuses every query, so its refusal coming back proves that the call was
  // passed on.
  EXPECT_EQ(filter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)),
            E_NOINTERFACE);
  EXPECT_EQ(outer.queries, 1) << "the filter's QueryInterface is the outer object's";
  filter->Release();
  EXPECT_EQ(outer.references, 1);

  IUnknown* own = nullptr;
  ASSERT_EQ(inner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&own)), S_OK);
  EXPECT_EQ(own, inner) << "the inner object's own unknown";
  own->Release();
  // The filter interface was counted on the outer object, so the inner count is down to the
  // creator's reference and this release destroys it.
  EXPECT_EQ(inner->Release(), 0u);
  EXPECT_EQ(KitLiveObjectCount(), 1);
}

// Either a live object or a server lock is enough to hold the module. The test removes them one at
// a time, and only with both gone may it unload.
TEST_F(FactoryTest, UnloadingWaitsForObjectsAndLocks) {
  EXPECT_EQ(KitDllCanUnloadNow(), S_FALSE) << "the factory is alive";
  EXPECT_EQ(factory_->LockServer(TRUE), S_OK);
  factory_->Release();
  factory_ = nullptr;
  EXPECT_EQ(KitDllCanUnloadNow(), S_FALSE) << "locked";
  // The lock belongs to the module, not to the factory that set it, so a new factory can undo it.
  IClassFactory* factory = FactoryOf(CLSID_KitTestSource);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  factory->Release();
  EXPECT_EQ(KitDllCanUnloadNow(), S_OK);
  // TearDown releases factory_ without checking for null, so it needs a factory again.
  factory_ = FactoryOf(CLSID_KitTestSource);
}

// Plays the loader's part by calling the entry point directly with each reason.
TEST(ModuleEntry, KeepsTheModuleAndCallsTheInitRoutines) {
#ifdef _WIN32
  void* module = GetModuleHandleW(nullptr);
#else
  // Only the address matters, as a unique value to compare with the stored handle.
  static int moduleStandIn = 0;
  void* module = &moduleStandIn;
#endif
  // Held by reference, so the checks below see the counts as the entry point changes them.
  InitCalls& calls = TestInitCalls();
  EXPECT_EQ(KitDllEntryPoint(module, DLL_PROCESS_ATTACH), TRUE);
  EXPECT_EQ(KitModuleHandle(), module);
  EXPECT_EQ(calls.loading, 1) << "one class of the table has an init routine";
  EXPECT_EQ(calls.lastClass, &CLSID_KitTestSource);
  // A new thread must not run the init routines again; loading is still 1 at the end.
  EXPECT_EQ(KitDllEntryPoint(module, DLL_THREAD_ATTACH), TRUE);
  EXPECT_EQ(KitDllEntryPoint(module, DLL_PROCESS_DETACH), TRUE);
  EXPECT_EQ(calls.loading, 1);
  EXPECT_EQ(calls.unloading, 1);
}

}  // namespace
}  // namespace kit_test
