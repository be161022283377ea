#include "module_cameras.h"

namespace cli {

ModuleCameras::ModuleCameras(IBaseFilter* filter) {
  if (filter == nullptr) return;
  // A COM object starts with the pointer to its method table, which lies in the module's image.
  const void* methods = *reinterpret_cast<void* const*>(filter);
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(methods), &module)) {
    return;
  }
  // The look-ups use the C calling convention (rq5500/rq5500_devices.h).
  getDeviceInstance_ = reinterpret_cast<int (*)(uint16_t*)>(
      reinterpret_cast<void*>(GetProcAddress(module, "GetDeviceInstance")));
}

CameraInstances ModuleCameras::Attached() const {
  CameraInstances attached;
  if (getDeviceInstance_ != nullptr) attached.count = getDeviceInstance_(attached.numbers);
  return attached;
}

}  // namespace cli
