// The test module as an in-process server under the real run time: what the system device
// enumerator lists after regsvr32, the class factories of its six classes, unloading, also after an
// application let go of an active filter, the camera look-ups it exports, and unregistering twice.
#include <olectl.h>

#include <vector>

#include "device/device_names.h"
#include "module_fixture.h"
#include "release_while_active.h"
#include "rq5500/rq5500_page_ids.h"

namespace module_test {
namespace {

using ServerTest = ModuleTest;

// Drives the module through its exports and through system COM, so that a broken registration,
// factory or lock count shows as a client would meet it. Lists is true only for an entry that
// carries both the given name and the filter's class id; a failed enumeration is recorded as a
// test failure and the search goes on over what was returned. The registration outlives a case, so
// the case that removes it puts it back before it ends. Interface pointers are raw here, and each
// case releases by hand what it obtained.
bool Lists(REFCLSID category, const wchar_t* name) {
  std::vector<CaptureDeviceEntry> devices;
  EXPECT_EQ(ListDevices(category, devices), S_OK);
  for (const CaptureDeviceEntry& device : devices) {
    if (device.friendlyName == name && device.clsid == CLSID_RQ5500) return true;
  }
  return false;
}

TEST_F(ServerTest, TheDeviceEnumeratorListsTheFilterAsCaptureDeviceAndInTheDefaultCategory) {
  EXPECT_TRUE(Lists(CLSID_VideoInputDeviceCategory, kDeviceName));
  EXPECT_TRUE(Lists(CLSID_LegacyAmFilterCategory, L"RQ5500"));

  IBaseFilter* filter = CaptureDevice();
  ASSERT_NE(filter, nullptr);
  // Starts as the null id, so a GetClassID that reports success without writing fails the
  // comparison.
  CLSID clsid = CLSID_NULL;
  EXPECT_EQ(filter->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_RQ5500);
  IPin* pin = wine_graph::PinOf(filter, PINDIR_OUTPUT);
  ASSERT_NE(pin, nullptr);
  LPWSTR id = nullptr;
  ASSERT_EQ(pin->QueryId(&id), S_OK);
  EXPECT_STREQ(id, L"Preview");
  // QueryId hands over a string from the COM task allocator, which the caller has to free.
  CoTaskMemFree(id);
  pin->Release();
  filter->Release();
}

struct PageClass {
  const CLSID* clsid;
  const wchar_t* title;
};

// The titles come from the module's string table: this program has none.
TEST_F(ServerTest, EachPageClassHasAFactoryThatMakesThatPageFromTheModulesResources) {
  // With the filter's own class, which the other cases ask for, these five make up the six
  // classes.
  const PageClass pages[] = {{&CLSID_RQ5500SizePage, L"Size"},
                             {&CLSID_RQ5500HistogramPage, L"Histogram"},
                             {&CLSID_RQ5500ExposurePage, L"Exposure"},
                             {&CLSID_RQ5500MiscPage, L"Misc"},
                             {&CLSID_RQ5500ROIPage, L"ROI"}};
  auto* getClassObject = ExportOf<decltype(DllGetClassObject)>("DllGetClassObject");
  ASSERT_NE(getClassObject, nullptr);
  for (const PageClass& page : pages) {
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(*page.clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK)
        << page.title;
    IPropertyPage* made = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPropertyPage, reinterpret_cast<void**>(&made)),
              S_OK);
    // Zeroed, so a width the page leaves unset stays 0 and fails the size check below.
    PROPPAGEINFO info = {};
    ASSERT_EQ(made->GetPageInfo(&info), S_OK);
    EXPECT_STREQ(info.pszTitle, page.title);
    EXPECT_GT(info.size.cx, 0);
    // The title belongs to the caller after GetPageInfo and is freed once it has been compared.
    CoTaskMemFree(info.pszTitle);
    made->Release();
    factory->Release();
  }
}

TEST_F(ServerTest, TheClassObjectOffersOnlyTheFactoryInterfacesAndOnlyForItsClasses) {
  auto* getClassObject = ExportOf<decltype(DllGetClassObject)>("DllGetClassObject");
  ASSERT_NE(getClassObject, nullptr);
  // Points at itself so that it is not null beforehand: the null check below passes only if the
  // refused call clears its output.
  void* object = &object;
  EXPECT_EQ(getClassObject(CLSID_RQ5500, IID_IBaseFilter, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  // A genuine class id, but one the system serves, so the module has to refuse it by its own list
  // of classes.
  EXPECT_EQ(getClassObject(CLSID_FilterGraph, IID_IClassFactory, &object),
            CLASS_E_CLASSNOTAVAILABLE);
  ASSERT_EQ(getClassObject(CLSID_RQ5500, IID_IUnknown, &object), S_OK);
  static_cast<IUnknown*>(object)->Release();
}

TEST_F(ServerTest, TheModuleMayBeUnloadedOnceEveryObjectAndLockIsReleased) {
  auto* canUnloadNow = ExportOf<decltype(DllCanUnloadNow)>("DllCanUnloadNow");
  auto* getClassObject = ExportOf<decltype(DllGetClassObject)>("DllGetClassObject");
  ASSERT_NE(canUnloadNow, nullptr);
  ASSERT_NE(getClassObject, nullptr);
  // The baseline: an object or lock left over from earlier in the process would give S_FALSE here
  // and blur the steps that follow.
  EXPECT_EQ(canUnloadNow(), S_OK);

  IClassFactory* factory = nullptr;
  ASSERT_EQ(getClassObject(CLSID_RQ5500, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
            S_OK);
  IBaseFilter* filter = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter)),
            S_OK);
  // The lock counts for the module, not for this factory, which is released on the next line while
  // the lock stays in force.
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  factory->Release();
  EXPECT_EQ(canUnloadNow(), S_FALSE) << "a filter and a lock";
  filter->Release();
  EXPECT_EQ(canUnloadNow(), S_FALSE) << "a lock";
  // The factory that took the lock is gone, so a new one lifts it. Until LockServer(FALSE) runs,
  // the lock alone keeps the answer at S_FALSE.
  ASSERT_EQ(getClassObject(CLSID_RQ5500, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
            S_OK);
  factory->LockServer(FALSE);
  factory->Release();
  EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(ServerTest, AFilterLetGoWhileActiveClosesTheCameraAndLeavesNothingOfTheModule) {
  LetGoWhileActive(kModuleFile, [] { return Cameras(simulated_camera::kCountOpenHandles, 0); });
}

TEST_F(ServerTest, TheExportedLookUpsListTheAttachedCameras) {
  auto* getDeviceInstance = ExportOf<decltype(GetDeviceInstance)>("GetDeviceInstance");
  auto* isDevicePresent = ExportOf<decltype(IsDevicePresent)>("IsDevicePresent");
  ASSERT_NE(getDeviceInstance, nullptr);
  ASSERT_NE(isDevicePresent, nullptr);
  // Slot 0 already holds a camera, so this makes two, with a gap between them.
  ASSERT_EQ(Cameras(simulated_camera::kAttachUnpaced, 3), 0);
  // The export takes no length, so the array must have room for every instance it can report.
  uint16_t instances[16] = {};
  EXPECT_EQ(getDeviceInstance(instances), 2);
  // Instances are packed at the front in ascending order: slots 0 and 3 land in elements 0 and 1,
  // whatever the gap.
  EXPECT_EQ(instances[0], 0);
  EXPECT_EQ(instances[1], 3);
  EXPECT_EQ(isDevicePresent(), 1);

  ASSERT_EQ(Cameras(simulated_camera::kDetach, 0), 0);
  ASSERT_EQ(Cameras(simulated_camera::kDetach, 3), 0);
  EXPECT_EQ(getDeviceInstance(instances), 0);
  EXPECT_EQ(isDevicePresent(), 0);
}

// The kit's steps find nothing the second time, which counts as success; the module's own last
// step answers what the mapper answers for an instance it does not hold.
TEST_F(ServerTest, UnregisteringTwiceAnswersWhatTheMapperSaysTheSecondTime) {
  EXPECT_EQ(CallRegistrationExport("DllUnregisterServer"), S_OK);
  EXPECT_FALSE(Lists(CLSID_VideoInputDeviceCategory, kDeviceName));
  EXPECT_FALSE(Lists(CLSID_LegacyAmFilterCategory, L"RQ5500"));
  const HRESULT second = CallRegistrationExport("DllUnregisterServer");

  IFilterMapper2* mapper = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                             reinterpret_cast<void**>(&mapper)),
            S_OK);
  EXPECT_EQ(second,
            mapper->UnregisterFilter(&CLSID_VideoInputDeviceCategory, kDeviceName, CLSID_RQ5500));
  mapper->Release();

  // The later cases find the module registered again.
  EXPECT_EQ(CallRegistrationExport("DllRegisterServer"), S_OK);
  EXPECT_TRUE(Lists(CLSID_VideoInputDeviceCategory, kDeviceName));
}

}  // namespace
}  // namespace module_test
