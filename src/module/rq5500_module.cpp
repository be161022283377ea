// The COM server "rq5500.ax": every class it serves (the capture filter and its five property
// pages), the filter's setup data, its registration as a video capture device and of its type
// library, and the module's exported entry points. Everything generic is the kit's.
#include <iterator>

#include "filter/ortu.h"
#include "filter/pin_formats.h"
#include "kit/com_scope.h"
#include "kit/module_server.h"
#include "module/module_entry_points.h"
#include "pages/page_factories.h"
#include "platform/module_resource.h"
#include "rq5500/rq5500_interfaces.h"
#include "type_library_registration.h"

namespace {

constexpr const wchar_t* kFilterName = L"RQ5500";
// The name capture programs show: the instance name in the video input device category.
constexpr const wchar_t* kCaptureDeviceName = L"RQ5500";

// The pin's formats, in its order.
constexpr AMOVIESETUP_MEDIATYPE PreviewType(int format) {
  return {&MEDIATYPE_Video, kPinFormats[format].subtype};
}
const AMOVIESETUP_MEDIATYPE kPreviewTypes[] = {PreviewType(0), PreviewType(1), PreviewType(2)};
constexpr UINT kPreviewTypeCount = std::size(kPreviewTypes);
static_assert(kPreviewTypeCount == kFormatCount, "every format of the pin is registered");

const AMOVIESETUP_PIN kPreviewPin = {const_cast<LPWSTR>(L"Preview"),
                                     FALSE,  // rendered
                                     TRUE,   // output
                                     FALSE,  // zero instances allowed
                                     FALSE,  // many instances
                                     &CLSID_NULL,
                                     nullptr,  // connects to no particular pin
                                     kPreviewTypeCount,
                                     kPreviewTypes};

const AMOVIESETUP_FILTER kFilterSetup = {&CLSID_RQ5500, kFilterName, MERIT_DO_NOT_USE, 1,
                                         &kPreviewPin};

// What the video input device category holds of the filter: one capture output pin.
const REGFILTERPINS2 kCapturePin = {
    REG_PINFLAG_B_OUTPUT, 1, kPreviewTypeCount, kPreviewTypes, 0, nullptr, &PIN_CATEGORY_CAPTURE};

REGFILTER2 CaptureCategoryRecord() {
  REGFILTER2 record = {};
  record.dwVersion = 2;
  record.dwMerit = MERIT_DO_NOT_USE;
  record.cPins2 = 1;
  record.rgPins2 = &kCapturePin;
  return record;
}

// The filter in (or out of) the video input device category, where capture programs look for
// devices. The mapper's answer is the result.
HRESULT RegisterCaptureDevice(bool registering) {
  ComScope com;
  IFilterMapper2* mapper = nullptr;
  HRESULT result = CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IFilterMapper2, reinterpret_cast<void**>(&mapper));
  if (FAILED(result)) return result;
  if (registering) {
    const REGFILTER2 record = CaptureCategoryRecord();
    result = mapper->RegisterFilter(CLSID_RQ5500, kFilterName, nullptr,
                                    &CLSID_VideoInputDeviceCategory, kCaptureDeviceName, &record);
  } else {
    result =
        mapper->UnregisterFilter(&CLSID_VideoInputDeviceCategory, kCaptureDeviceName, CLSID_RQ5500);
  }
  mapper->Release();
  return result;
}

}  // namespace

// The filter first, then the pages; the filter alone has setup data.
const CFactoryTemplate g_Templates[] = {
    {kFilterName, &CLSID_RQ5500, COrtu::CreateInstance, nullptr, &kFilterSetup},
    RQ5500_PAGE_FACTORY_TEMPLATES};
const int g_cTemplates = sizeof g_Templates / sizeof g_Templates[0];

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
  return KitDllGetClassObject(clsid, riid, object);
}

STDAPI DllCanUnloadNow() { return KitDllCanUnloadNow(); }

// The type library last: it describes a registered filter. The first failure is returned.
STDAPI DllRegisterServer() {
  HRESULT result = KitDllRegisterServer();
  if (FAILED(result)) return result;
  result = RegisterCaptureDevice(true);
  if (FAILED(result)) return result;
  return RegisterTypeLibrary();
}

// The type library first, so that a filter whose registration is already gone in part does not
// keep it; then the steps of the registration in their order. The first failure is returned.
STDAPI DllUnregisterServer() {
  HRESULT result = UnregisterTypeLibrary();
  if (FAILED(result)) return result;
  result = KitDllUnregisterServer();
  if (FAILED(result)) return result;
  return RegisterCaptureDevice(false);
}

extern "C" BOOL WINAPI DllMain(void* module, DWORD reason, void*) {
  // The pages' dialogs and cursor and the localised string table are resources of this module,
  // not of the program that loaded it.
  if (reason == DLL_PROCESS_ATTACH) platform::KeepResourceModule(module);
  return KitDllEntryPoint(module, reason);
}
