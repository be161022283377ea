// The link tests' cameras on the simulated bus in the test's own process.

#include <vector>

#include "camera_bus.h"
#include "device/device_backend.h"
#include "device/device_names.h"
#include "device/link_protocol.h"
#include "sim/bus.h"
#include "sim/process_bus.h"
#include "simdriver/camera_devices.h"
#include "simdriver/control_device.h"

namespace device {
namespace {

// The bus's cameras have no kernel objects to publish and no reads of their own.
class NoKernel final : public simdriver::KernelSide {
 public:
  bool Publish(unsigned) override { return true; }
  void Withdraw(unsigned) override {}
  void ReadEnded(void*, simdriver::Answer) override {}
};

// Serves as its own command channel: Run executes each command directly on the objects held here,
// with no device in between.
class InProcessBus final : public CameraBus, public simdriver::CommandChannel {
 public:
  InProcessBus() : scopedDriver_(bus_) {}
  ~InProcessBus() override {
    // The body runs before the members are destroyed, so bus_ still exists to take the handle
    // back.
    if (held_ != platform::kInvalidDevice) bus_.Close(held_);
  }

  platform::DeviceDriver& Driver() override { return bus_; }
  // The program links the process-wide simulated bus.
  platform::DeviceDriver& LinkedDefaultDriver() override { return sim::ProcessBus(); }
  simdriver::CommandChannel& Commands() override { return *this; }
  size_t OpenHandleCount() override { return bus_.OpenHandleCount(); }
  bool HoldElsewhere(unsigned slot) override {
    uint32_t error = 0;
    // The handle stays open in held_ until the destructor, which is what keeps others out.
    held_ = bus_.Open(DevicePath(slot, kProductId), error);
    return held_ != platform::kInvalidDevice;
  }

  bool ReportsLongTransfers() const override { return true; }

  uint32_t Run(simdriver::Command command, unsigned slot, uint64_t argument,
               const std::vector<uint8_t>& payload, std::vector<uint8_t>* reply) override {
    std::vector<uint8_t> body;
    simdriver::ByteReader reader(payload.data(), payload.size());
    const uint32_t error =
        control_.Execute({static_cast<uint32_t>(command), slot, argument}, reader, body);
    // The reply is handed over even when the command failed; callers that want none pass null.
    if (reply != nullptr) *reply = std::move(body);
    return error;
  }

 private:
  // The order of these members matters: scopedDriver_, noHandles_ and control_ are built on bus_,
  // and the last two on kernel_ as well. Members are destroyed in reverse, so nothing they refer
  // to goes first.
  sim::Bus bus_;
  ScopedDeviceDriver scopedDriver_;
  NoKernel kernel_;
  simdriver::CameraDevices noHandles_{bus_, kernel_};
  simdriver::ControlDevice control_{bus_, noHandles_, kernel_};
  platform::DeviceHandle held_ = platform::kInvalidDevice;
};

}  // namespace

std::unique_ptr<CameraBus> MakeCameraBus(platform::ManualClock&) {
  return std::make_unique<InProcessBus>();
}

}  // namespace device
