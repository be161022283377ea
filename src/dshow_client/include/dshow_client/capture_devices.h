#pragma once
// The devices that the system's device enumerator lists in a filter category (Windows): each one's
// friendly name and class identifier, as its property bag holds them, and the moniker that makes
// its filter. This is how capture programs find a registered camera module.
//
// Threads: the calling thread, which has COM initialised.

#include <dshow.h>

#include <string>
#include <vector>

struct CaptureDeviceEntry {
  CaptureDeviceEntry() = default;
  ~CaptureDeviceEntry();
  CaptureDeviceEntry(CaptureDeviceEntry&& other) noexcept;
  CaptureDeviceEntry& operator=(CaptureDeviceEntry&& other) noexcept;
  CaptureDeviceEntry(const CaptureDeviceEntry&) = delete;
  CaptureDeviceEntry& operator=(const CaptureDeviceEntry&) = delete;

  std::wstring friendlyName;    // empty when the bag has none
  CLSID clsid = CLSID_NULL;     // CLSID_NULL when the bag has none
  IMoniker* moniker = nullptr;  // a reference of the entry's own
};

// The devices of category, in the enumerator's order; S_OK with an empty list when it has none.
HRESULT ListDevices(REFCLSID category, std::vector<CaptureDeviceEntry>& devices);

// The first video input device named friendlyName; VFW_E_NOT_FOUND when there is none.
HRESULT FindCaptureDevice(const wchar_t* friendlyName, CaptureDeviceEntry& device);

// Makes the filter of the first video input device named friendlyName; VFW_E_NOT_FOUND when there
// is none.
HRESULT CreateCaptureDevice(const wchar_t* friendlyName, IBaseFilter** filter);
