/*
 * Lists the devices of a filter category through the system device enumerator and makes the filter
 * of a video input device chosen by name. ListDevices turns each moniker into an entry,
 * FindCaptureDevice searches such a list and moves the match out, and CreateCaptureDevice binds
 * the match's moniker. A moniker reference passes from entry to entry by move, so one entry alone
 * releases it.
 */
#include "dshow_client/capture_devices.h"

#include <utility>

namespace {

// A string value of the bag; empty when it has none.
std::wstring ReadString(IPropertyBag* bag, const wchar_t* name) {
  VARIANT value;
  VariantInit(&value);
  std::wstring text;
  // A VARIANT is a union, so bstrVal is a string pointer only when vt says VT_BSTR; a null BSTR
  // counts as an empty string.
  if (SUCCEEDED(bag->Read(name, &value, nullptr)) && value.vt == VT_BSTR && value.bstrVal) {
    text = value.bstrVal;
  }
  // Frees the BSTR that Read allocated; text holds its own copy by now.
  VariantClear(&value);
  return text;
}

// Needs entry.moniker set. When the bag cannot be opened, the entry keeps its empty name and
// CLSID_NULL, and ListDevices still lists it.
void ReadProperties(CaptureDeviceEntry& entry) {
  IPropertyBag* bag = nullptr;
  if (FAILED(entry.moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag,
                                          reinterpret_cast<void**>(&bag)))) {
    return;
  }
  entry.friendlyName = ReadString(bag, L"FriendlyName");
  const std::wstring clsid = ReadString(bag, L"CLSID");
  if (clsid.empty() || FAILED(CLSIDFromString(clsid.c_str(), &entry.clsid))) {
    entry.clsid = CLSID_NULL;
  }
  bag->Release();
}

}  // namespace

CaptureDeviceEntry::~CaptureDeviceEntry() {
  if (moniker != nullptr) moniker->Release();
}

CaptureDeviceEntry::CaptureDeviceEntry(CaptureDeviceEntry&& other) noexcept
    : friendlyName(std::move(other.friendlyName)),
      clsid(other.clsid),
      moniker(std::exchange(other.moniker, nullptr)) {}

CaptureDeviceEntry& CaptureDeviceEntry::operator=(CaptureDeviceEntry&& other) noexcept {
  if (this != &other) {
    if (moniker != nullptr) moniker->Release();
    friendlyName = std::move(other.friendlyName);
    clsid = other.clsid;
    moniker = std::exchange(other.moniker, nullptr);
  }
  return *this;
}

HRESULT ListDevices(REFCLSID category, std::vector<CaptureDeviceEntry>& devices) {
  devices.clear();
  ICreateDevEnum* enumerator = nullptr;
  HRESULT result = CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_ICreateDevEnum, reinterpret_cast<void**>(&enumerator));
  if (FAILED(result)) return result;
  IEnumMoniker* monikers = nullptr;
  result = enumerator->CreateClassEnumerator(category, &monikers, 0);
  enumerator->Release();
  // S_FALSE: the category is empty or missing, and there is no enumeration.
  if (result != S_OK) return FAILED(result) ? result : S_OK;
  IMoniker* moniker = nullptr;
  while (monikers->Next(1, &moniker, nullptr) == S_OK) {
    CaptureDeviceEntry entry;
    // The entry takes over the reference that Next handed out, which is why the loop has no
    // Release of its own.
    entry.moniker = moniker;
    ReadProperties(entry);
    devices.push_back(std::move(entry));
  }
  monikers->Release();
  return S_OK;
}

HRESULT FindCaptureDevice(const wchar_t* friendlyName, CaptureDeviceEntry& device) {
  std::vector<CaptureDeviceEntry> devices;
  const HRESULT result = ListDevices(CLSID_VideoInputDeviceCategory, devices);
  if (FAILED(result)) return result;
  for (CaptureDeviceEntry& listed : devices) {
    // The comparison is exact, case included; of several devices with one name, the first in
    // enumeration order wins.
    if (listed.friendlyName != friendlyName) continue;
    device = std::move(listed);
    return S_OK;
  }
  return VFW_E_NOT_FOUND;
}

HRESULT CreateCaptureDevice(const wchar_t* friendlyName, IBaseFilter** filter) {
  *filter = nullptr;
  CaptureDeviceEntry device;
  const HRESULT result = FindCaptureDevice(friendlyName, device);
  if (FAILED(result)) return result;
  return device.moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter,
                                      reinterpret_cast<void**>(filter));
}
