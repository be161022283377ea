// The link tests' cameras in the simulated kernel driver, loaded in this Wine session and reached
// through the real driver path. The driver's time follows the test's manual clock.

#include <gtest/gtest.h>

#include <string>

#include "camera_bus.h"
#include "device/device_backend.h"
#include "simdriver/client/driver_control.h"
#include "simdriver/client/driver_service.h"

namespace device {
namespace {

class DriverBus final : public CameraBus {
 public:
  explicit DriverBus(platform::ManualClock& clock)
      : clock_(clock), scopedDriver_(platform::NativeDeviceDriver()) {
    EXPECT_EQ(simdriver::EnsureDriver(), 0u) << "the simulated driver does not start";
    if (!control_.Connect()) {
      ADD_FAILURE() << "no control device of the simulated driver";
      return;
    }
    control_.Reset(clock_.NowMs());
    clock_.SetFollower(&control_);
  }
  ~DriverBus() override {
    clock_.SetFollower(nullptr);
    if (control_.Connected()) control_.Reset(0);
  }

  platform::DeviceDriver& Driver() override { return platform::NativeDeviceDriver(); }
  platform::DeviceDriver& LinkedDefaultDriver() override { return platform::NativeDeviceDriver(); }
  simdriver::CommandChannel& Commands() override { return control_; }
  size_t OpenHandleCount() override { return control_.OpenHandles(); }
  // Wine completes an open before the driver sees it, so no driver can refuse one there.
  bool HoldElsewhere(unsigned) override { return false; }
  bool ReportsLongTransfers() const override { return false; }

 private:
  platform::ManualClock& clock_;
  ScopedDeviceDriver scopedDriver_;
  simdriver::DriverControl control_{[](const std::string& what) { ADD_FAILURE() << what; }};
};

}  // namespace

std::unique_ptr<CameraBus> MakeCameraBus(platform::ManualClock& clock) {
  return std::make_unique<DriverBus>(clock);
}

}  // namespace device
