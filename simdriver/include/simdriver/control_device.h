#pragma once
// The simulated camera driver's control device: attaches and detaches cameras at instance slots,
// runs their fault scripts, reads back what tests inspect of them, and keeps the driver's time,
// on the system clock or on a clock that moves only when a test says so.
//
// Threads: commands come from the kernel side's dispatch thread only.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/manual_clock.h"
#include "sim/bus.h"
#include "simdriver/camera_devices.h"
#include "simdriver/control_protocol.h"
#include "simdriver/kernel_side.h"

namespace simdriver {

class ControlDevice {
 public:
  ControlDevice(sim::Bus& bus, CameraDevices& cameras, KernelSide& kernel)
      : bus_(bus), cameras_(cameras), kernel_(kernel) {}
  // Detaches every camera and puts the process back on the system clock.
  ~ControlDevice();
  ControlDevice(const ControlDevice&) = delete;
  ControlDevice& operator=(const ControlDevice&) = delete;

  // Runs one command record; the reply goes to output as control_protocol.h says.
  Answer Run(const uint8_t* input, size_t inputSize, uint8_t* output, size_t outputSize);
  // Runs one command; the reply's body goes to reply. 0 or the Win32 error.
  uint32_t Execute(const CommandHeader& header, ByteReader& payload, std::vector<uint8_t>& reply);

 private:
  uint32_t Inspect(Command command, sim::Camera& camera, uint64_t argument, ByteReader& payload,
                   std::vector<uint8_t>& reply);
  void DetachAll();
  void UseClock(uint64_t argument);

  sim::Bus& bus_;
  CameraDevices& cameras_;
  KernelSide& kernel_;
  // The camera last attached at each slot, kept after it is detached so tests can still read it.
  std::shared_ptr<sim::Camera> attached_[device::kInstanceCount];
  std::unique_ptr<platform::ManualClock> clock_;
};

}  // namespace simdriver
