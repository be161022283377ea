#include "platform/device_driver.h"

namespace platform {
namespace {

// Where the camera's kernel driver does not exist: no device object is ever present.
class NoDeviceDriver final : public DeviceDriver {
 public:
  bool DeviceNamePresent(const std::wstring&) override { return false; }
  DeviceHandle Open(const std::wstring&, uint32_t& error) override {
    error = kErrorFileNotFound;
    return kInvalidDevice;
  }
  ControlResult Control(DeviceHandle, uint32_t, const void*, uint32_t, void*, uint32_t) override {
    return {false, 0, kErrorInvalidParameter};
  }
  bool StartRead(DeviceHandle, AsyncRead&, void*, uint32_t, Event&, uint32_t& error) override {
    error = kErrorInvalidParameter;
    return false;
  }
  bool ReadResult(DeviceHandle, AsyncRead&, uint32_t& bytes, uint32_t& error) override {
    bytes = 0;
    error = kErrorInvalidParameter;
    return false;
  }
  void Close(DeviceHandle) override {}
};

}  // namespace

DeviceDriver& NativeDeviceDriver() {
  static NoDeviceDriver driver;
  return driver;
}

}  // namespace platform
