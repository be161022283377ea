#pragma once
// A test program's end of the simulated camera driver's control device: attaches and detaches
// cameras, resets the driver, and keeps the driver's time in step with a test's manual clock.
// Any command that fails is told to the failure handler, so that a test can fail loudly.
//
// Threads: every call may come from any thread; each command is one synchronous request.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/device_driver.h"
#include "platform/manual_clock.h"
#include "simdriver/command_channel.h"
#include "simdriver/control_protocol.h"

namespace simdriver {

class DriverControl final : public CommandChannel, public platform::ClockFollower {
 public:
  using FailureHandler = std::function<void(const std::string& what)>;

  explicit DriverControl(FailureHandler onFailure = nullptr);
  ~DriverControl();
  DriverControl(const DriverControl&) = delete;
  DriverControl& operator=(const DriverControl&) = delete;

  // Opens the control device of the running driver; false when the driver does not run.
  bool Connect();
  bool Connected() const { return device_ != platform::kInvalidDevice; }

  // Detaches every camera; the driver's time then follows the system clock (manualStartMs 0) or
  // stands at manualStartMs until AdvanceTo moves it.
  bool Reset(uint64_t manualStartMs);
  bool Attach(unsigned slot, bool paced);
  bool Detach(unsigned slot);
  // Handles open on camera devices, by every program.
  uint32_t OpenHandles();

  bool Settle(uint64_t& nextActionMs) override;
  void AdvanceTo(uint64_t nowMs) override;

  // A failed command is also told as a failure.
  uint32_t Run(Command command, unsigned slot, uint64_t argument,
               const std::vector<uint8_t>& payload, std::vector<uint8_t>* reply) override;

 private:
  FailureHandler onFailure_;
  platform::DeviceHandle device_ = platform::kInvalidDevice;
};

}  // namespace simdriver
