#pragma once
// The test module as the registry names it for the capture device "RQ5500" (Windows): the very
// file the system loads for the device enumerator, so that its exports steer the cameras that the
// program's filters read, and register or unregister the module. For the viewer's tests and its
// gallery. The thread has COM.

#include <windows.h>
// After windows.h, which it needs.
#include <olectl.h>

#include <cstdint>

#include "dshow_client/capture_devices.h"
#include "dshow_client/registered_module.h"
#include "test_support/simulated_camera_control.h"

namespace preview_test {

class RegisteredTestModule {
 public:
  RegisteredTestModule() : module_(DeviceClass()) {}

  // False when no module is registered for the device.
  bool Loaded() const { return module_.Loaded(); }
  // A command to the module's simulated camera at instance 0; -1 when it could not be done.
  int Cameras(uint32_t command) const {
    auto* control = module_.Export<decltype(SimulatedCameraControl)>(simulated_camera::kExportName);
    return control != nullptr ? control(command, 0, 0, nullptr, 0) : -1;
  }
  HRESULT Register() const { return Call("DllRegisterServer"); }
  HRESULT Unregister() const { return Call("DllUnregisterServer"); }

 private:
  static CLSID DeviceClass() {
    CaptureDeviceEntry device;
    return SUCCEEDED(FindCaptureDevice(L"RQ5500", device)) ? device.clsid : CLSID_NULL;
  }
  HRESULT Call(const char* name) const {
    auto* entry = module_.Export<decltype(DllRegisterServer)>(name);
    return entry != nullptr ? entry() : E_FAIL;
  }

  RegisteredModule module_;
};

}  // namespace preview_test
