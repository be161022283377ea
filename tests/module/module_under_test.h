#pragma once
// What the tests of a registered module share, whichever camera it reads (Windows only): the
// device it registers, the frames it delivers, its exports, and waiting in real time.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "dshow_client/capture_devices.h"
#include "test_support/wait_until.h"

namespace module_test {

constexpr wchar_t kDeviceName[] = L"RQ5500";
// Long enough for a loaded machine; a passing test never waits this long.
constexpr uint32_t kPatienceMs = 20000;
// 1360 x 1024 RGB24 rows of 4080 bytes, bottom row first.
constexpr LONG kImageBytes = 4177920;
constexpr LONG kRowBytes = 4080;
constexpr int kFrameWidth = 1360;
constexpr int kFrameHeight = 1024;

// The export of that name of a loaded module, with the type of the declaration the caller names.
// The system hands out every export as one untyped pointer; this is the one place it is converted.
template <typename Function>
Function* ExportFrom(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Waits in real time until done() holds; false after kPatienceMs.
inline bool WaitUntil(const std::function<bool()>& done) {
  return test_support::WaitUntil(done, std::chrono::milliseconds(kPatienceMs));
}

// The property bag through which the system device enumerator's filter was loaded; null when the
// device is not listed. The calling thread has COM.
inline IPropertyBag* DeviceBag() {
  std::vector<CaptureDeviceEntry> devices;
  if (FAILED(ListDevices(CLSID_VideoInputDeviceCategory, devices))) return nullptr;
  for (CaptureDeviceEntry& device : devices) {
    IPropertyBag* bag = nullptr;
    if (device.friendlyName == kDeviceName &&
        SUCCEEDED(device.moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag,
                                                reinterpret_cast<void**>(&bag)))) {
      return bag;
    }
  }
  return nullptr;
}

// The filter as a capture program makes it: through the system device enumerator. The calling
// thread has COM.
inline IBaseFilter* CaptureDevice() {
  IBaseFilter* filter = nullptr;
  EXPECT_EQ(CreateCaptureDevice(kDeviceName, &filter), S_OK);
  return filter;
}

}  // namespace module_test
