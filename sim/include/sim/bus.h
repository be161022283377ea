#pragma once
// The simulated USB bus: 16 instance slots where cameras of product 0x7141 can be attached,
// unplugged and attached again while a program runs, served through the same driver interface
// as the real kernel driver.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "device/link_protocol.h"
#include "platform/device_driver.h"
#include "sim/camera.h"
#include "sim/scheduler.h"

namespace sim {

struct CameraOptions {
  bool paced = true;  // frames at the programmed frame period, else as fast as they are read
};

class Bus final : public platform::DeviceDriver {
 public:
  Bus() = default;
  ~Bus() override;

  // Attaches a fresh camera at slot (replacing one that is there); nullptr for a bad slot.
  std::shared_ptr<Camera> Attach(unsigned slot, CameraOptions options = {});
  // Unplugs the camera at slot: its reads fail and its handles stop working.
  void Detach(unsigned slot);
  std::shared_ptr<Camera> At(unsigned slot) const;

  bool DeviceNamePresent(const std::wstring& name) override;
  platform::DeviceHandle Open(const std::wstring& path, uint32_t& error) override;
  platform::ControlResult Control(platform::DeviceHandle device, uint32_t code, const void* input,
                                  uint32_t inputSize, void* data, uint32_t dataSize) override;
  bool StartRead(platform::DeviceHandle device, platform::AsyncRead& read, void* buffer,
                 uint32_t size, platform::Event& done, uint32_t& error) override;
  bool ReadResult(platform::DeviceHandle device, platform::AsyncRead& read, uint32_t& bytes,
                  uint32_t& error) override;
  void Close(platform::DeviceHandle device) override;

  size_t OpenHandleCount() const;

 private:
  struct OpenDevice {
    unsigned slot;
    std::weak_ptr<Camera> camera;
  };
  std::shared_ptr<Camera> CameraOf(platform::DeviceHandle device) const;

  Scheduler scheduler_;  // outlives the cameras, whose delayed work it runs
  mutable std::mutex mutex_;
  std::shared_ptr<Camera> slots_[device::kInstanceCount];
  std::map<platform::DeviceHandle, OpenDevice> handles_;
  platform::DeviceHandle nextHandle_ = 0x100;
};

}  // namespace sim
