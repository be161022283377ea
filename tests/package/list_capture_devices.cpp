// Prints the video capture devices that the system device enumerator of this program's bitness
// lists, one a line: the friendly name, a space, the class id. For the installer's check, which
// runs it in each bitness after installing and after uninstalling.
#include <cstdio>
#include <vector>

#include "dshow_client/capture_devices.h"

int main() {
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
  int code = 0;
  {
    std::vector<CaptureDeviceEntry> devices;
    if (FAILED(ListDevices(CLSID_VideoInputDeviceCategory, devices))) code = 1;
    for (const CaptureDeviceEntry& device : devices) {
      wchar_t clsid[64] = L"";
      StringFromGUID2(device.clsid, clsid, 64);
      std::printf("%ls %ls\n", device.friendlyName.c_str(), clsid);
    }
  }
  CoUninitialize();
  return code;
}
